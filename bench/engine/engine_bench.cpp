// Times the engine's two generators on generated units of 1k, 10k, 100k and
// 1M lines, and on the real units of the Free Pascal sources when installed. Each result carries "ratio": its time over the time of one memchr
// pass over the same lines' bytes plus one copy of the text, measured in the
// same run, so it shows how far the routine is from a single pass.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>

#include "stavik/stexp.h"
#include "common/baseline.h"
#include "common/fpc_units.h"
#include "common/unit_generator.h"

namespace {

using Clock = std::chrono::steady_clock;

struct BenchUnit {
  GeneratedUnit Source;
  TStringList Lines;
  double BaselineNs = 0;
};

// One pass that reads every byte of the lines and builds the unit's text once.
void BaselinePass(const TStrings& lines) {
  size_t size = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string_view line = lines.View(i);
    benchmark::DoNotOptimize(std::memchr(line.data(), '\x01', line.size()));
    size += line.size() + 2;
  }
  std::string text;
  text.reserve(size);
  for (int i = 0; i < lines.Count(); ++i) text.append(lines.View(i)).append("\r\n");
  benchmark::DoNotOptimize(text.data());
  benchmark::ClobberMemory();
}

// Best of several batches of the baseline, each long enough to time well.
double MeasureBaselineNs(const TStrings& lines) {
  double best = 1e300;
  for (int batch = 0; batch < 5; ++batch) {
    int passes = 0;
    const auto start = Clock::now();
    auto now = start;
    do {
      BaselinePass(lines);
      ++passes;
      now = Clock::now();
    } while (now - start < std::chrono::milliseconds(20));
    best = std::min(best, std::chrono::duration<double, std::nano>(now - start).count() / passes);
  }
  return best;
}

// Units are generated and their baseline measured once per size per run.
const BenchUnit& UnitOf(int lineCount) {
  static std::map<int, std::unique_ptr<BenchUnit>> units;
  auto& unit = units[lineCount];
  if (!unit) {
    unit = std::make_unique<BenchUnit>();
    unit->Source = GenerateUnit(lineCount);
    unit->Lines.SetText(unit->Source.Text);
    unit->BaselineNs = MeasureBaselineNs(unit->Lines);
  }
  return *unit;
}

void Report(benchmark::State& state, const BenchUnit& unit, double totalNs) {
  const double perCall = totalNs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["lines"] = unit.Lines.Count();
  state.counters["bytes"] = static_cast<double>(unit.Source.Text.size());
  state.counters["baseline_ns"] = unit.BaselineNs;
  state.counters["ratio"] = perCall / unit.BaselineNs;
}

void BM_Baseline(benchmark::State& state) {
  const BenchUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  for (auto _ : state) BaselinePass(unit.Lines);
  state.counters["lines"] = unit.Lines.Count();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(unit.Source.Text.size()));
}

void BM_GetNewClassMethod(benchmark::State& state) {
  const BenchUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    TNewMethod method = GetNewClassMethod(unit.Lines, unit.Source.MethodLine, "");
    benchmark::DoNotOptimize(method);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.SetIterationTime(ns * 1e-9);
    total += ns;
    if (method.Text.empty()) state.SkipWithError("the generated unit holds the method already");
  }
  Report(state, unit, total);
}

// Each call works on a fresh copy of the unit; only the call itself is timed.
void BM_AddPropertyUnder(benchmark::State& state) {
  const BenchUnit& unit = UnitOf(static_cast<int>(state.range(0)));
  double total = 0;
  for (auto _ : state) {
    TStringList work(unit.Lines);
    const auto start = Clock::now();
    benchmark::DoNotOptimize(AddPropertyUnder(work, unit.Source.FieldLine, TAddPropertySet{ProRead, proWrite}));
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.SetIterationTime(ns * 1e-9);
    total += ns;
    if (work.Count() != unit.Lines.Count() + 19) state.SkipWithError("unexpected number of added lines");
  }
  Report(state, unit, total);
}

// The Free Pascal units: each iteration runs the routine once on every unit
// of the set; the baseline is one memchr pass and one copy of every unit.
void BM_GetNewClassMethod_fpc(benchmark::State& state) {
  const std::vector<RealUnit>& units = FpcUnits();
  if (units.empty()) {
    state.SkipWithError("no Free Pascal sources installed (Debian package fpc-source)");
    return;
  }
  static const double baseline = TextBaselineNs(TextsOf(units));
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (const RealUnit& unit : units) {
      TNewMethod method = GetNewClassMethod(unit.Lines, unit.MethodLine, "");
      benchmark::DoNotOptimize(method);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  std::size_t bytes = 0;
  for (const RealUnit& unit : units) bytes += unit.Text.size();
  state.counters["units"] = static_cast<double>(units.size());
  ReportRatio(state, total, baseline, bytes);
}

void BM_AddPropertyUnder_fpc(benchmark::State& state) {
  const std::vector<RealUnit>& units = FpcUnits();
  if (units.empty()) {
    state.SkipWithError("no Free Pascal sources installed (Debian package fpc-source)");
    return;
  }
  static const double baseline = TextBaselineNs(TextsOf(units));
  double total = 0;
  for (auto _ : state) {
    std::vector<TStringList> work;
    work.reserve(units.size());
    for (const RealUnit& unit : units) work.emplace_back(unit.Lines);
    const auto start = Clock::now();
    for (std::size_t k = 0; k < units.size(); ++k)
      benchmark::DoNotOptimize(AddPropertyUnder(work[k], units[k].FieldLine, TAddPropertySet{ProRead, proWrite}));
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  std::size_t bytes = 0;
  for (const RealUnit& unit : units) bytes += unit.Text.size();
  state.counters["units"] = static_cast<double>(units.size());
  ReportRatio(state, total, baseline, bytes);
}

}  // namespace

BENCHMARK(BM_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetNewClassMethod)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddPropertyUnder)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetNewClassMethod_fpc)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddPropertyUnder_fpc)->MinTime(0.2)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
