#include "classtools/engine/BodyPlacement.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace classtools {

void TInsertions::Add(int line, std::vector<std::string> lines, bool late) {
  if (lines.empty()) return;
  std::vector<std::string>& at = lines_[{line, late}];
  at.insert(at.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

void TInsertions::Replace(int line, std::string text) { replaced_[line] = std::move(text); }

namespace {

std::map<int, TLineReplacement> ByLine(const std::map<std::pair<int, bool>, std::vector<std::string>>& inserted) {
  std::map<int, TLineReplacement> byLine;
  for (const auto& [key, lines] : inserted) {
    TLineReplacement& at = byLine.try_emplace(key.first, TLineReplacement{key.first, 0, {}}).first->second;
    at.Lines.insert(at.Lines.end(), lines.begin(), lines.end());
  }
  return byLine;
}

}  // namespace

void TInsertions::AddToFile(const std::string& path, std::string_view text, int line, std::vector<std::string> lines,
                            bool late) {
  if (lines.empty()) return;
  TOtherFile& file = files_[path];
  file.Text = std::string(text);
  std::vector<std::string>& at = file.Lines[{line, late}];
  at.insert(at.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

std::vector<TFileEdit> TInsertions::FileEdits() const {
  std::vector<TFileEdit> out;
  for (const auto& [path, file] : files_) {
    TFileEdit edit{path, file.Text, {}};
    for (auto& entry : ByLine(file.Lines)) edit.Edit.push_back(std::move(entry.second));
    out.push_back(std::move(edit));
  }
  return out;
}

TCommandResult InsertionsResult(const TInsertions& out, std::string note) {
  TCommandResult result = NotedResult(out.Edit(), std::move(note));
  result.FileEdits = out.FileEdits();
  return result;
}

TLineEdit TInsertions::Edit() const {
  std::map<int, TLineReplacement> byLine = ByLine(lines_);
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
  int Include = -1;  // the include file (index into Unit::includes) it is in, -1 for the unit
};

// Whether the read followed the include file `include` more than once: a
// template whose bodies name their type through a macro, where a body of
// one type would stand in every type's copy.
bool IncludedAgain(const pascal::Unit& unit, int include) {
  const std::string& path = unit.includes[static_cast<std::size_t>(include)].path;
  return std::count_if(unit.includes.begin(), unit.includes.end(),
                       [&](const pascal::IncludedFile& f) { return f.path == path; }) > 1;
}

// The spot next to a body that stands in an include file: in that file,
// unless the unit reads it more than once.
std::optional<TSpot> InIncludedFile(const TUnitSource& source, const pascal::Routine& body, bool before) {
  if (body.inInclude.Empty() || IncludedAgain(source.Model(), body.include)) return std::nullopt;
  return TSpot{before ? body.inInclude.begin.line : body.inInclude.end.line + 1, before, body.include};
}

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
  if (body.include >= 0) return InIncludedFile(source, body, false);
  if (!source.EndsLine(body.range) || body.range.end.line + 1 < notBefore) return std::nullopt;
  return TSpot{body.range.end.line + 1, false};
}

std::optional<TSpot> BeforeBody(const TUnitSource& source, const pascal::Routine& body, int notBefore) {
  if (body.include >= 0) return InIncludedFile(source, body, true);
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
    if (r.hasBody && r.include < 0 && source.EndsLine(r.range)) last = &r;
  if (last && last->range.end.line + 1 >= notBefore) return {last->range.end.line + 1, false};
  if (notBefore > 0 && (!closing || notBefore <= *closing)) return {notBefore, false};
  if (!closing) throw std::runtime_error("the unit has no end");
  return {*closing, true};
}

// The blank lines between the bodies of include file `include`: those
// between its first two bodies that follow each other, else one.
int BlankLinesIn(const pascal::Unit& unit, int include) {
  const pascal::Routine* last = nullptr;
  for (const pascal::Routine& r : unit.routines) {
    if (r.include != include || r.inInclude.Empty()) continue;
    if (last && r.inInclude.begin.line > last->inInclude.end.line) {
      const int gap = r.inInclude.begin.line - last->inInclude.end.line - 1;
      if (gap <= 2) return gap;
    }
    last = &r;
  }
  return 1;
}

}  // namespace

void PlaceBodies(const TUnitSource& source, const TUnitStyle& style, const std::vector<TPlannedBody>& order,
                 int notBefore, TInsertions& out) {
  std::vector<std::optional<TSpot>> spots(order.size());  // where each new body went
  std::map<int, int> includeBlanks;                        // the blank lines of an include file's bodies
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
    int blank = style.BlankLines;
    if (spot->Include >= 0) {
      // Found once per include file: each look passes over the unit's routines.
      const auto known = includeBlanks.find(spot->Include);
      blank = known != includeBlanks.end() ? known->second
                                           : includeBlanks[spot->Include] = BlankLinesIn(source.Model(), spot->Include);
    }
    if (spot->Before) {
      lines = order[i].NewLines;
      for (const std::string& b : Blank(blank)) lines.push_back(b);
    } else {
      lines = Blank(blank);
      lines.insert(lines.end(), order[i].NewLines.begin(), order[i].NewLines.end());
    }
    if (spot->Include < 0) {
      out.Add(spot->Line, std::move(lines), spot->Before);
      continue;
    }
    const pascal::IncludedFile& file = source.Model().includes[static_cast<std::size_t>(spot->Include)];
    const std::optional<std::string_view> text = SharedSourceFiles().TextOf(file.path);
    if (!text) throw TRefusedError(TRefusalKind::Incomplete, "Cannot read the include file " + file.path);
    out.AddToFile(file.path, *text, spot->Line, std::move(lines), spot->Before);
  }
}

}  // namespace classtools
