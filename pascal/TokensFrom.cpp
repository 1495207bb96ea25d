#include "pascal/TokensFrom.h"

#include <string>

#include "pascal/Lexer.h"

namespace pascal {

std::vector<Token> TokenizeFrom(std::string_view text, const Position& start, std::size_t end, std::string_view mode) {
  std::vector<Token> tokens;
  Lexer lexer(text);
  if (start.offset > 0) lexer.StartAt(start);  // at 0 the lexer has passed a byte order mark
  lexer.SetNestedComments(ModeNestsComments(mode));
  Token token;
  // Text inside an {$if} block may be a branch the compiler skips without
  // tokenizing, so a string there ends at its line's end; only the nesting
  // of the blocks is followed, and {$mode} still switches comment nesting.
  std::size_t depth = 0;
  while (lexer.Next(token) && token.range.begin.offset < end) {
    tokens.push_back(token);
    if (token.kind != TokenKind::Directive) continue;
    const std::string name = DirectiveName(token);
    if (name == "ifdef" || name == "ifndef" || name == "if" || name == "ifopt" || name == "ifc") {
      ++depth;
    } else if ((name == "endif" || name == "ifend" || name == "endc") && depth > 0) {
      --depth;
    } else if (name == "mode" && depth > 0) {
      lexer.SetNestedComments(ModeNestsComments(DirectiveArgument(token)));
    }
    lexer.SetSkipping(depth > 0);
  }
  return tokens;
}

}  // namespace pascal
