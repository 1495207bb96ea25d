/*
 * Compares tokens with keywords and takes directive tokens apart. DirectiveBody strips the braces;
 * DirectiveName then takes the leading run of letters and digits, and DirectiveArgument drops that
 * same run and trims what is left.
 */
#include "pascal/Token.h"

#include "pascal/Declarations.h"

namespace pascal {

bool Token::Is(std::string_view word) const {
  if (escaped || (kind != TokenKind::Identifier && kind != TokenKind::Symbol)) return false;
  return SameName(text, word);
}

namespace {

// The text between the directive's opening "{$" / "(*$" and its closing.
std::string_view DirectiveBody(const Token& token) {
  if (token.kind != TokenKind::Directive) return {};
  std::string_view t = token.text;
  if (t.starts_with("{$")) {
    t.remove_prefix(2);
    if (t.ends_with("}")) t.remove_suffix(1);
  } else {
    t.remove_prefix(3);
    if (t.ends_with("*)")) t.remove_suffix(2);
  }
  return t;
}

}  // namespace

std::string DirectiveName(const Token& token) {
  const std::string_view body = DirectiveBody(token);
  std::string name;
  for (char c : body) {
    if (!IsLetter(c) && !IsDigit(c)) break;
    name += Lower(c);
  }
  return name;
}

std::string_view DirectiveArgument(const Token& token) {
  std::string_view body = DirectiveBody(token);
  std::size_t i = 0;
  while (i < body.size() && (IsLetter(body[i]) || IsDigit(body[i]))) ++i;
  // For `{$mode objfpc}` the body is `mode objfpc` and i is 4, so trimming leaves `objfpc`. The
  // result is a view into the token's text and must not outlive it.
  body.remove_prefix(i);
  while (!body.empty() && static_cast<unsigned char>(body.front()) <= ' ') body.remove_prefix(1);
  while (!body.empty() && static_cast<unsigned char>(body.back()) <= ' ') body.remove_suffix(1);
  return body;
}

}  // namespace pascal
