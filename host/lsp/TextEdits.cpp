#include "lsp/TextEdits.h"

#include <utility>

#include "ide/LineDiff.h"
#include "ide/LineEnds.h"

namespace {

bool IsContinuation(std::string_view text, std::size_t i) {
  return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
}
bool ByteIs(std::string_view text, std::size_t i, char c) { return i < text.size() && text[i] == c; }

/// Narrows the edit of old [s, e) to new [t, f) to the bytes that differ, with
/// both ends on boundaries that positions can name.
TTextEdit Narrow(std::string_view a, std::size_t s, std::size_t e, std::string_view b, std::size_t t, std::size_t f) {
  std::size_t p = 0;
  while (s + p < e && t + p < f && a[s + p] == b[t + p]) ++p;
  // Both texts are tested because the byte after the common prefix can differ: é (C3 A9) against è
  // (C3 A8) gives p = 1, which steps back to 0.
  while (p > 0 && (IsContinuation(a, s + p) || IsContinuation(b, t + p) ||
                   (a[s + p - 1] == '\r' && (ByteIs(a, s + p, '\n') || ByteIs(b, t + p, '\n')))))
    --p;
  // The suffix may not reach into the prefix: "cat" to "cart" gives p = 2, q = 1, an insertion of
  // "r" at 2.
  std::size_t q = 0;
  while (s + p + q < e && t + p + q < f && a[e - q - 1] == b[f - q - 1]) ++q;
  // The suffix's first byte is the same in both texts, but the byte before it can differ, so a CR
  // is looked for in each.
  while (q > 0 && (IsContinuation(a, e - q) ||
                   (a[e - q] == '\n' && ((e - q > 0 && a[e - q - 1] == '\r') || (f - q > 0 && b[f - q - 1] == '\r')))))
    --q;
  return {s + p, e - q, std::string(b.substr(t + p, f - q - (t + p)))};
}

}  // namespace

std::vector<TTextEdit> MinimalEdits(std::string_view before, std::string_view after) {
  std::vector<TTextEdit> edits;
  if (before == after) return edits;
  const TTextLines a(before), b(after);
  for (const TLineChange& c : DiffLines(a, b)) {
    TTextEdit edit = Narrow(before, a.Start(c.OldFirst), a.Start(c.OldFirst + c.OldCount), after, b.Start(c.NewFirst),
                            b.Start(c.NewFirst + c.NewCount));
    if (edit.Start != edit.End || !edit.NewText.empty()) edits.push_back(std::move(edit));
  }
  return edits;
}

std::vector<TTextEdit> MinimalEditsKeepingLineEnds(std::string_view original, std::string_view normalized,
                                                   std::string_view after, TLineEndStyle style) {
  std::vector<TTextEdit> edits = MinimalEdits(normalized, after);
  if (edits.empty()) return edits;
  // Both texts have the same lines with the same content; only their ends
  // differ. An edit never ends between a CR and its LF, so each offset is a
  // column of a line's content or the start of the next line.
  const TTextLines from(normalized), to(original);
  std::size_t line = 0;
  const auto moved = [&](std::size_t offset) {
    while (line + 1 <= from.Count() && from.Start(line + 1) <= offset) ++line;
    return to.Start(line) + (offset - from.Start(line));
  };
  for (TTextEdit& edit : edits) {  // in order, so `line` only moves forward
    edit.Start = moved(edit.Start);
    edit.End = moved(edit.End);
    if (!InLineEndStyle(edit.NewText, style)) edit.NewText = ApplyLineEndStyle(edit.NewText, style);
  }
  return edits;
}

std::string ApplyEdits(std::string_view text, const std::vector<TTextEdit>& edits) {
  std::string result;
  result.reserve(text.size());
  std::size_t at = 0;
  for (const TTextEdit& edit : edits) {
    // Needs ordered edits: a Start below `at` would wrap the unsigned count and copy the whole
    // rest.
    result.append(text.substr(at, edit.Start - at));
    result.append(edit.NewText);
    at = edit.End;
  }
  result.append(text.substr(at));
  return result;
}
