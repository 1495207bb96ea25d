// Times ReadUnit on generated units of 1k, 10k, 100k and 1M lines and on the
// largest units of the Free Pascal sources (when installed). Each result
// carries "ratio": its time over one memchr pass plus one copy of the same
// bytes, measured in the same run (bench/common/baseline.h). Reading is one
// pass that builds the model, so the ratio stays about the same from 10k
// to 1M lines when reading is linear.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "common/baseline.h"
#include "common/fpc_units.h"
#include "common/unit_generator.h"
#include "pascal/Reader.h"

namespace {

struct Generated {
  GeneratedUnit Source;
  double BaselineNs = 0;
};

const Generated& GeneratedOf(int lines) {
  static std::map<int, Generated> units;
  auto [it, inserted] = units.try_emplace(lines);
  if (inserted) {
    it->second.Source = GenerateUnit(lines);
    it->second.BaselineNs = TextBaselineNs(it->second.Source.Text);
  }
  return it->second;
}

void BM_ReadUnit(benchmark::State& state) {
  const Generated& unit = GeneratedOf(static_cast<int>(state.range(0)));
  double totalNs = 0;
  std::size_t types = 0;
  for (auto _ : state) {
    const auto start = BenchClock::now();
    const pascal::Unit model = pascal::ReadUnit(unit.Source.Text);
    totalNs += ElapsedNs(start);
    types = model.types.size();
    benchmark::DoNotOptimize(types);
  }
  state.counters["lines"] = unit.Source.LineCount;
  state.counters["types"] = static_cast<double>(types);
  ReportRatio(state, totalNs, unit.BaselineNs, unit.Source.Text.size());
}
BENCHMARK(BM_ReadUnit)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReadUnit_fpc(benchmark::State& state) {
  const std::vector<RealUnit>& units = FpcUnits();
  if (units.empty()) {
    state.SkipWithError("no Free Pascal sources under /usr/share/fpcsrc");
    return;
  }
  static const double baselineNs = TextBaselineNs(TextsOf(units));
  double totalNs = 0;
  for (auto _ : state) {
    const auto start = BenchClock::now();
    for (const RealUnit& unit : units) {
      try {
        benchmark::DoNotOptimize(pascal::ReadUnit(unit.Text).types.size());
      } catch (const pascal::ReadError&) {
        // A unit whose structure lives in include files: it is read up to the error.
      }
    }
    totalNs += ElapsedNs(start);
  }
  std::size_t bytes = 0;
  for (const RealUnit& unit : units) bytes += unit.Text.size();
  state.counters["units"] = static_cast<double>(units.size());
  ReportRatio(state, totalNs, baselineNs, bytes);
}
BENCHMARK(BM_ReadUnit_fpc)->Unit(benchmark::kMillisecond);

}  // namespace
