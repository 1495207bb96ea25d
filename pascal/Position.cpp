#include "pascal/Position.h"

#include <algorithm>

namespace pascal {

LineIndex::LineIndex(std::string_view text) : size_(text.size()) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
      starts_.push_back(i + 1);
  }
}

Position LineIndex::At(std::size_t offset) const {
  offset = std::min(offset, size_);
  const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const std::size_t line = static_cast<std::size_t>(next - starts_.begin()) - 1;
  return {static_cast<int>(line), static_cast<int>(offset - starts_[line]), offset};
}

Position LineIndex::At(std::size_t offset, int& hint) const {
  offset = std::min(offset, size_);
  std::size_t line = hint >= 0 && hint < LineCount() ? static_cast<std::size_t>(hint) : 0;
  // A few lines forward from the hint, else a binary search.
  if (starts_[line] <= offset) {
    for (int step = 0; step < 8 && line + 1 < starts_.size() && starts_[line + 1] <= offset; ++step) ++line;
    if (line + 1 < starts_.size() && starts_[line + 1] <= offset) line = At(offset).line;
  } else {
    line = static_cast<std::size_t>(At(offset).line);
  }
  hint = static_cast<int>(line);
  return {hint, static_cast<int>(offset - starts_[line]), offset};
}

}  // namespace pascal
