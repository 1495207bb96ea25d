#pragma once
// Tokens of the stored-form text format (internal to the library; the
// string-table reader uses it too). Every read is bounds-checked against the
// input; an error raises EReadError "Error reading <form>, line <n>: <what>".

#include <string>
#include <string_view>

enum class TFormTokenKind { End, Ident, Integer, String, Binary, Symbol };

struct TFormToken {
  TFormTokenKind Kind = TFormTokenKind::End;
  std::string Text;     // Ident: the name; String: the joined value; Binary: the bytes
  long long Integer = 0;
  char Symbol = 0;      // one of = : [ ] ( ) ,
  int Line = 0;         // where the token starts, from 1
};

class TFormLexer {
 public:
  /// With `hashComments`, a '#' not followed by a digit or '$' starts a
  /// comment that runs to the end of the line (string tables use this).
  TFormLexer(std::string_view text, std::string_view formName, bool hashComments = false)
      : text_(text), form_(formName), hashComments_(hashComments) {}

  /// The next token (End at the end of the input) without consuming it.
  const TFormToken& Peek();
  TFormToken Next();
  /// The line the lexer has reached.
  int Line() const { return line_; }

  [[noreturn]] void Fail(int line, std::string_view what) const;

 private:
  void SkipSpace();
  TFormToken Scan();
  void ScanString(TFormToken& t);
  void ScanBinary(TFormToken& t);
  void ScanInteger(TFormToken& t);
  bool AtStringPiece() const;

  std::string_view text_;
  std::string form_;
  bool hashComments_ = false;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool peeked_ = false;
  TFormToken next_;
};

/// The text of an error about `form` at `line`.
std::string FormErrorText(std::string_view form, int line, std::string_view what);
