#include "text/LineIndex.h"

#include <algorithm>
#include <cstring>

namespace text {

// Line by line with memchr: the next LF, then any CR before it. A CR just
// before that LF is part of a CR LF; every other CR ends a line of its own.
LineIndex::LineIndex(std::string_view text) : size_(text.size()) {
  starts_.push_back(0);
  const char* const data = text.data();
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size;) {
    const void* lf = std::memchr(data + at, '\n', size - at);
    const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    for (std::size_t from = at; from < end;) {
      const void* cr = std::memchr(data + from, '\r', end - from);
      if (!cr) break;
      const std::size_t c = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
      if (c + 1 != end || end == size) {
        starts_.push_back(c + 1);
        pairs_.push_back(false);
      }
      from = c + 1;
    }
    if (end == size) break;
    starts_.push_back(end + 1);
    pairs_.push_back(end > at && data[end - 1] == '\r');
    at = end + 1;
  }
}

int LineIndex::LineOf(std::size_t offset) const {
  offset = std::min(offset, size_);
  const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<int>(next - starts_.begin()) - 1;
}

int LineIndex::LineOf(std::size_t offset, int& hint) const {
  offset = std::min(offset, size_);
  std::size_t line = hint >= 0 && hint < LineCount() ? static_cast<std::size_t>(hint) : 0;
  // A few lines forward from the hint, else a binary search.
  if (starts_[line] <= offset) {
    for (int step = 0; step < 8 && line + 1 < starts_.size() && starts_[line + 1] <= offset; ++step) ++line;
    if (line + 1 < starts_.size() && starts_[line + 1] <= offset) line = static_cast<std::size_t>(LineOf(offset));
  } else {
    line = static_cast<std::size_t>(LineOf(offset));
  }
  hint = static_cast<int>(line);
  return hint;
}

}  // namespace text
