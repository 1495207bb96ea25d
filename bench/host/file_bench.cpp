// Opening a unit into an editor buffer (read, line ends made CR LF, line
// index) and saving it (line ends put back, written to a temporary file,
// flushed, renamed over the file). Closing after an open is not timed.
// Saving is compared with the reference atomic durable copy of the same
// bytes (common/durable_copy.h), measured in the same run.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_host_fixture.h"
#include "common/baseline.h"
#include "common/durable_copy.h"

namespace {

// A file of its own, so that the open unit of the command benchmarks stays put.
std::string CopyOfUnit(const HostUnit& unit, const char* what) {
  return WriteBenchFile(std::string(what) + std::to_string(unit.Source.LineCount) + ".pas", unit.Source.Text);
}

void BM_OpenFile(benchmark::State& state) {
  const HostUnit& unit = GeneratedHostUnit(static_cast<int>(state.range(0)));
  TIdeHost& host = SharedHost();
  const std::string file = CopyOfUnit(unit, "Open");
  double total = 0;
  for (auto _ : state) {
    const auto start = BenchClock::now();
    const std::string path = host.OpenFile(file);
    const double ns = ElapsedNs(start);
    state.SetIterationTime(ns * 1e-9);
    total += ns;
    host.Close(path);
  }
  state.counters["lines"] = unit.Source.LineCount;
  ReportRatio(state, total, unit.BaselineNs, unit.Source.Text.size());
}

void BM_SaveFile(benchmark::State& state) {
  const HostUnit& unit = GeneratedHostUnit(static_cast<int>(state.range(0)));
  TIdeHost& host = SharedHost();
  const std::string file = CopyOfUnit(unit, "Save");
  const std::string path = host.OpenFile(file);
  const std::string copy = BenchFolder() + "/DurableCopy.pas";
  const double durableNs = BestNsPerCall([&] { DurableCopy(file, copy); });
  double total = 0;
  for (auto _ : state) {
    const auto start = BenchClock::now();
    const bool saved = host.Save(path, true);
    const double ns = ElapsedNs(start);
    if (!saved) {
      state.SkipWithError("the host could not save the unit");
      break;
    }
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  host.Close(path);
  state.counters["lines"] = unit.Source.LineCount;
  ReportRatio(state, total, durableNs, unit.Source.Text.size());
}

}  // namespace

BENCHMARK(BM_OpenFile)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFile)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
