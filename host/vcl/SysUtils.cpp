/*
 * Maps the 1-based int positions that callers pass to the 0-based offsets of the standard string
 * types. Out-of-range arguments are clamped or turned away first, because substr, erase and insert
 * throw on an offset past the end.
 */
#include "vcl/SysUtils.h"

#include <algorithm>

std::string Trim(std::string_view s) {
  // The kept text is the half-open range [b, e). The unsigned casts keep bytes of 128 and up,
  // which a signed char would make negative and so trim.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return std::string(s.substr(b, e - b));
}

std::string Copy(std::string_view s, int index, int count) {
  if (index < 1) index = 1;
  const auto len = static_cast<long long>(s.size());
  if (index > len || count <= 0) return {};
  // For "abcdef" with index 3 and count 100, avail is 6 - 2 = 4, so four characters are copied.
  const long long avail = len - (index - 1);
  return std::string(s.substr(static_cast<size_t>(index - 1),
                              static_cast<size_t>(std::min<long long>(count, avail))));
}

void Delete(std::string& s, int index, int count) {
  const auto len = static_cast<long long>(s.size());
  if (index < 1 || index > len || count <= 0) return;
  const long long avail = len - (index - 1);
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(std::min<long long>(count, avail)));
}

void Insert(std::string_view text, std::string& s, int index) {
  if (index < 1) index = 1;
  const auto at = std::min<size_t>(static_cast<size_t>(index - 1), s.size());
  s.insert(at, text);
}

int Pos(std::string_view find, std::string_view in) {
  if (find.empty() || in.empty()) return 0;
  const auto at = in.find(find);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string ExtractFileName(std::string_view path) {
  const auto at = path.find_last_of("\\/:");
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string RemoveFileExt(std::string_view name) {
  // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty text.
  const auto at = name.rfind('.');
  return std::string(at == std::string_view::npos ? name : name.substr(0, at));
}
