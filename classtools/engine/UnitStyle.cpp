/*
 * Infers a unit's layout by majority vote over its routines with bodies, and lays out new bodies
 * to match. Heading indent, the extra indent of statements and the blank lines after a routine are
 * voted on separately; BodyLines applies the two indents and leaves the blank lines to its caller.
 */
#include "classtools/engine/UnitStyle.h"

#include <algorithm>
#include <map>

namespace classtools {

namespace {

template <class T>
T MostCommon(const std::map<T, int>& counts, T fallback) {
  // The strict comparison over ascending keys gives a tie to the smallest key: gaps of 1 and 2
  // seen three times each yield 1. An empty map yields the fallback.
  int best = 0;
  for (const auto& [value, count] : counts)
    if (count > best) {
      best = count;
      fallback = value;
    }
  return fallback;
}

}  // namespace

TUnitStyle TUnitStyle::Of(const TUnitSource& source) {
  TUnitStyle style;
  std::map<std::string, int> headingIndents, statementIndents;
  std::map<int, int> gaps;
  const std::vector<pascal::Routine>& routines = source.Model().routines;
  for (std::size_t i = 0; i < routines.size(); ++i) {
    const pascal::Routine& r = routines[i];
    if (!r.hasBody) continue;
    headingIndents[source.Indent(r.range.begin.line)]++;
    if (r.beginKeyword && r.endKeyword) {
      const int begin = r.beginKeyword->begin.line;
      int first = begin + 1;
      while (first < r.endKeyword->begin.line && source.IsBlank(first)) ++first;
      const std::string outer = source.Indent(begin);
      const std::string inner = source.Indent(first);
      // An empty body, or one indented no deeper than its `begin`, casts no vote; `begin` after
      // two blanks with a statement after four counts as two.
      if (first < r.endKeyword->begin.line && inner.size() > outer.size() && inner.starts_with(outer))
        statementIndents[inner.substr(outer.size())]++;
    }
    if (i + 1 < routines.size()) {
      int blank = 0;
      for (int line = r.range.end.line + 1; line < routines[i + 1].range.begin.line; ++line) blank += source.IsBlank(line);
      // Larger gaps share one vote, so five blank lines count as 3.
      gaps[std::min(blank, 3)]++;
    }
  }
  style.HeadingIndent = MostCommon<std::string>(headingIndents, "");
  style.StatementIndent = MostCommon<std::string>(statementIndents, "  ");
  style.BlankLines = MostCommon<int>(gaps, 1);
  return style;
}

std::vector<std::string> BodyLines(const TUnitStyle& style, const std::string& heading,
                                   const std::vector<std::string>& statements) {
  std::vector<std::string> lines{style.HeadingIndent + heading, style.HeadingIndent + "begin"};
  for (const std::string& s : statements) lines.push_back(style.HeadingIndent + style.StatementIndent + s);
  lines.push_back(style.HeadingIndent + "end;");
  return lines;
}

}  // namespace classtools
