// Loading both default packages into a started host: the loader opens each
// library, reads its description and resources, calls its Register, which
// builds the expert from its stored form and inserts its menu items. The
// baseline is the text baseline over the bytes of both library files. The
// dynamic loader keeps C++ libraries with unique symbols mapped after their
// dlclose, so after the first iteration this times the loader's own work;
// the first mapping of the libraries is part of `wexhost run`.
// Starting and stopping the host are not timed.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench_host_fixture.h"
#include "common/baseline.h"

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_LoadPackages(benchmark::State& state) {
  StopSharedHost();  // one host at a time
  BenchFolder();     // the settings store stays in the bench folder
  const std::string run = FileBytes(PackageDir() + "/libWexRun10.so");
  const std::string stavik = FileBytes(PackageDir() + "/libStavik.so");
  const double baseline = TextBaselineNs(std::vector<std::string_view>{run, stavik});
  double total = 0;
  for (auto _ : state) {
    TIdeHost host;
    host.Start();
    const auto start = BenchClock::now();
    host.LoadDefaultPackages(PackageDir());
    const double ns = ElapsedNs(start);
    if (host.Experts().empty()) {
      state.SkipWithError("no expert was registered");
      break;
    }
    host.Stop();
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  ReportRatio(state, total, baseline, run.size() + stavik.size());
}

}  // namespace

BENCHMARK(BM_LoadPackages)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
