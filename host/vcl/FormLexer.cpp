/*
 * Cuts form text into tokens on demand. Peek scans a token into next_ and holds it, and Next hands
 * that one out, which gives the caller one token of lookahead. Scan skips white space and chooses
 * the scanner by the first character. pos_ and line_ move together, and ScanString sets both back
 * when its search for a '+' finds none.
 */
#include "vcl/FormLexer.h"

#include <limits>

#include "vcl/Format.h"
#include "vcl/SysUtils.h"

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// The dot belongs to an identifier, so a dotted name arrives as one token.
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '.'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormErrorText(std::string_view form, int line, std::string_view what) {
  return Format("Error reading %s, line %s: %s", {std::string(form), std::to_string(line), std::string(what)});
}

void TFormLexer::Fail(int line, std::string_view what) const { throw EReadError(FormErrorText(form_, line, what)); }

// The reference is to next_, so its contents hold only until the following Next; copy what is
// needed longer.
const TFormToken& TFormLexer::Peek() {
  if (!peeked_) {
    next_ = Scan();
    peeked_ = true;
  }
  return next_;
}

TFormToken TFormLexer::Next() {
  Peek();
  peeked_ = false;
  return std::move(next_);
}

void TFormLexer::SkipSpace() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      ++line_;
    } else if (c == '\r') {
      // CR LF counts once; a lone CR ends a line too.
      if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n') ++line_;
    } else if (c == '#' && hashComments_ &&
               (pos_ + 1 >= text_.size() || !(IsDigit(text_[pos_ + 1]) || text_[pos_ + 1] == '$'))) {
      while (pos_ + 1 < text_.size() && text_[pos_ + 1] != '\r' && text_[pos_ + 1] != '\n') ++pos_;
    } else if (static_cast<unsigned char>(c) > 32) {
      return;
    }
    // A comment is skipped up to the character before its line end, and this step passes that
    // character; the line end is then counted by the next round.
    ++pos_;
  }
}

bool TFormLexer::AtStringPiece() const { return pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#'); }

TFormToken TFormLexer::Scan() {
  SkipSpace();
  TFormToken t;
  t.Line = line_;
  // A new token has the kind End, so running out of text needs no further setting, and asking
  // again gives End again.
  if (pos_ >= text_.size()) return t;
  const char c = text_[pos_];
  if (IsIdentStart(c)) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
    t.Kind = TFormTokenKind::Ident;
    t.Text = std::string(text_.substr(start, pos_ - start));
  } else if (c == '\'' || c == '#') {
    ScanString(t);
  } else if (c == '{') {
    ScanBinary(t);
  } else if (IsDigit(c) || c == '-' || c == '+' || c == '$') {
    ScanInteger(t);
  } else if (c == '=' || c == ':' || c == '[' || c == ']' || c == '(' || c == ')' || c == ',') {
    t.Kind = TFormTokenKind::Symbol;
    t.Symbol = c;
    ++pos_;
  } else {
    Fail(line_, Format("Unexpected character '%s'", {c >= 32 && c < 127 ? std::string(1, c) : "#" + std::to_string(static_cast<unsigned char>(c))}));
  }
  return t;
}

// 'quoted'#13#10'more' + (line end) 'continued'
void TFormLexer::ScanString(TFormToken& t) {
  t.Kind = TFormTokenKind::String;
  for (;;) {
    while (AtStringPiece()) {
      if (text_[pos_] == '\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n') Fail(line_, "Unterminated string");
          const char ch = text_[pos_++];
          if (ch != '\'') {
            t.Text += ch;
          } else if (pos_ < text_.size() && text_[pos_] == '\'') {
            t.Text += '\'';
            ++pos_;
          } else {
            break;
          }
        }
      } else {  // '#'
        ++pos_;
        long value = 0;
        bool any = false;
        if (pos_ < text_.size() && text_[pos_] == '$') {
          ++pos_;
          // Stopping once the value passes 255 keeps a long run of digits from overflowing: #3000
          // goes 3, 30, 300, stops there and is refused below.
          while (pos_ < text_.size() && HexValue(text_[pos_]) >= 0 && value <= 255) {
            value = value * 16 + HexValue(text_[pos_++]);
            any = true;
          }
        } else {
          while (pos_ < text_.size() && IsDigit(text_[pos_]) && value <= 255) {
            value = value * 10 + (text_[pos_++] - '0');
            any = true;
          }
        }
        if (!any || value > 255) Fail(line_, "Invalid character code after '#'");
        t.Text += static_cast<char>(value);
      }
    }
    // A '+' joins the next piece, also across a line end.
    const std::size_t savePos = pos_;
    const int saveLine = line_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '+') {
      ++pos_;
      SkipSpace();
      if (!AtStringPiece()) Fail(line_, "String expected after '+'");
      continue;
    }
    // Without a '+' the string ended before the white space, so position and line go back
    // together; otherwise the skipped line ends would be counted twice.
    pos_ = savePos;
    line_ = saveLine;
    return;
  }
}

// {0A1B ...}: hex digits in pairs, white space between them allowed.
void TFormLexer::ScanBinary(TFormToken& t) {
  t.Kind = TFormTokenKind::Binary;
  ++pos_;  // '{'
  int high = -1;
  for (;;) {
    SkipSpace();
    if (pos_ >= text_.size()) Fail(line_, "Unterminated binary data: '}' expected");
    const char c = text_[pos_++];
    if (c == '}') break;
    const int v = HexValue(c);
    if (v < 0) Fail(line_, "Invalid binary data: hex digit expected");
    if (high < 0) {
      high = v;
    } else {
      t.Text += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  if (high >= 0) Fail(line_, "Invalid binary data: odd number of hex digits");
}

void TFormLexer::ScanInteger(TFormToken& t) {
  t.Kind = TFormTokenKind::Integer;
  bool negative = false;
  if (text_[pos_] == '-' || text_[pos_] == '+') negative = text_[pos_++] == '-';
  // A negative number may reach one further than a positive one: 9223372036854775808 is accepted
  // after '-' only.
  const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
  unsigned long long value = 0;
  bool any = false;
  const bool hex = pos_ < text_.size() && text_[pos_] == '$';
  if (hex) ++pos_;
  const unsigned base = hex ? 16 : 10;
  while (pos_ < text_.size()) {
    const int d = hex ? HexValue(text_[pos_]) : (IsDigit(text_[pos_]) ? text_[pos_] - '0' : -1);
    if (d < 0) break;
    // Tests before multiplying, so value never passes limit. With limit 9223372036854775807 and
    // value 922337203685477580, a last digit 7 gives the bound 922337203685477580 and passes,
    // while 8 gives 922337203685477579 and fails.
    if (value > (limit - static_cast<unsigned>(d)) / base) Fail(line_, "Integer out of range");
    value = value * base + static_cast<unsigned>(d);
    any = true;
    ++pos_;
  }
  if (!any) Fail(line_, "Invalid number");
  // Refuses input such as 12ab or 1.5 as a whole instead of splitting it into two tokens.
  if (pos_ < text_.size() && IsIdentChar(text_[pos_])) Fail(line_, "Invalid number");
  // Negating in unsigned arithmetic avoids signed overflow for the lowest value:
  // 9223372036854775808 stays the same bit pattern and converts to the minimum of long long.
  t.Integer = negative ? static_cast<long long>(0ULL - value) : static_cast<long long>(value);
}
