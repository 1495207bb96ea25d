// Whole commands in the host: a click on a Stavik menu item runs the
// snapshot (reader into Text, split into Lines), the engine, the writer and
// the release that applies the edit as one undo step. Undo between
// iterations puts the buffer back; it is not timed.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_host_fixture.h"
#include "common/baseline.h"
#include "common/fpc_units.h"

namespace {

// Clicks `item` with the cursor on `line` (from 1) and undoes it afterwards;
// answers the nanoseconds of the click, or -1 when it changed nothing.
double TimedClick(TIdeHost& host, const std::string& path, int line, const char* item) {
  host.SetCurrentFile(path);
  host.SetCursor(path, line, 1);
  const auto start = BenchClock::now();
  const TClickResult result = host.Click(item);
  const double ns = ElapsedNs(start);
  if (!result.Found || result.Raised || !host.CanUndo(path)) return -1;
  host.Undo(path);
  return ns;
}

void RunOnGenerated(benchmark::State& state, const char* item, bool onMethod) {
  const HostUnit& unit = GeneratedHostUnit(static_cast<int>(state.range(0)));
  TIdeHost& host = SharedHost();
  const int line = (onMethod ? unit.Source.MethodLine : unit.Source.FieldLine) + 1;
  double total = 0;
  for (auto _ : state) {
    const double ns = TimedClick(host, unit.Path, line, item);
    if (ns < 0) {
      state.SkipWithError("the command changed nothing");
      return;
    }
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  if (host.BufferText(unit.Path) != unit.Source.Text) state.SkipWithError("undo did not restore the unit");
  state.counters["lines"] = unit.Source.LineCount;
  ReportRatio(state, total, unit.BaselineNs, unit.Source.Text.size());
}

void BM_CopyMethod(benchmark::State& state) { RunOnGenerated(state, "CopyMethod", true); }
void BM_PropertyReadWrite(benchmark::State& state) { RunOnGenerated(state, "PropertyReadWrite", false); }

// The Free Pascal units, all opened in the host once; each iteration runs the
// command once on every unit.
struct OpenFpcUnit {
  const RealUnit* Unit;
  std::string Path;
  std::string Buffer;   // the buffer's text as opened (CR LF ends)
};

const std::vector<OpenFpcUnit>& OpenFpcUnits() {
  static std::vector<OpenFpcUnit> open;
  if (open.empty()) {
    int n = 0;
    for (const RealUnit& unit : FpcUnits()) {
      const std::string file = WriteBenchFile("fpc" + std::to_string(n++) + "_" + unit.Path.substr(unit.Path.rfind('/') + 1), unit.Text);
      const std::string path = SharedHost().OpenFile(file);
      open.push_back({&unit, path, SharedHost().BufferText(path)});
    }
  }
  return open;
}

void RunOnFpc(benchmark::State& state, const char* item, bool onMethod) {
  if (FpcUnits().empty()) {
    state.SkipWithError("no Free Pascal sources installed (Debian package fpc-source)");
    return;
  }
  TIdeHost& host = SharedHost();
  const std::vector<OpenFpcUnit>& units = OpenFpcUnits();
  static const double baseline = TextBaselineNs(TextsOf(FpcUnits()));
  double total = 0;
  for (auto _ : state) {
    double ns = 0;
    for (const OpenFpcUnit& u : units) {
      const double one = TimedClick(host, u.Path, (onMethod ? u.Unit->MethodLine : u.Unit->FieldLine) + 1, item);
      if (one < 0) {
        state.SkipWithError(("the command changed nothing in " + u.Unit->Path).c_str());
        return;
      }
      ns += one;
    }
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  std::size_t bytes = 0;
  for (const OpenFpcUnit& u : units) {
    bytes += u.Unit->Text.size();
    if (host.BufferText(u.Path) != u.Buffer) state.SkipWithError(("undo did not restore " + u.Unit->Path).c_str());
  }
  state.counters["units"] = static_cast<double>(units.size());
  ReportRatio(state, total, baseline, bytes);
}

void BM_CopyMethod_fpc(benchmark::State& state) { RunOnFpc(state, "CopyMethod", true); }
void BM_PropertyReadWrite_fpc(benchmark::State& state) { RunOnFpc(state, "PropertyReadWrite", false); }

}  // namespace

BENCHMARK(BM_CopyMethod)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PropertyReadWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyMethod_fpc)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PropertyReadWrite_fpc)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
