#include "pascal/Lexer.h"

#include <cstring>
#include <string>

#include "pascal/ReadError.h"

namespace pascal {

namespace {

// Letters, digits and '_' by table: identifiers are most of a unit's bytes.
struct TWordChars {
  bool Is[256] = {};
  constexpr TWordChars() {
    for (int c = 0; c < 256; ++c)
      Is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
  }
};
constexpr TWordChars kWordChars;

bool IsWordChar(char c) { return kWordChars.Is[static_cast<unsigned char>(c)]; }

// A control character ^X: X is a letter or one of @ [ \ ] ^ _.
bool IsControlLetter(char c) {
  return IsLetter(c) || c == '@' || c == '[' || c == '\\' || c == ']' || c == '^';
}

}  // namespace

bool ModeNestsComments(std::string_view mode) {
  std::string m;
  for (char c : mode) m += Lower(c);
  return !(m == "delphi" || m == "delphiunicode" || m == "tp" || m == "macpas" || m == "iso" ||
           m == "extendedpascal");
}

Lexer::Lexer(std::string_view text) : text_(text) {
  // A UTF-8 byte order mark is skipped (columns still count its bytes).
  if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

void Lexer::Step() {
  const char c = text_[pos_++];
  if (c == '\n' || (c == '\r' && At(pos_) != '\n')) {
    ++line_;
    lineStart_ = pos_;
  }
}

// The offset of the first CR or LF at or after `from` (the text's size when
// none). memchr looks for each in windows of a few hundred bytes, so a text
// without LFs is not searched to its end for every comment.
std::size_t Lexer::LineEndFrom(std::size_t from) const {
  constexpr std::size_t kWindow = 256;
  const char* const data = text_.data();
  const std::size_t size = text_.size();
  while (from < size) {
    const std::size_t stop = size - from < kWindow ? size : from + kWindow;
    const void* lf = std::memchr(data + from, '\n', stop - from);
    const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : stop;
    if (const void* cr = std::memchr(data + from, '\r', end - from))
      return static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    if (lf) return end;
    from = stop;
  }
  return size;
}

void Lexer::StepN(std::size_t n) {
  for (std::size_t i = 0; i < n && pos_ < text_.size(); ++i) Step();
}

// Skips to the end of a comment or directive whose opening `{` or `(*` has
// been consumed; nested openings count only in nesting modes and only in
// comments (a directive ends at its first closing).
void Lexer::SkipComment(char open, const Position& start) {
  const bool directive = At(pos_) == '$';
  // A macro's text ({$define NAME := ...}) may hold directives and braces of
  // its own: the definition ends at the closing that matches its opening.
  const bool macro = directive && open == '{' && MacroDefinitionAhead();
  int depth = 1;
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (open == '{') {
      if (c == '}') {
        Step();
        if (--depth == 0) return;
        continue;
      }
      if (c == '{' && ((nested_ && !directive) || macro)) ++depth;
    } else {
      if (c == '*' && At(pos_ + 1) == ')') {
        StepN(2);
        if (--depth == 0) return;
        continue;
      }
      if (c == '(' && At(pos_ + 1) == '*' && nested_ && !directive) {
        StepN(2);
        ++depth;
        continue;
      }
    }
    Step();
  }
  throw ReadError(start, directive ? "unterminated compiler directive" : "unterminated comment");
}

// True when `$define NAME :=` starts at pos_ (any case, blanks between).
bool Lexer::MacroDefinitionAhead() const {
  std::size_t i = pos_ + 1;
  for (char c : std::string_view("define")) {
    if (Lower(At(i)) != c) return false;
    ++i;
  }
  if (static_cast<unsigned char>(At(i)) > ' ' || i >= text_.size()) return false;
  while (i < text_.size() && static_cast<unsigned char>(At(i)) <= ' ') ++i;
  if (!IsLetter(At(i))) return false;
  while (IsWordChar(At(i))) ++i;
  while (i < text_.size() && static_cast<unsigned char>(At(i)) <= ' ') ++i;
  return At(i) == ':' && At(i + 1) == '=';
}

// True when a quoted piece or a #code starts at pos_.
bool Lexer::StringPieceAhead() const {
  const char c = At(pos_);
  if (c == '\'') return true;
  if (c == '#') return IsDigit(At(pos_ + 1)) || (At(pos_ + 1) == '$' && IsHexDigit(At(pos_ + 2)));
  return false;
}

// Strings, numbers and identifiers hold no line end, so their scanners
// move by plain increments; only white space and comments go through Step.
void Lexer::LexString() {
  const Position start = Here();
  bool any = false;
  for (;;) {
    const char c = At(pos_);
    if (pos_ >= text_.size()) break;
    if (c == '\'') {
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size() || At(pos_) == '\n' || At(pos_) == '\r') {
          if (skipping_) return;
          throw ReadError(start, "unterminated string");
        }
        if (At(pos_) == '\'') {
          ++pos_;
          if (At(pos_) == '\'') {
            ++pos_;
            continue;
          }
          break;
        }
        ++pos_;
      }
    } else if (c == '#' && StringPieceAhead()) {
      ++pos_;
      if (At(pos_) == '$') {
        ++pos_;
        while (IsHexDigit(At(pos_))) ++pos_;
      } else {
        while (IsDigit(At(pos_))) ++pos_;
      }
    } else if (c == '^' && IsControlLetter(At(pos_ + 1)) && pos_ + 1 < text_.size()) {
      // Part of the string only next to a quoted or # piece.
      if (!any) {
        const std::size_t save = pos_;
        pos_ += 2;
        const bool piece = StringPieceAhead();
        pos_ = save;
        if (!piece) break;
      }
      StepN(2);
    } else {
      break;
    }
    any = true;
  }
}

void Lexer::LexNumber() {
  const char c = At(pos_);
  if (c == '$') {
    ++pos_;
    while (IsHexDigit(At(pos_))) ++pos_;
    return;
  }
  if (c == '%') {
    ++pos_;
    while (At(pos_) == '0' || At(pos_) == '1') ++pos_;
    return;
  }
  if (c == '&') {
    ++pos_;
    while (At(pos_) >= '0' && At(pos_) <= '7') ++pos_;
    return;
  }
  while (IsDigit(At(pos_))) ++pos_;
  if (At(pos_) == '.' && IsDigit(At(pos_ + 1))) {
    ++pos_;
    while (IsDigit(At(pos_))) ++pos_;
  }
  if (Lower(At(pos_)) == 'e') {
    std::size_t digit = pos_ + 1;
    if (At(digit) == '+' || At(digit) == '-') ++digit;
    if (IsDigit(At(digit))) {
      StepN(digit - pos_);
      while (IsDigit(At(pos_))) ++pos_;
    }
  }
}

bool Lexer::Next(Token& out) {
  while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') {
    if (text_[pos_] == '\n' || text_[pos_] == '\r') {
      Step();
    } else {
      ++pos_;
    }
  }
  if (pos_ >= text_.size()) return false;
  const Position start = Here();
  const char c = text_[pos_];
  const char d = At(pos_ + 1);
  TokenKind kind = TokenKind::Symbol;
  bool escaped = false;
  if (c == '{') {
    kind = d == '$' ? TokenKind::Directive : TokenKind::Comment;
    Step();
    SkipComment('{', start);
  } else if (c == '(' && d == '*') {
    kind = At(pos_ + 2) == '$' ? TokenKind::Directive : TokenKind::Comment;
    StepN(2);
    SkipComment('(', start);
  } else if (c == '/' && d == '/') {
    kind = TokenKind::Comment;
    pos_ = LineEndFrom(pos_ + 2);
  } else if (IsLetter(c)) {
    kind = TokenKind::Identifier;
    const std::size_t size = text_.size();
    const char* const data = text_.data();
    std::size_t at = pos_ + 1;
    while (at < size && IsWordChar(data[at])) ++at;
    pos_ = at;
  } else if (c == '&' && IsLetter(d)) {
    kind = TokenKind::Identifier;
    escaped = true;
    ++pos_;
    while (IsWordChar(At(pos_))) ++pos_;
  } else if (IsDigit(c) || (c == '$' && IsHexDigit(d)) || (c == '%' && (d == '0' || d == '1')) ||
             (c == '&' && d >= '0' && d <= '7')) {
    kind = TokenKind::Number;
    LexNumber();
  } else if (StringPieceAhead()) {
    kind = TokenKind::String;
    LexString();
  } else if (c == '^' && IsControlLetter(d)) {
    LexString();
    if (pos_ != start.offset) {
      kind = TokenKind::String;
    } else {
      Step();
    }
  } else {
    static constexpr std::string_view kPairs[] = {":=", "..", "<=", ">=", "<>", "**", "><", "+=", "-=", "*=", "/="};
    std::size_t length = 1;
    for (std::string_view pair : kPairs)
      if (c == pair[0] && d == pair[1]) length = 2;
    pos_ += length;  // a symbol holds no line end (white space was skipped)
  }
  out.kind = kind;
  out.range = {start, Here()};
  out.text = text_.substr(start.offset, pos_ - start.offset);
  out.escaped = escaped;
  if (kind == TokenKind::Directive && !skipping_ && DirectiveName(out) == "mode")
    nested_ = ModeNestsComments(DirectiveArgument(out));
  return true;
}

}  // namespace pascal
