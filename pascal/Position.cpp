/*
 * Finds an offset's line first, then subtracts that line's start to get the column.
 */
#include "pascal/Position.h"

#include <algorithm>

namespace pascal {

Position PositionAt(const LineIndex& lines, std::size_t offset) {
  offset = std::min(offset, lines.Size());
  const int line = lines.LineOf(offset);
  return {line, static_cast<int>(offset - lines.LineStart(line)), offset};
}

// Clamping comes first, so `hint` follows the clamped offset.
Position PositionAt(const LineIndex& lines, std::size_t offset, int& hint) {
  offset = std::min(offset, lines.Size());
  const int line = lines.LineOf(offset, hint);
  return {line, static_cast<int>(offset - lines.LineStart(line)), offset};
}

}  // namespace pascal
