#pragma once
// A fixed set of lower-case words, for asking whether a token is one of them
// (internal to the library). A table of the words' lengths by first letter
// turns most tokens away without comparing any text, and a word that passes
// is compared only with the words of its first letter: the parser asks this
// of nearly every token it looks at (is it reserved, a directive, ...).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pascal/Preprocessor.h"

namespace pascal {

template <std::size_t N>
class WordSet {
 public:
  /// Every word starts with a lower-case letter and is shorter than 32 bytes.
  constexpr explicit WordSet(const std::string_view (&words)[N]) {
    // The words in order of their first letter, each letter's a run.
    std::size_t next[27] = {};
    for (std::string_view w : words) {
      ++next[w[0] - 'a' + 1];
      lengths_[w[0] - 'a'] |= std::uint32_t{1} << w.size();
    }
    for (int c = 0; c < 26; ++c) next[c + 1] += next[c];
    for (int c = 0; c <= 26; ++c) first_[c] = next[c];
    for (std::string_view w : words) words_[next[w[0] - 'a']++] = w;
  }

  /// Whether `text` is one of the words, in any case.
  bool Has(std::string_view text) const {
    if (text.empty() || text.size() >= 32) return false;
    const unsigned c = static_cast<unsigned char>(text[0]) | 0x20u;
    if (c < 'a' || c > 'z' || (lengths_[c - 'a'] & (std::uint32_t{1} << text.size())) == 0) return false;
    for (std::size_t k = first_[c - 'a']; k < first_[c - 'a' + 1]; ++k)
      if (SameName(text, words_[k])) return true;
    return false;
  }

  /// As ActiveToken::Is for each word: false for an escaped identifier, a
  /// string, a comment or a directive.
  bool Has(const ActiveToken& t) const {
    if (t.escaped || (t.kind != TokenKind::Identifier && t.kind != TokenKind::Symbol)) return false;
    return Has(t.text);
  }

 private:
  std::string_view words_[N] = {};
  std::size_t first_[27] = {};  // the run of letter c is [first_[c], first_[c + 1])
  std::uint32_t lengths_[26] = {};
};

}  // namespace pascal
