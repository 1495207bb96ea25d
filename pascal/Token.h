#pragma once
// One token of Object Pascal source text, as the lexer gives it (Tokens.h
// says what the tokens of a text are), what a directive token says, and the
// characters tokens are made of.

#include <string>
#include <string_view>

#include "pascal/Position.h"

namespace pascal {

enum class TokenKind {
  Identifier,  // also keywords; see Token::Is
  Number,
  String,      // quoted pieces, #codes and ^X control characters, as one token
  Symbol,      // := .. <= >= <> ** >< += -= *= /= (. .) @@ or one character
  Comment,
  Directive,   // {$...} or (*$...*)
};

struct Token {
  TokenKind kind = TokenKind::Symbol;
  Range range;
  std::string_view text;  // the token as written (a view into the read text)
  bool escaped = false;   // an identifier written &name

  /// Case-insensitive comparison with a keyword or symbol; never true for an
  /// escaped identifier, a string, a comment or a directive.
  /// Example: token "Class" Is("class") -> true; token "&class" -> false.
  bool Is(std::string_view word) const;
  /// An identifier's name without its '&'; the text for other kinds.
  std::string_view Name() const { return escaped ? text.substr(1) : text; }
};

/// The name of a directive token in lower case, e.g. "{$IfDef Foo}" -> "ifdef",
/// "{$R+}" -> "r", "{$I-}" -> "i"; empty for other kinds.
std::string DirectiveName(const Token& token);
/// The argument text of a directive token, trimmed, e.g. "{$mode objfpc}" -> "objfpc".
std::string_view DirectiveArgument(const Token& token);

/// ASCII helpers shared by the reader.
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
/// A plain identifier: a letter or '_', then letters, digits and '_'.
inline bool IsIdentifier(std::string_view s) {
  if (s.empty() || !IsLetter(s[0])) return false;
  for (char c : s)
    if (!IsLetter(c) && !IsDigit(c)) return false;
  return true;
}
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace pascal
