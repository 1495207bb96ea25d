#pragma once
// How far two texts agree from their starts and from their ends: an edit
// that rewrites a whole text to change a few lines is reduced to the bytes it
// changes. Both compare blocks with memcmp first, then the last bytes.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace text {

/// Length of the common prefix of `a` and `b`.
inline std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  constexpr std::size_t kBlock = 4096;
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

/// Length of the common suffix of `a` and `b`, at most `limit`.
inline std::size_t CommonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t n = std::min({a.size(), b.size(), limit});
  constexpr std::size_t kBlock = 4096;
  std::size_t i = 0;
  while (i + kBlock <= n &&
         std::memcmp(a.data() + a.size() - i - kBlock, b.data() + b.size() - i - kBlock, kBlock) == 0)
    i += kBlock;
  while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i]) ++i;
  return i;
}

}  // namespace text
