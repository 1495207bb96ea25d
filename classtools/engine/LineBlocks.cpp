/*
 * Turns source ranges into blocks of whole lines that can be removed, and blocks into a line edit.
 * BodyBlock and DeclarationBlock throw a TRefusedError of kind Layout when a range shares its
 * first or last line with other text, or when its lines would split a conditional region.
 * WithBlankAfter can then widen a block, and RemovalEdit merges the blocks into ordered, separate
 * removals. Blocks count lines from 0 and include both First and Last; only message text counts
 * from 1.
 */
#include "classtools/engine/LineBlocks.h"

#include <algorithm>

#include "classtools/engine/Commands.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// Branch is separate because an else part leaves the nesting depth as it is, yet is only valid
// inside a region opened earlier.
enum class TConditional { None, Open, Branch, Close };

TConditional ConditionalOf(const pascal::Token& token) {
  if (token.kind != pascal::TokenKind::Directive) return TConditional::None;
  const std::string name = pascal::DirectiveName(token);
  if (name == "ifdef" || name == "ifndef" || name == "if" || name == "ifopt" || name == "ifc")
    return TConditional::Open;
  if (name == "else" || name == "elseif" || name == "elifdef" || name == "elifndef" || name == "elsec" ||
      name == "elifc")
    return TConditional::Branch;
  if (name == "endif" || name == "ifend" || name == "endc") return TConditional::Close;
  return TConditional::None;
}

// The first token starting at or after `offset`.
std::vector<pascal::Token>::const_iterator TokenAt(const std::vector<pascal::Token>& tokens, std::size_t offset) {
  // The binary search relies on the tokens being in offset order; the result is end() when no
  // token starts that late.
  return std::lower_bound(tokens.begin(), tokens.end(), offset,
                          [](const pascal::Token& t, std::size_t at) { return t.range.begin.offset < at; });
}

[[noreturn]] void RefuseShared(const std::string& what, int line) {
  throw TRefusedError(TRefusalKind::Layout, "The " + what + " shares " + LineName(line) +
                                                " with other text: remove it by hand");
}

void CheckConditionals(const TUnitSource& source, const TLineBlock& block, const std::string& what) {
  if (!ConditionalsBalanced(source, block.First, block.Last))
    throw TRefusedError(TRefusalKind::Layout,
                        "The " + what + " on " + LinesName(block) +
                            " opens or closes a conditional region ({$ifdef}) it does not hold whole");
}

}  // namespace

TLineBlock BodyBlock(const TUnitSource& source, const pascal::Routine& routine, const std::string& what) {
  if (!source.StartsLine(routine.range)) RefuseShared(what, routine.range.begin.line);
  if (!source.EndsLine(routine.range)) RefuseShared(what, routine.range.end.line);
  TLineBlock block{routine.range.begin.line, routine.range.end.line};
  // The comments directly above: each line up to the heading wholly
  // comments, and no blank line between.
  const std::vector<pascal::Token>& tokens = source.Tokens();
  auto at = TokenAt(tokens, routine.range.begin.offset);
  while (at != tokens.begin()) {
    auto first = at - 1;
    if (first->kind != pascal::TokenKind::Comment || first->range.end.line != block.First - 1) break;
    // The comments that share the line with it, back to the line's start.
    while (first != tokens.begin() && (first - 1)->kind == pascal::TokenKind::Comment &&
           (first - 1)->range.end.line == first->range.begin.line)
      --first;
    // A comment that follows code on its line, as in `end; // note`, stays with that code and ends
    // the search.
    if (!source.StartsLine(first->range)) break;
    block.First = first->range.begin.line;
    at = first;
  }
  CheckConditionals(source, block, what);
  return block;
}

// Unlike BodyBlock, this leaves the comments above the range out of the block.
TLineBlock DeclarationBlock(const TUnitSource& source, const pascal::Range& range, const std::string& what) {
  if (!source.StartsLine(range)) RefuseShared(what, range.begin.line);
  if (!source.EndsLine(range)) RefuseShared(what, range.end.line);
  const TLineBlock block{range.begin.line, range.end.line};
  CheckConditionals(source, block, what);
  return block;
}

bool ConditionalsBalanced(const TUnitSource& source, int first, int last) {
  const std::vector<pascal::Token>& tokens = source.Tokens();
  auto it = std::partition_point(tokens.begin(), tokens.end(),
                                 [&](const pascal::Token& t) { return t.range.begin.line < first; });
  int depth = 0;
  for (; it != tokens.end() && it->range.begin.line <= last; ++it) {
    switch (ConditionalOf(*it)) {
      case TConditional::Open:
        ++depth;
        break;
      case TConditional::Branch:
        // An else at depth 0 belongs to a region opened before `first`, so removing these lines
        // would take one branch marker out of it.
        if (depth == 0) return false;
        break;
      case TConditional::Close:
        // Checked at each step, since an endif followed by an ifdef would bring the final depth
        // back to 0.
        if (--depth < 0) return false;
        break;
      case TConditional::None:
        break;
    }
  }
  return depth == 0;
}

// Returns the first of `lines` that lies inside a conditional region, or -1. `lines` must be
// ascending, because one index moves through it alongside the tokens.
int FirstInConditional(const TUnitSource& source, const std::vector<int>& lines) {
  int depth = 0;
  std::size_t next = 0;
  for (const pascal::Token& t : source.Tokens()) {
    // Lines are judged before this token changes the depth, so a line starting with the closing
    // directive still counts as inside, and one starting with the outermost opening directive as
    // outside.
    for (; next < lines.size() && t.range.begin.line >= lines[next]; ++next)
      if (depth > 0) return lines[next];
    if (next == lines.size()) return -1;
    const TConditional c = ConditionalOf(t);
    if (c == TConditional::Open) ++depth;
    if (c == TConditional::Close && depth > 0) --depth;
  }
  // Lines after the last token's start are inside only if a region was never closed.
  for (; next < lines.size(); ++next)
    if (depth > 0) return lines[next];
  return -1;
}

TLineBlock WithBlankAfter(const TUnitSource& source, TLineBlock block) {
  // Takes one blank line at most, and none past the end of the text.
  if (block.Last + 1 < source.LineCount() && source.IsBlank(block.Last + 1)) ++block.Last;
  return block;
}

TLineEdit RemovalEdit(std::vector<TLineBlock> blocks) {
  std::sort(blocks.begin(), blocks.end(), [](const TLineBlock& a, const TLineBlock& b) { return a.First < b.First; });
  TLineEdit edit;
  for (const TLineBlock& b : blocks) {
    // Touching blocks merge as well as overlapping ones: 3-5 gives First 3, Removed 3, and 3 + 3
    // >= 6 joins 6-8 for Removed 6. The max keeps the longer extent when a block lies within the
    // previous one.
    if (!edit.empty() && edit.back().First + edit.back().Removed >= b.First) {
      edit.back().Removed = std::max(edit.back().Removed, b.Last + 1 - edit.back().First);
      continue;
    }
    edit.push_back({b.First, b.Last + 1 - b.First, {}});
  }
  return edit;
}

std::string LinesName(const TLineBlock& block) {
  if (block.First == block.Last) return LineName(block.First);
  return "lines " + std::to_string(block.First + 1) + "-" + std::to_string(block.Last + 1);
}

}  // namespace classtools
