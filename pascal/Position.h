#pragma once
// Positions in a unit's text.
//
// The text is a list of lines cut at CR LF, at a lone CR and at a lone LF
// (the line end belongs to the line before it). A position names the line
// (0-based index in that list), the column (0-based byte offset within the
// line) and the byte offset in the whole text. Ranges are half open:
// [begin, end).  Example: in "ab\r\ncd" the 'c' is {line 1, column 0, offset 4}.

#include <compare>
#include <cstddef>

#include "text/LineIndex.h"

namespace pascal {

struct Position {
  int line = 0;
  int column = 0;
  std::size_t offset = 0;

  /// Equal: the same line, column and offset.
  friend bool operator==(const Position&, const Position&) = default;
  /// Ordered by offset alone, as positions of one text are (a weak order:
  /// positions of different texts may stand at one offset and differ).
  friend std::weak_ordering operator<=>(const Position& a, const Position& b) {
    return a.offset <=> b.offset;
  }
};

struct Range {
  Position begin;
  Position end;

  bool Empty() const { return end.offset <= begin.offset; }
  /// True when `p` lies in [begin, end).
  bool Contains(const Position& p) const { return begin.offset <= p.offset && p.offset < end.offset; }
  /// True when line `line` holds any part of the range (a range ending at
  /// column 0 of a line does not reach that line).
  bool CoversLine(int line) const {
    if (line < begin.line) return false;
    if (line < end.line) return true;
    return line == end.line && (end.column > 0 || (line == begin.line && Empty()));
  }
  friend bool operator==(const Range& a, const Range& b) = default;
};

using text::LineIndex;

/// The position of byte `offset` of the text `lines` indexes (clamped to the
/// text's size).
Position PositionAt(const LineIndex& lines, std::size_t offset);
/// The same, starting from line `hint` (updated to the answer's line): O(1)
/// when offsets are asked for in about increasing order.
Position PositionAt(const LineIndex& lines, std::size_t offset, int& hint);

}  // namespace pascal
