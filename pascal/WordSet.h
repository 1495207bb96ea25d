#pragma once
// A fixed set of lower-case words, for asking whether a token is one of them
// (internal to the library). A table of the words' lengths by first letter
// turns most tokens away without comparing any text: the parser asks this
// of nearly every token it looks at (is it a directive, a specifier, ...).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pascal/Preprocessor.h"

namespace pascal {

class WordSet {
 public:
  /// Every word starts with a lower-case letter and is shorter than 32 bytes.
  template <std::size_t N>
  constexpr explicit WordSet(const std::string_view (&words)[N]) : words_(words), count_(N) {
    for (std::string_view w : words) lengths_[w[0] - 'a'] |= std::uint32_t{1} << w.size();
  }

  /// As ActiveToken::Is for each word: false for an escaped identifier, a
  /// string, a comment or a directive.
  bool Has(const ActiveToken& t) const {
    const std::string_view text = t.text;
    if (text.empty() || text.size() >= 32 || t.escaped) return false;
    const unsigned c = static_cast<unsigned char>(text[0]) | 0x20u;
    if (c < 'a' || c > 'z' || (lengths_[c - 'a'] & (std::uint32_t{1} << text.size())) == 0) return false;
    if (t.kind != TokenKind::Identifier && t.kind != TokenKind::Symbol) return false;
    for (std::size_t k = 0; k < count_; ++k)
      if (SameName(text, words_[k])) return true;
    return false;
  }

 private:
  const std::string_view* words_;
  std::size_t count_;
  std::uint32_t lengths_[26] = {};
};

}  // namespace pascal
