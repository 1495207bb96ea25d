/*
 * Lexes a whole text as one stretch from its start.
 */
#include "pascal/Tokens.h"

#include "pascal/TokensFrom.h"

namespace pascal {

std::vector<Token> Tokenize(std::string_view text) { return TokenizeFrom(text, {}, text.size(), ""); }

}  // namespace pascal
