#pragma once
// Where the lines of a text start and end. The text is a list of lines cut
// at CR LF, at a lone CR and at a lone LF (the line end belongs to the line
// before it); a text of n line ends has n + 1 lines, the last maybe empty,
// and an empty text has one empty line.
//
//   text::LineIndex lines("ab\r\ncd");   // 2 lines
//   lines.LineStart(1) -> 4, lines.LineEnd(0) -> 2, lines.LineOf(5) -> 1

#include <cstddef>
#include <string_view>
#include <vector>

namespace text {

/// Building it is one pass over the text; each lookup is a binary search
/// over the line starts.
class LineIndex {
 public:
  LineIndex() : LineIndex(std::string_view{}) {}
  explicit LineIndex(std::string_view text);

  /// Number of lines (at least 1).
  int LineCount() const { return static_cast<int>(starts_.size()); }
  /// Byte offset where line `line` starts (0 <= line < LineCount()).
  std::size_t LineStart(int line) const { return starts_[static_cast<std::size_t>(line)]; }
  /// Byte offset just behind the line's text, in front of its line end.
  std::size_t LineEnd(int line) const {
    const auto i = static_cast<std::size_t>(line);
    if (i + 1 == starts_.size()) return size_;
    return starts_[i + 1] - (pairs_[i] ? 2 : 1);
  }
  /// The size of the text.
  std::size_t Size() const { return size_; }
  /// The line holding byte `offset` (clamped to the text's size; a line end
  /// belongs to its line).
  int LineOf(std::size_t offset) const;
  /// The same, starting from line `hint` (updated to the answer): O(1) when
  /// offsets are asked for in about increasing order.
  int LineOf(std::size_t offset, int& hint) const;

 private:
  std::vector<std::size_t> starts_;
  std::vector<bool> pairs_;  // per line but the last: whether its line end is CR LF
  std::size_t size_ = 0;
};

}  // namespace text
