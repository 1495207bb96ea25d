#pragma once
// Finding the line ends of a text (CR LF, lone CR, lone LF) at memory speed:
// memchr looks for the next CR and the next LF, each only once, so a pass
// stays linear whatever the mix of ends.
//
//   TLineBreakScanner s("a\r\nb\rc\n");
//   std::size_t at, length;
//   while (s.Next(at, length)) ...;   // (1, 2), (4, 1), (6, 1)

#include <cstddef>
#include <cstring>
#include <string_view>

class TLineBreakScanner {
 public:
  /// Scans the line ends that start in [from, to) of `text` (to defaults to
  /// its end). A CR at to - 1 still pairs with an LF at `to`.
  explicit TLineBreakScanner(std::string_view text, std::size_t from = 0, std::size_t to = std::string_view::npos)
      : base_(text.data()), stop_(text.data() + (to < text.size() ? to : text.size())), end_(text.data() + text.size()) {
    const char* start = base_ + (from < text.size() ? from : text.size());
    cr_ = Find(start, '\r');
    lf_ = Find(start, '\n');
  }

  /// The next line end: its offset and its length (2 for CR LF, else 1);
  /// false when there is none left.
  bool Next(std::size_t& at, std::size_t& length) {
    if (lf_ < cr_) {
      at = static_cast<std::size_t>(lf_ - base_);
      length = 1;
      lf_ = Find(lf_ + 1, '\n');
      return true;
    }
    if (cr_ == stop_) return false;  // then lf_ == stop_ too
    at = static_cast<std::size_t>(cr_ - base_);
    if (cr_ + 1 < end_ && cr_[1] == '\n') {
      length = 2;
      if (lf_ == cr_ + 1) lf_ = Find(cr_ + 2, '\n');
    } else {
      length = 1;
    }
    cr_ = Find(cr_ + 1, '\r');
    return true;
  }

 private:
  const char* Find(const char* from, char c) const {
    if (from >= stop_) return stop_;
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(stop_ - from));
    return hit != nullptr ? static_cast<const char*>(hit) : stop_;
  }

  const char* base_;
  const char* stop_;  // end of the scanned range
  const char* end_;   // end of the text
  const char* cr_;    // next CR in the range, or stop_
  const char* lf_;    // next LF in the range, or stop_
};
