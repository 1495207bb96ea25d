#pragma once
// The figure every benchmark is compared with: one memchr pass over a unit's
// bytes plus one copy of them into a new string, measured in the same run on
// the same bytes. A path's "ratio" counter is its time over this baseline, so
// it says how many such passes the path costs, whatever the machine.
//
//   const double base = TextBaselineNs(text);   // best of several batches
//   ReportRatio(state, totalNs, base, text.size());

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double ElapsedNs(BenchClock::time_point start) {
  return std::chrono::duration<double, std::nano>(BenchClock::now() - start).count();
}

/// Nanoseconds per call of `pass`: the best of five batches, each at least
/// 20 ms (and at least one call) long, so that a single slow batch does not count.
template <class Pass>
double BestNsPerCall(Pass pass) {
  double best = 1e300;
  for (int batch = 0; batch < 5; ++batch) {
    int calls = 0;
    const auto start = BenchClock::now();
    double ns = 0;
    do {
      pass();
      ++calls;
      ns = ElapsedNs(start);
    } while (ns < 20e6);
    best = std::min(best, ns / calls);
  }
  return best;
}

/// One memchr pass over `text` (for a byte a unit never holds) and one copy of it.
inline void TextBaselinePass(std::string_view text) {
  benchmark::DoNotOptimize(std::memchr(text.data(), '\x01', text.size()));
  std::string copy(text);
  benchmark::DoNotOptimize(copy.data());
  benchmark::ClobberMemory();
}

/// The baseline of one text, in nanoseconds.
inline double TextBaselineNs(std::string_view text) {
  return BestNsPerCall([&] { TextBaselinePass(text); });
}

/// The baseline of a set of texts: one pass and one copy of each, in turn.
inline double TextBaselineNs(const std::vector<std::string_view>& texts) {
  return BestNsPerCall([&] {
    for (std::string_view text : texts) TextBaselinePass(text);
  });
}

/// Sets the counters that bench/run.sh reads: "ratio" is the mean time of one
/// iteration (`totalNs` over the iterations) over `baselineNs`.
inline void ReportRatio(benchmark::State& state, double totalNs, double baselineNs, std::size_t bytes) {
  const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["baseline_ns"] = baselineNs;
  state.counters["ratio"] = totalNs / iterations / baselineNs;
}
