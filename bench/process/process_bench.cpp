// `wexhost run` as a whole process (posix_spawn and wait): it starts, loads
// both packages, opens the unit, clicks the command and saves the file. The
// baseline is `cp FILE COPY`, spawned and waited for the same way, which also
// reads and writes the file. The file is put back between iterations; that is
// not timed. The ratio is the command's time over cp's.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/baseline.h"
#include "common/temp_folder.h"
#include "common/unit_generator.h"

extern char** environ;

namespace {

// Spawns `argv` with standard output and error on /dev/null; answers its exit status.
int SpawnAndWait(const std::vector<std::string>& argv) {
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
  if (error != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ProcessUnit {
  GeneratedUnit Source;
  TempFolder Folder{"wex-bench-process"};
  std::string File;
  double CpNs = 0;
};

const ProcessUnit& UnitOf(int lineCount) {
  static std::vector<std::unique_ptr<ProcessUnit>> units;
  for (const auto& u : units)
    if (u->Source.LineCount == lineCount) return *u;
  auto unit = std::make_unique<ProcessUnit>();
  unit->Source = GenerateUnit(lineCount);
  unit->File = unit->Folder.Write("Unit1.pas", unit->Source.Text);
  ::setenv("WEX_REGISTRY", (unit->Folder.Path() + "/registry.ini").c_str(), 1);
  const std::vector<std::string> cp{"cp", unit->File, unit->Folder.Path() + "/Copy.pas"};
  unit->CpNs = BestNsPerCall([&] { SpawnAndWait(cp); });
  units.push_back(std::move(unit));
  return *units.back();
}

void RunWexhost(benchmark::State& state, const char* item, bool onMethod) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  const int line = (onMethod ? unit.Source.MethodLine : unit.Source.FieldLine) + 1;
  const std::vector<std::string> run{WEX_BENCH_WEXHOST, "run", unit.File, "--line", std::to_string(line),
                                     "--click", item};
  double total = 0;
  for (auto _ : state) {
    unit.Folder.Write("Unit1.pas", unit.Source.Text);
    const auto start = BenchClock::now();
    const int status = SpawnAndWait(run);
    const double ns = ElapsedNs(start);
    if (status != 0) {
      state.SkipWithError(("wexhost run answered status " + std::to_string(status)).c_str());
      return;
    }
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  state.counters["lines"] = unit.Source.LineCount;
  ReportRatio(state, total, unit.CpNs, unit.Source.Text.size());
}

void BM_WexhostRun_CopyMethod(benchmark::State& state) { RunWexhost(state, "CopyMethod", true); }
void BM_WexhostRun_PropertyReadWrite(benchmark::State& state) { RunWexhost(state, "PropertyReadWrite", false); }

void BM_Cp(benchmark::State& state) {
  const ProcessUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  const std::vector<std::string> cp{"cp", unit.File, unit.Folder.Path() + "/Copy.pas"};
  for (auto _ : state) SpawnAndWait(cp);
  state.counters["lines"] = unit.Source.LineCount;
}

}  // namespace

BENCHMARK(BM_Cp)->Arg(10000)->MinTime(0.3)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_CopyMethod)->Arg(10000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WexhostRun_PropertyReadWrite)->Arg(10000)->MinTime(0.5)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
