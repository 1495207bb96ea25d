#pragma once
// Finding the line ends of a text (CR LF, lone CR, lone LF) at memory speed.
// The scanner looks at 64 bytes at a time (SSE2 where the compiler has it,
// else a byte loop) and keeps a mask of the CRs and LFs among them, so every
// byte is read once whatever the mix of ends and the length of the lines.
//
//   TLineBreakScanner s("a\r\nb\rc\n");
//   std::size_t at, length;
//   while (s.Next(at, length)) ...;   // (1, 2), (4, 1), (6, 1)

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class TLineBreakScanner {
 public:
  /// Scans the line ends that start in [from, to) of `text` (to defaults to
  /// its end). A CR at to - 1 still pairs with an LF at `to`.
  explicit TLineBreakScanner(std::string_view text, std::size_t from = 0, std::size_t to = std::string_view::npos)
      : base_(text.data()), size_(text.size()), stop_(to < text.size() ? to : text.size()) {
    block_ = from < stop_ ? from : stop_;
    mask_ = Mask(block_);
  }

  /// The next line end: its offset and its length (2 for CR LF, else 1);
  /// false when there is none left.
  bool Next(std::size_t& at, std::size_t& length) {
    while (mask_ == 0) {
      block_ += 64;
      if (block_ >= stop_) return false;
      mask_ = Mask(block_);
      if (skip_ > block_) mask_ &= ~std::uint64_t{1};  // the LF of a CR LF that ended the last block
    }
    const int bit = __builtin_ctzll(mask_);
    mask_ &= mask_ - 1;
    at = block_ + static_cast<std::size_t>(bit);
    length = 1;
    if (base_[at] == '\r' && at + 1 < size_ && base_[at + 1] == '\n') {
      length = 2;
      if (bit < 63) {
        mask_ &= ~(std::uint64_t{1} << (bit + 1));
      } else {
        skip_ = at + 2;
      }
    }
    return true;
  }

 private:
  // Bit i set: the byte at pos + i (before stop_) is a CR or an LF.
  std::uint64_t Mask(std::size_t pos) const {
    const char* p = base_ + pos;
    const std::size_t n = stop_ - pos < 64 ? stop_ - pos : 64;
#if defined(__SSE2__)
    if (n == 64) {
      const __m128i cr = _mm_set1_epi8('\r');
      const __m128i lf = _mm_set1_epi8('\n');
      std::uint64_t mask = 0;
      for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * i);
      }
      return mask;
    }
#endif
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (p[i] == '\r' || p[i] == '\n') mask |= std::uint64_t{1} << i;
    return mask;
  }

  const char* base_;
  std::size_t size_;        // of the text
  std::size_t stop_;        // end of the scanned range
  std::size_t block_ = 0;   // offset of the 64 bytes that mask_ describes
  std::uint64_t mask_ = 0;  // the CRs and LFs of the block not yet reported
  std::size_t skip_ = 0;    // nothing before this offset is reported
};
