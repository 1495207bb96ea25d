// `wexhost` as a whole process (posix_spawn and wait4), each row against a
// reference spawned and waited for the same way in the same run:
// - `wexhost run FILE --line N --click ITEM --stdout` against the one-pass
//   reference of the same job (bench/reference/copy_method_reference.cpp);
// - `wexhost run FILE --line N --click ITEM`, which saves the file in place,
//   against the reference atomic durable copy of the same bytes and against
//   `cp FILE COPY`;
// - the peak memory (the child's ru_maxrss) of `wexhost run --stdout`
//   against 3 times the unit's size plus 8 MiB;
// - `wexhost --version` against /bin/true.
// The file is put back between iterations that save it; that is not timed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/baseline.h"
#include "common/temp_folder.h"
#include "common/unit_generator.h"

extern char** environ;

namespace {

struct TSpawned {
  int Status = -1;
  long MaxRssKiB = 0;
};

// Spawns `argv` with standard output and error on /dev/null and waits for it.
TSpawned SpawnAndWait(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  TSpawned spawned;
  if (error != 0) return spawned;
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0) {
  }
  spawned.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  spawned.MaxRssKiB = usage.ru_maxrss;
  return spawned;
}

struct ProcessUnit {
  GeneratedUnit Source;
  TempFolder Folder{"wex-bench-process"};
  std::string File;
  double ReferenceNs = 0;  // the one-pass reference of Copy Method
  double DurableNs = 0;    // the reference atomic durable copy
  double CpNs = 0;
};

std::vector<std::string> ReferenceRun(const ProcessUnit& unit) {
  return {WEX_BENCH_REF_COPY_METHOD, unit.File, std::to_string(unit.Source.MethodLine + 1)};
}

const ProcessUnit& UnitOf(int lineCount) {
  static std::vector<std::unique_ptr<ProcessUnit>> units;
  for (const auto& u : units)
    if (u->Source.LineCount == lineCount) return *u;
  auto unit = std::make_unique<ProcessUnit>();
  unit->Source = GenerateUnit(lineCount);
  unit->File = unit->Folder.Write("Unit1.pas", unit->Source.Text);
  ::setenv("WEX_REGISTRY", (unit->Folder.Path() + "/registry.ini").c_str(), 1);
  const std::string copy = unit->Folder.Path() + "/Copy.pas";
  const std::vector<std::string> cp{"cp", unit->File, copy};
  const std::vector<std::string> durable{WEX_BENCH_REF_DURABLE_COPY, unit->File, copy};
  const std::vector<std::string> reference = ReferenceRun(*unit);
  unit->CpNs = BestNsPerCall([&] { SpawnAndWait(cp); });
  unit->DurableNs = BestNsPerCall([&] { SpawnAndWait(durable); });
  unit->ReferenceNs = BestNsPerCall([&] { SpawnAndWait(reference); });
  units.push_back(std::move(unit));
  return *units.back();
}

std::vector<std::string> WexhostRun(const ProcessUnit& unit, const char* item, bool toStdout) {
  const bool onMethod = std::string(item) == "CopyMethod";
  const int line = (onMethod ? unit.Source.MethodLine : unit.Source.FieldLine) + 1;
  std::vector<std::string> run{WEX_BENCH_WEXHOST, "run", unit.File, "--line", std::to_string(line), "--click", item};
  if (toStdout) run.push_back("--stdout");
  return run;
}

// Times `run` per iteration; answers the largest peak memory seen, or -1
// (the row skipped) when the process failed.
long TimeRuns(benchmark::State& state, const std::vector<std::string>& run, const ProcessUnit* putBack,
              double& total) {
  long maxRss = 0;
  for (auto _ : state) {
    if (putBack) putBack->Folder.Write("Unit1.pas", putBack->Source.Text);
    const auto start = BenchClock::now();
    const TSpawned spawned = SpawnAndWait(run);
    const double ns = ElapsedNs(start);
    if (spawned.Status != 0) {
      state.SkipWithError((run[1] + " answered status " + std::to_string(spawned.Status)).c_str());
      return -1;
    }
    state.SetIterationTime(ns * 1e-9);
    total += ns;
    maxRss = std::max(maxRss, spawned.MaxRssKiB);
  }
  return maxRss;
}

void RunToStdout(benchmark::State& state, const char* item) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  double total = 0;
  if (TimeRuns(state, WexhostRun(unit, item, true), nullptr, total) < 0) return;
  state.counters["lines"] = unit.Source.LineCount;
  ReportRatio(state, total, unit.ReferenceNs, unit.Source.Text.size());
}

void BM_WexhostRun_CopyMethod(benchmark::State& state) { RunToStdout(state, "CopyMethod"); }
void BM_WexhostRun_PropertyReadWrite(benchmark::State& state) { RunToStdout(state, "PropertyReadWrite"); }

// Saving in place: against the durable copy (the ratio) and cp ("cp_ratio").
void BM_WexhostRun_SaveInPlace(benchmark::State& state) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  double total = 0;
  if (TimeRuns(state, WexhostRun(unit, "CopyMethod", false), &unit, total) < 0) return;
  state.counters["lines"] = unit.Source.LineCount;
  ReportRatio(state, total, unit.DurableNs, unit.Source.Text.size());
  state.counters["cp_ratio"] = state.counters["ratio"] * unit.DurableNs / unit.CpNs;
}

// The ratio is the peak memory over 3 times the unit's size plus 8 MiB. The
// run goes through bench_peak_memory: a child of this process would also
// count this process's memory (see bench/reference/peak_memory.cpp).
void PeakMemory(benchmark::State& state, const char* item) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  const std::string out = unit.Folder.Path() + "/peak.txt";
  std::vector<std::string> run = WexhostRun(unit, item, true);
  run.insert(run.begin(), {WEX_BENCH_PEAK_MEMORY, out});
  double total = 0;
  if (TimeRuns(state, run, nullptr, total) < 0) return;
  long maxRss = 0;
  if (FILE* in = std::fopen(out.c_str(), "r")) {
    if (std::fscanf(in, "%ld", &maxRss) != 1) maxRss = 0;
    std::fclose(in);
  }
  const double budget = 3.0 * static_cast<double>(unit.Source.Text.size()) + 8.0 * 1024 * 1024;
  state.counters["lines"] = unit.Source.LineCount;
  state.counters["bytes"] = static_cast<double>(unit.Source.Text.size());
  state.counters["peak_mib"] = static_cast<double>(maxRss) / 1024.0;
  state.counters["budget_mib"] = budget / 1024.0 / 1024.0;
  state.counters["ratio"] = static_cast<double>(maxRss) * 1024.0 / budget;
}

void BM_WexhostRun_PeakMemory_CopyMethod(benchmark::State& state) { PeakMemory(state, "CopyMethod"); }
void BM_WexhostRun_PeakMemory_PropertyReadWrite(benchmark::State& state) { PeakMemory(state, "PropertyReadWrite"); }

void BM_WexhostVersion(benchmark::State& state) {
  static const double trueNs = BestNsPerCall([] { SpawnAndWait({"/bin/true"}); });
  double total = 0;
  if (TimeRuns(state, {WEX_BENCH_WEXHOST, "--version"}, nullptr, total) < 0) return;
  ReportRatio(state, total, trueNs, 0);
}

}  // namespace

BENCHMARK(BM_WexhostVersion)->MinTime(0.3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_CopyMethod)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_PropertyReadWrite)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_SaveInPlace)->Arg(10000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_PeakMemory_CopyMethod)->Arg(10000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_PeakMemory_PropertyReadWrite)->Arg(10000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
