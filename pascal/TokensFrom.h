#pragma once
// The tokens of a stretch of a text, as Tokenize (Tokens.h) gives them for
// the whole text, without lexing what comes before: for a command that looks
// inside a few routine bodies of a large unit.

#include <cstddef>
#include <string_view>
#include <vector>

#include "pascal/Position.h"
#include "pascal/Token.h"

namespace pascal {

/// The tokens of `text` that start at `start` or after it and before offset
/// `end`, lexed from `start`, where a token or white space starts, as
/// Tokenize lexes a text that starts there (outside any {$if} block), with
/// comments nesting as in `mode`, the argument of the last {$mode} before
/// `start` (empty for none); a {$mode} further on switches it, as in
/// Tokenize. Raises ReadError as Tokenize does. Tokenize(text) is
/// TokenizeFrom(text, {}, text.size(), "").
std::vector<Token> TokenizeFrom(std::string_view text, const Position& start, std::size_t end, std::string_view mode);

}  // namespace pascal
