// `wexhost` as a whole process (posix_spawn and wait4), each row against a
// reference spawned and waited for the same way in the same run:
// - `wexhost run FILE --line N --click ITEM --stdout` against the one-pass
//   reference of the same job (bench/reference/copy_method_reference.cpp);
// - `wexhost run FILE --line N --click ITEM`, which saves the file in place,
//   against the reference atomic durable copy of the same bytes and against
//   `cp FILE COPY`;
// - the peak memory (the child's ru_maxrss) of `wexhost run --stdout`
//   against 3 times the unit's size plus 8 MiB;
// - `wexhost --version` against /bin/true;
// - ClassTools' commands through `wexhost run --stdout` against a process
//   that reads the unit and tokenizes it once (bench/reference/
//   tokenize_reference.cpp), and their peak memory against 3 times the
//   unit's size plus 32 MiB.
// Each iteration spawns the reference and then wexhost, so both see the same
// load of the machine; the ratio is the median over the median. The file is
// put back between iterations that save it; that is not timed.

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
#include <utility>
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
  double CpNs = 0;         // best time of `cp FILE COPY`
  // The unit with a property of the middle class whose accessors nothing
  // declares, on line PropertyLine (from 0), for Complete Property.
  std::string PropertyFile;
  int PropertyLine = -1;
};

// "    property Limit : Integer read GetLimit write SetLimit;" after the
// middle class's field FLimit.
std::string WithUndeclaredProperty(const GeneratedUnit& unit, int& line) {
  std::size_t at = 0;
  for (int l = 0; l <= unit.FieldLine; ++l) at = unit.Text.find("\r\n", at) + 2;
  line = unit.FieldLine + 1;
  return unit.Text.substr(0, at) + "    property Limit : Integer read GetLimit write SetLimit;\r\n" + unit.Text.substr(at);
}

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
  unit->CpNs = BestNsPerCall([&] { SpawnAndWait(cp); });
  unit->PropertyFile = unit->Folder.Write("Unit2.pas", WithUndeclaredProperty(unit->Source, unit->PropertyLine));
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

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Times `run` per iteration, and `reference` (when given) right before it in
// the same iteration, so that both see the same load of the machine; the
// ratio is the median of the runs over the median of the references.
// Answers the largest peak memory seen, or -1 (the row skipped) when a
// process failed.
long TimeRuns(benchmark::State& state, const std::vector<std::string>& run, const ProcessUnit* putBack,
              const std::vector<std::string>* reference = nullptr) {
  long maxRss = 0;
  std::vector<double> runs, references;
  for (auto _ : state) {
    if (reference) {
      const auto start = BenchClock::now();
      SpawnAndWait(*reference);
      references.push_back(ElapsedNs(start));
    }
    if (putBack) putBack->Folder.Write("Unit1.pas", putBack->Source.Text);
    const auto start = BenchClock::now();
    const TSpawned spawned = SpawnAndWait(run);
    const double ns = ElapsedNs(start);
    if (spawned.Status != 0) {
      state.SkipWithError((run[1] + " answered status " + std::to_string(spawned.Status)).c_str());
      return -1;
    }
    state.SetIterationTime(ns * 1e-9);
    runs.push_back(ns);
    maxRss = std::max(maxRss, spawned.MaxRssKiB);
  }
  if (reference) {
    state.counters["baseline_ns"] = Median(references);
    state.counters["ratio"] = Median(runs) / Median(references);
  }
  return maxRss;
}

void RunToStdout(benchmark::State& state, const char* item) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  const std::vector<std::string> reference = ReferenceRun(unit);
  if (TimeRuns(state, WexhostRun(unit, item, true), nullptr, &reference) < 0) return;
  state.counters["lines"] = unit.Source.LineCount;
  state.counters["bytes"] = static_cast<double>(unit.Source.Text.size());
}

void BM_WexhostRun_CopyMethod(benchmark::State& state) { RunToStdout(state, "CopyMethod"); }
void BM_WexhostRun_PropertyReadWrite(benchmark::State& state) { RunToStdout(state, "PropertyReadWrite"); }

// Saving in place: against the durable copy (the ratio) and cp ("cp_ratio").
void BM_WexhostRun_SaveInPlace(benchmark::State& state) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  const std::vector<std::string> durable{WEX_BENCH_REF_DURABLE_COPY, unit.File, unit.Folder.Path() + "/Copy.pas"};
  if (TimeRuns(state, WexhostRun(unit, "CopyMethod", false), &unit, &durable) < 0) return;
  state.counters["lines"] = unit.Source.LineCount;
  state.counters["bytes"] = static_cast<double>(unit.Source.Text.size());
  state.counters["cp_ratio"] = state.counters["ratio"] * state.counters["baseline_ns"] / unit.CpNs;
}

// The ratio is the peak memory over 3 times the unit's size plus 8 MiB. The
// run goes through bench_peak_memory: a child of this process would also
// count this process's memory (see bench/reference/peak_memory.cpp).
// `run` through bench_peak_memory, its largest peak over 3 times the unit's
// size plus `marginMiB`.
void MeasurePeak(benchmark::State& state, const ProcessUnit& unit, std::vector<std::string> run, double marginMiB) {
  const std::string out = unit.Folder.Path() + "/peak.txt";
  run.insert(run.begin(), {WEX_BENCH_PEAK_MEMORY, out});
  if (TimeRuns(state, run, nullptr) < 0) return;
  long maxRss = 0;
  if (FILE* in = std::fopen(out.c_str(), "r")) {
    if (std::fscanf(in, "%ld", &maxRss) != 1) maxRss = 0;
    std::fclose(in);
  }
  const double budget = 3.0 * static_cast<double>(unit.Source.Text.size()) + marginMiB * 1024 * 1024;
  state.counters["lines"] = unit.Source.LineCount;
  state.counters["bytes"] = static_cast<double>(unit.Source.Text.size());
  state.counters["peak_mib"] = static_cast<double>(maxRss) / 1024.0;
  state.counters["budget_mib"] = budget / 1024.0 / 1024.0;
  state.counters["ratio"] = static_cast<double>(maxRss) * 1024.0 / budget;
}

void PeakMemory(benchmark::State& state, const char* item) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  MeasurePeak(state, unit, WexhostRun(unit, item, true), 8.0);
}

void BM_WexhostRun_PeakMemory_CopyMethod(benchmark::State& state) { PeakMemory(state, "CopyMethod"); }
void BM_WexhostRun_PeakMemory_PropertyReadWrite(benchmark::State& state) { PeakMemory(state, "PropertyReadWrite"); }

// A ClassTools item clicked through `wexhost run --stdout`: the method and
// class commands on "procedure Reset;" of the middle class (no body), the
// property item on its field FLimit (no property), Complete Property on a
// property whose accessors nothing declares. The file and the line.
std::pair<std::string, int> ClassToolsPlace(const ProcessUnit& unit, const std::string& item) {
  if (item == "CompleteProperty") return {unit.PropertyFile, unit.PropertyLine};
  return {unit.File, item == "CompleteMethod" || item == "CompleteClass" ? unit.Source.MethodLine : unit.Source.FieldLine};
}

std::vector<std::string> ClassToolsRun(const ProcessUnit& unit, const std::string& item) {
  const auto [file, line] = ClassToolsPlace(unit, item);
  return {WEX_BENCH_WEXHOST, "run", file, "--line", std::to_string(line + 1), "--click", item, "--stdout"};
}

// The run against the tokenizer process on the same file, spawned right before it.
void ClassToolsToStdout(benchmark::State& state, const char* item) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  const std::vector<std::string> reference{WEX_BENCH_REF_TOKENIZE, ClassToolsPlace(unit, item).first};
  if (TimeRuns(state, ClassToolsRun(unit, item), nullptr, &reference) < 0) return;
  state.counters["lines"] = unit.Source.LineCount;
  state.counters["bytes"] = static_cast<double>(unit.Source.Text.size());
}

void BM_ClassToolsRun_CompleteMethod(benchmark::State& state) { ClassToolsToStdout(state, "CompleteMethod"); }
void BM_ClassToolsRun_CompleteClass(benchmark::State& state) { ClassToolsToStdout(state, "CompleteClass"); }
void BM_ClassToolsRun_PropertyGetSet(benchmark::State& state) { ClassToolsToStdout(state, "PropertyGetSet"); }
void BM_ClassToolsRun_CompleteProperty(benchmark::State& state) { ClassToolsToStdout(state, "CompleteProperty"); }

// Peak memory of a ClassTools run over 3 times the unit's size plus 32 MiB.
void ClassToolsPeakMemory(benchmark::State& state, const char* item) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  MeasurePeak(state, unit, ClassToolsRun(unit, item), 32.0);
}

void BM_ClassToolsRun_PeakMemory_CompleteMethod(benchmark::State& state) { ClassToolsPeakMemory(state, "CompleteMethod"); }
void BM_ClassToolsRun_PeakMemory_CompleteClass(benchmark::State& state) { ClassToolsPeakMemory(state, "CompleteClass"); }
void BM_ClassToolsRun_PeakMemory_PropertyGetSet(benchmark::State& state) { ClassToolsPeakMemory(state, "PropertyGetSet"); }
void BM_ClassToolsRun_PeakMemory_CompleteProperty(benchmark::State& state) {
  ClassToolsPeakMemory(state, "CompleteProperty");
}

void BM_WexhostVersion(benchmark::State& state) {
  const std::vector<std::string> reference{"/bin/true"};
  TimeRuns(state, {WEX_BENCH_WEXHOST, "--version"}, nullptr, &reference);
}

}  // namespace

BENCHMARK(BM_WexhostVersion)->MinTime(0.3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_CopyMethod)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_PropertyReadWrite)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_SaveInPlace)->Arg(10000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_PeakMemory_CopyMethod)->Arg(10000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_PeakMemory_PropertyReadWrite)->Arg(10000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ClassToolsRun_CompleteMethod)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassToolsRun_CompleteClass)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassToolsRun_PropertyGetSet)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassToolsRun_CompleteProperty)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassToolsRun_PeakMemory_CompleteMethod)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassToolsRun_PeakMemory_CompleteClass)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassToolsRun_PeakMemory_PropertyGetSet)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassToolsRun_PeakMemory_CompleteProperty)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
