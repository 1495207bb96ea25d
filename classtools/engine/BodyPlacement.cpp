#include "classtools/engine/BodyPlacement.h"

#include <optional>
#include <stdexcept>

namespace classtools {

void TInsertions::Add(int line, std::vector<std::string> lines, bool late) {
  if (lines.empty()) return;
  std::vector<std::string>& at = lines_[{line, late}];
  at.insert(at.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

void TInsertions::Replace(int line, std::string text) { replaced_[line] = std::move(text); }

TLineEdit TInsertions::Edit() const {
  std::map<int, TLineReplacement> byLine;
  for (const auto& [key, lines] : lines_) {
    TLineReplacement& at = byLine.try_emplace(key.first, TLineReplacement{key.first, 0, {}}).first->second;
    at.Lines.insert(at.Lines.end(), lines.begin(), lines.end());
  }
  for (const auto& [line, text] : replaced_) {
    TLineReplacement& at = byLine.try_emplace(line, TLineReplacement{line, 0, {}}).first->second;
    at.Removed = 1;
    at.Lines.push_back(text);
  }
  TLineEdit edit;
  for (auto& entry : byLine) edit.push_back(std::move(entry.second));
  return edit;
}

namespace {

// A place between lines for new bodies: after a body (blank lines first),
// or before one (blank lines after each new body).
struct TSpot {
  int Line = 0;
  bool Before = false;
};

std::vector<std::string> Blank(int count) { return std::vector<std::string>(static_cast<std::size_t>(count), ""); }

// The line where a body's own leading comment block starts: comments right
// above a heading belong to it.
int FirstLineOf(const TUnitSource& source, const pascal::Routine& body) {
  int line = body.range.begin.line;
  while (line > 0 && source.IsCommentOnly(line - 1)) --line;
  return line;
}

// The first line of the unit's closing part: initialization, finalization,
// the main begin, or the final end.
std::optional<int> ClosingLine(const pascal::Unit& unit) {
  for (const auto& keyword : {unit.initializationKeyword, unit.finalizationKeyword, unit.beginKeyword, unit.endKeyword})
    if (keyword) return keyword->begin.line;
  return std::nullopt;
}

std::optional<TSpot> AfterBody(const TUnitSource& source, const pascal::Routine& body, int notBefore) {
  if (!source.EndsLine(body.range) || body.range.end.line + 1 < notBefore) return std::nullopt;
  return TSpot{body.range.end.line + 1, false};
}

std::optional<TSpot> BeforeBody(const TUnitSource& source, const pascal::Routine& body, int notBefore) {
  if (!source.StartsLine(body.range)) return std::nullopt;
  const int line = FirstLineOf(source, body);
  if (line < notBefore) return std::nullopt;
  return TSpot{line, true};
}

TSpot EndOfBodies(const TUnitSource& source, int notBefore) {
  const pascal::Unit& unit = source.Model();
  if (!unit.implementationKeyword && unit.kind == pascal::UnitKind::Unit)
    throw std::runtime_error("the unit has no implementation part");
  const std::optional<int> closing = ClosingLine(unit);
  const pascal::Routine* last = nullptr;
  for (const pascal::Routine& r : unit.routines)
    if (r.hasBody && source.EndsLine(r.range)) last = &r;
  if (last && last->range.end.line + 1 >= notBefore) return {last->range.end.line + 1, false};
  if (notBefore > 0 && (!closing || notBefore <= *closing)) return {notBefore, false};
  if (!closing) throw std::runtime_error("the unit has no end");
  return {*closing, true};
}

}  // namespace

void PlaceBodies(const TUnitSource& source, const TUnitStyle& style, const std::vector<TPlannedBody>& order,
                 int notBefore, TInsertions& out) {
  std::vector<std::optional<TSpot>> spots(order.size());  // where each new body went
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i].Existing || order[i].NewLines.empty()) continue;
    std::optional<TSpot> spot;
    // The nearest method before it that has a body, new or old.
    for (std::size_t j = i; j-- > 0 && !spot;) {
      if (spots[j]) spot = spots[j];
      else if (order[j].Existing) spot = AfterBody(source, *order[j].Existing, notBefore);
      if (order[j].Existing || spots[j]) break;
    }
    for (std::size_t j = i + 1; j < order.size() && !spot; ++j) {
      if (!order[j].Existing) continue;
      spot = BeforeBody(source, *order[j].Existing, notBefore);
      break;
    }
    if (!spot) spot = EndOfBodies(source, notBefore);
    spots[i] = spot;
    std::vector<std::string> lines;
    if (spot->Before) {
      lines = order[i].NewLines;
      for (const std::string& b : Blank(style.BlankLines)) lines.push_back(b);
    } else {
      lines = Blank(style.BlankLines);
      lines.insert(lines.end(), order[i].NewLines.begin(), order[i].NewLines.end());
    }
    out.Add(spot->Line, std::move(lines), spot->Before);
  }
}

}  // namespace classtools
