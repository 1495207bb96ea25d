/*
 * Two independent, stateless checks on text: one makes any bytes printable, the other accepts or
 * refuses a number.
 */
#include "wexhost/InputText.h"

#include <charconv>

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // As a signed char, a byte from 128 up would be negative and get escaped; unsigned, UTF-8 text
    // passes unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      out += c;
      continue;
    }
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

std::optional<int> PlainDecimal(std::string_view word, int min, int max) {
  if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Digits alone can still overflow int: "2147483648" makes from_chars report an error and gives
  // none.
  if (error != std::errc() || end != word.data() + word.size() || value < min || value > max) return std::nullopt;
  return value;
}
