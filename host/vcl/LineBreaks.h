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
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vcl/LargeBlocks.h"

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

/// How many line ends a text holds (CR LF counting once), and how many of
/// them are CR LF: every end is CR LF exactly when the two are equal.
struct TLineBreakCount {
  std::size_t Ends = 0;
  std::size_t CrLf = 0;
};

/// Counts 16 bytes at a time with SSE2 compares summed per byte lane (no
/// branch per line and no population count instruction, which baseline
/// x86-64 lacks), so sizing storage for the lines first costs a fraction of
/// cutting them.
inline TLineBreakCount CountLineBreaks(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t crOrLf = 0, pairs = 0, i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  // Each lane counts up to 255 hits before the lanes are summed into the totals.
  while (i + 17 <= n) {
    __m128i ends = zero, crlfs = zero;
    for (int round = 0; round < 255 && i + 17 <= n; ++round, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
      const __m128i isCr = _mm_cmpeq_epi8(v, cr);
      ends = _mm_sub_epi8(ends, _mm_or_si128(isCr, _mm_cmpeq_epi8(v, lf)));
      crlfs = _mm_sub_epi8(crlfs, _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lf)));
    }
    const __m128i e = _mm_sad_epu8(ends, zero), c = _mm_sad_epu8(crlfs, zero);
    crOrLf += static_cast<std::size_t>(_mm_cvtsi128_si32(e)) + static_cast<std::size_t>(_mm_extract_epi16(e, 4));
    pairs += static_cast<std::size_t>(_mm_cvtsi128_si32(c)) + static_cast<std::size_t>(_mm_extract_epi16(c, 4));
  }
#endif
  for (; i < n; ++i) {
    crOrLf += p[i] == '\r' || p[i] == '\n';
    pairs += p[i] == '\r' && i + 1 < n && p[i + 1] == '\n';
  }
  return {crOrLf - pairs, pairs};
}

/// CountLineBreaks over a text given in pieces (a file read in chunks): a CR
/// ending one piece and an LF starting the next are one CR LF.
class TLineBreakCounter {
 public:
  void Add(std::string_view piece) {
    if (piece.empty()) return;
    const TLineBreakCount more = CountLineBreaks(piece);
    count_.Ends += more.Ends;
    count_.CrLf += more.CrLf;
    if (endsWithCr_ && piece.front() == '\n') {  // counted as two ends, none of them CR LF
      --count_.Ends;
      ++count_.CrLf;
    }
    endsWithCr_ = piece.back() == '\r';
  }
  TLineBreakCount Count() const { return count_; }

 private:
  TLineBreakCount count_;
  bool endsWithCr_ = false;
};

#if defined(__SSE2__)
/// Bit i set: the byte at p + i equals `c`, for the 64 bytes from p.
inline std::uint64_t ByteMask64(const char* p, char c) {
  const __m128i wanted = _mm_set1_epi8(c);
  std::uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)))) << (16 * k);
  }
  return mask;
}
#endif

/// As ForEachLineFeed, and checks on the way that every line end around the
/// range is CR LF: each LF in [from, to) has a CR before it (which may lie at
/// from - 1), each CR there an LF after it (which may lie at `to`), and an LF
/// at `to` a CR before it. Answers false, part way through, at the first lone
/// CR or LF: the LFs found so far are then not all the range's line ends.
template <class Found>
bool ForEachCrLfLineFeed(std::string_view text, std::size_t from, std::size_t to, Found&& found) {
  const char* p = text.data();
  if (to > text.size()) to = text.size();
  std::size_t i = from;
  bool crBefore = from > 0 && p[from - 1] == '\r';
#if defined(__SSE2__)
  for (; i + 64 <= to; i += 64) {
    std::uint64_t lfs = ByteMask64(p + i, '\n');
    const std::uint64_t crs = ByteMask64(p + i, '\r');
    // Every LF sits one place after a CR and every CR one before an LF; the
    // block's last CR pairs with the next block's first byte.
    if (lfs != ((crs << 1) | (crBefore ? 1u : 0u))) return false;
    crBefore = (crs >> 63) != 0;
    for (; lfs != 0; lfs &= lfs - 1) found(i + static_cast<std::size_t>(__builtin_ctzll(lfs)));
  }
#endif
  for (; i < to; ++i) {
    const bool isLf = p[i] == '\n';
    if (isLf != crBefore) return false;
    if (isLf) found(i);
    crBefore = p[i] == '\r';
  }
  return to < text.size() ? crBefore == (p[to] == '\n') : !crBefore;
}

/// Calls `found(offset)` for every LF in [from, to) of `text`, in order. In a
/// text whose every line end is CR LF (CountLineBreaks says so) these are its
/// line ends, found with one bit of a mask each and no look at the CRs.
template <class Found>
void ForEachLineFeed(std::string_view text, std::size_t from, std::size_t to, Found&& found) {
  const char* p = text.data();
  if (to > text.size()) to = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  for (; i + 64 <= to; i += 64)
    for (std::uint64_t mask = ByteMask64(p + i, '\n'); mask != 0; mask &= mask - 1)
      found(i + static_cast<std::size_t>(__builtin_ctzll(mask)));
#endif
  for (; i < to; ++i)
    if (p[i] == '\n') found(i);
}

/// The line starts of a text that grows piece by piece (a file read in
/// chunks), found while each piece is fresh in the cache, for as long as every
/// line end is CR LF: then they are the text's line index and no later pass
/// has to find them. A CR at the end of what was scanned waits for the next
/// piece's first byte.
///
///   TCrLfLineStarts starts(size);
///   text.append(chunk); if (!starts.Scan(text)) ...;   // a lone CR or LF
///   if (starts.Finish(text)) index = starts.Take();
class TCrLfLineStarts {
 public:
  /// `expectedSize`: the text's size if known, to size the index once for
  /// lines of 16 characters or more.
  explicit TCrLfLineStarts(std::size_t expectedSize = 0) {
    ReserveLarge(starts_, expectedSize / 16 + 1);
    starts_.push_back(0);
  }

  /// Scans what `text` gained since the last call (the same text, grown at
  /// its end). False from the first line end that is not CR LF on; the starts
  /// are then dropped.
  bool Scan(std::string_view text) {
    if (!crLf_) return false;
    std::size_t to = text.size();
    if (to > scanned_ && text[to - 1] == '\r') --to;
    crLf_ = ForEachCrLfLineFeed(text, scanned_, to,
                                [this](std::size_t lf) { starts_.push_back(static_cast<int>(lf + 1)); });
    scanned_ = to;
    if (!crLf_) starts_ = {};
    return crLf_;
  }
  /// At the end of `text`: whether every line end was CR LF (a CR left
  /// waiting is a lone one).
  bool Finish(std::string_view text) {
    if (crLf_ && scanned_ != text.size()) {
      crLf_ = false;
      starts_ = {};
    }
    return crLf_;
  }
  /// The offset of each line's first character, from 0; a text ending with
  /// CR LF has its empty last line's start at its end.
  std::vector<int> Take() { return std::move(starts_); }

 private:
  std::vector<int> starts_;
  std::size_t scanned_ = 0;
  bool crLf_ = true;
};
