#pragma once
// Helpers for the engine's tests: line lists written inline, a line diff for
// failed comparisons, and the outcome of a call that may raise.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "vcl/Classes.h"

using LineTable = std::vector<std::string>;

inline TStringList MakeLines(const LineTable& table) {
  TStringList lines;
  for (const auto& line : table) lines.Add(line);
  return lines;
}

/// Empty when `actual` holds exactly `expected`; otherwise the first
/// differing lines, with indices and the text in brackets so that blanks show.
inline std::string LineDiff(const TStrings& actual, const LineTable& expected) {
  std::string diff;
  const int n = std::max(actual.Count(), static_cast<int>(expected.size()));
  int shown = 0;
  for (int i = 0; i < n && shown < 8; ++i) {
    const bool has_a = i < actual.Count();
    const bool has_e = i < static_cast<int>(expected.size());
    const std::string a = has_a ? "[" + actual[i] + "]" : "(none)";
    const std::string e = has_e ? "[" + expected[static_cast<size_t>(i)] + "]" : "(none)";
    if (a == e) continue;
    diff += "line " + std::to_string(i) + ": got " + a + ", want " + e + "\n";
    ++shown;
  }
  if (actual.Count() != static_cast<int>(expected.size()))
    diff += "count " + std::to_string(actual.Count()) + ", want " + std::to_string(expected.size()) + "\n";
  return diff;
}

/// "ok", or the class and message of the exception that `call` raised:
/// "EStringListError: ..." or "Exception: ...".
inline std::string Outcome(const std::function<void()>& call) {
  try {
    call();
  } catch (const EStringListError& e) {
    return "EStringListError: " + e.Message();
  } catch (const Exception& e) {
    return "Exception: " + e.Message();
  }
  return "ok";
}

inline const std::string& SeparatorLine() {
  static const std::string line = "//" + std::string(77, '-');
  return line;
}
