// The ClassTools commands as the engine runs them for a click: reading the
// unit (tokens and declarations), finding the place and building the edit.
// Generated units of 1k to 1M lines, and the Free Pascal units of the
// corpus (when fpc-source is installed). Each row's "ratio" is its time over
// the text baseline (one memchr pass and one copy of the same bytes, in the
// same run); BM_ClassToolsRead also fits its times to O(n) over the bytes,
// and its ratio staying flat from 1k to 1M lines says reading is linear.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "classtools/engine/Commands.h"
#include "common/baseline.h"
#include "common/unit_generator.h"
#include "pascal/Reader.h"
#include "pattern_units.h"

namespace {

using classtools::TCommand;

struct TBenchUnit {
  GeneratedUnit Source;
  double BaselineNs = 0;
};

const TBenchUnit& Generated(int lines) {
  static std::map<int, TBenchUnit> units;
  auto it = units.find(lines);
  if (it == units.end()) {
    TBenchUnit u{GenerateUnit(lines), 0};
    u.BaselineNs = TextBaselineNs(u.Source.Text);
    it = units.emplace(lines, std::move(u)).first;
  }
  return it->second;
}

// Times `run` once per iteration; the unit's bytes are the complexity's n.
template <class Run>
void Measure(benchmark::State& state, std::size_t bytes, double baselineNs, Run run) {
  double total = 0;
  for (auto _ : state) {
    const auto start = BenchClock::now();
    run();
    const double ns = ElapsedNs(start);
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(bytes));
  ReportRatio(state, total, baselineNs, bytes);
}

void BM_ClassToolsRead(benchmark::State& state) {
  const TBenchUnit& u = Generated(static_cast<int>(state.range(0)));
  state.counters["lines"] = u.Source.LineCount;
  Measure(state, u.Source.Text.size(), u.BaselineNs,
          [&] { benchmark::DoNotOptimize(pascal::ReadUnit(u.Source.Text).types.size()); });
}

void RunCommand(benchmark::State& state, TCommand command, bool onMethod) {
  const TBenchUnit& u = Generated(static_cast<int>(state.range(0)));
  const int line = onMethod ? u.Source.MethodLine : u.Source.FieldLine;
  const classtools::TCommandResult check = classtools::RunCommand(command, u.Source.Text, line);
  if (!check.Refusal.empty() || check.Edit.empty()) {
    state.SkipWithError(("the command does nothing here: " + check.Refusal).c_str());
    return;
  }
  state.counters["lines"] = u.Source.LineCount;
  Measure(state, u.Source.Text.size(), u.BaselineNs,
          [&] { benchmark::DoNotOptimize(classtools::RunCommand(command, u.Source.Text, line).Edit.size()); });
}

void BM_ClassToolsCompleteMethod(benchmark::State& state) { RunCommand(state, TCommand::CompleteMethod, true); }
void BM_ClassToolsCompleteClass(benchmark::State& state) { RunCommand(state, TCommand::CompleteClass, true); }
void BM_ClassToolsPropertyGetSet(benchmark::State& state) { RunCommand(state, TCommand::PropertyGetSet, false); }

// The corpus units with CR LF line ends, each with the first line where
// Complete Class and Property with Getter and Setter do their whole work.
struct TRealUnit {
  std::string Text;
  int TypeLine = -1;
  int FieldLine = -1;
};

std::string ToCrLf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\r' || text[i] == '\n') out += "\r\n";
    else out += text[i];
  }
  return out;
}

// The folder of the installed Free Pascal sources, or "" when there is none.
std::string FpcSourceFolder() {
  const std::filesystem::path root = "/usr/share/fpcsrc/3.2.2";
  std::error_code ec;
  return std::filesystem::is_directory(root, ec) ? root.string() : "";
}

const std::vector<TRealUnit>& RealUnits() {
  static std::vector<TRealUnit> units;
  static bool loaded = false;
  if (loaded) return units;
  loaded = true;
  const std::string root = FpcSourceFolder();
  if (root.empty()) return units;
  std::ifstream list(CLASSTOOLS_CORPUS_LIST);
  for (std::string name; std::getline(list, name);) {
    std::ifstream in(root + "/" + name, std::ios::binary);
    if (name.empty() || !in) continue;
    std::ostringstream s;
    s << in.rdbuf();
    TRealUnit u{ToCrLf(s.str())};
    try {
      const pascal::Unit model = pascal::ReadUnit(u.Text);
      for (const pascal::TypeDecl& t : model.types) {
        if (t.kind != pascal::TypeKind::Class || !t.hasBody) continue;
        if (u.TypeLine < 0 && !t.methods.empty()) u.TypeLine = t.range.begin.line;
        for (const pascal::Field& f : t.fields)
          if (u.FieldLine < 0 && classtools::RunCommand(TCommand::PropertyGetSet, u.Text, f.range.begin.line).Refusal.empty())
            u.FieldLine = f.range.begin.line;
      }
    } catch (const pascal::ReadError&) {
      continue;
    }
    if (u.TypeLine >= 0 && u.FieldLine >= 0) units.push_back(std::move(u));
  }
  return units;
}

// Times `perUnit` over every real unit per iteration, against the baseline
// of all their texts.
template <class PerUnit>
void RunOnRealUnits(benchmark::State& state, PerUnit perUnit) {
  const std::vector<TRealUnit>& units = RealUnits();
  if (units.empty()) {
    state.SkipWithError("no Free Pascal sources installed (Debian package fpc-source)");
    return;
  }
  std::vector<std::string_view> texts;
  std::size_t bytes = 0;
  for (const TRealUnit& u : units) {
    texts.push_back(u.Text);
    bytes += u.Text.size();
  }
  static const double baseline = TextBaselineNs(texts);
  state.counters["units"] = static_cast<double>(units.size());
  Measure(state, bytes, baseline, [&] {
    for (const TRealUnit& u : units) perUnit(u);
  });
}

void RunCommandOnRealUnits(benchmark::State& state, TCommand command) {
  RunOnRealUnits(state, [command](const TRealUnit& u) {
    const int line = command == TCommand::PropertyGetSet ? u.FieldLine : u.TypeLine;
    benchmark::DoNotOptimize(classtools::RunCommand(command, u.Text, line).Edit.size());
  });
}

void BM_ClassToolsFpcRead(benchmark::State& state) {
  RunOnRealUnits(state, [](const TRealUnit& u) { benchmark::DoNotOptimize(pascal::ReadUnit(u.Text).types.size()); });
}
void BM_ClassToolsFpcCompleteClass(benchmark::State& state) { RunCommandOnRealUnits(state, TCommand::CompleteClass); }
void BM_ClassToolsFpcPropertyGetSet(benchmark::State& state) { RunCommandOnRealUnits(state, TCommand::PropertyGetSet); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A unit with a pattern and its twin of about the same size without it, the
// command run on each in turn per iteration (so that both see the same load
// of the machine); the ratio is the median time of the pattern's over the
// median of the twin's.
void RunPair(benchmark::State& state, const TPatternPair& pair, TCommand command) {
  for (const auto& [text, line] : {std::pair{&pair.Pattern, pair.PatternLine}, std::pair{&pair.Plain, pair.PlainLine}}) {
    const classtools::TCommandResult check = classtools::RunCommand(command, *text, line);
    if (!check.Refusal.empty() || check.Edit.empty()) {
      state.SkipWithError(("the command does nothing here: " + check.Refusal).c_str());
      return;
    }
  }
  std::vector<double> pattern, plain;
  for (auto _ : state) {
    auto start = BenchClock::now();
    benchmark::DoNotOptimize(classtools::RunCommand(command, pair.Plain, pair.PlainLine).Edit.size());
    plain.push_back(ElapsedNs(start));
    start = BenchClock::now();
    benchmark::DoNotOptimize(classtools::RunCommand(command, pair.Pattern, pair.PatternLine).Edit.size());
    pattern.push_back(ElapsedNs(start));
    state.SetIterationTime(pattern.back() * 1e-9);
  }
  state.counters["bytes"] = static_cast<double>(pair.Pattern.size());
  state.counters["plain_bytes"] = static_cast<double>(pair.Plain.size());
  state.counters["baseline_ns"] = Median(plain);
  state.counters["ratio"] = Median(pattern) / Median(plain);
}

// Two million "{$" in a comment (6.2 MB), and a million {$define} on one line (17 MB).
void BM_Linear_OpeningsInComment(benchmark::State& state) {
  static const TPatternPair pair = OpeningsInComment(2000000, 80000);
  RunPair(state, pair, TCommand::CompleteMethod);
}
void BM_Linear_DefinesOnOneLine(benchmark::State& state) {
  static const TPatternPair pair = DefinesOnOneLine(1000000, 10000);
  RunPair(state, pair, TCommand::CompleteMethod);
}

const TPatternPair& OverloadsOf(int count) {
  static std::map<int, TPatternPair> pairs;
  auto it = pairs.find(count);
  if (it == pairs.end()) it = pairs.emplace(count, Overloads(count)).first;
  return it->second;
}
void BM_Linear_OverloadsCompleteMethod(benchmark::State& state) {
  RunPair(state, OverloadsOf(static_cast<int>(state.range(0))), TCommand::CompleteMethod);
}
void BM_Linear_OverloadsCompleteClass(benchmark::State& state) {
  RunPair(state, OverloadsOf(static_cast<int>(state.range(0))), TCommand::CompleteClass);
}

void BM_Linear_RoutineOverloadsCompleteMethod(benchmark::State& state) {
  static std::map<int, TPatternPair> pairs;
  const int count = static_cast<int>(state.range(0));
  auto it = pairs.find(count);
  if (it == pairs.end()) it = pairs.emplace(count, RoutineOverloads(count)).first;
  RunPair(state, it->second, TCommand::CompleteMethod);
}

}  // namespace

BENCHMARK(BM_Linear_OpeningsInComment)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Linear_DefinesOnOneLine)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Linear_OverloadsCompleteMethod)->Arg(16000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Linear_OverloadsCompleteClass)->Arg(16000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Linear_RoutineOverloadsCompleteMethod)->Arg(16000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassToolsRead)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ClassToolsCompleteMethod)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassToolsCompleteClass)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassToolsPropertyGetSet)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassToolsFpcRead)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassToolsFpcCompleteClass)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassToolsFpcPropertyGetSet)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
