/*
 * Scans Object Pascal text in one pass and collects conditional regions and include names. Run
 * looks at the character under the cursor and hands strings, line comments and block comments to
 * their own routines; a block comment that starts with a dollar sign also goes to Directive. Each
 * advance of the cursor goes through Step, which keeps the line number in agreement with it. A
 * scanner is good for one Run, since the results are moved out.
 */
#include "lsp/SourceDirectives.h"

#include <cctype>

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class TScanner {
 public:
  explicit TScanner(std::string_view text) : text_(text) {}

  TSourceDirectives Run() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\'') SkipString();
      else if (c == '/' && Next() == '/') SkipTo("\n", false);
      else if (c == '{') Comment(at_ + 1, "}");
      else if (c == '(' && Next() == '*') Comment(at_ + 2, "*)");
      else Step();
    }
    return std::move(found_);
  }

 private:
  char Next() const { return at_ + 1 < text_.size() ? text_[at_ + 1] : '\0'; }

  // One byte; a line ends at LF, at CR LF and at a lone CR.
  void Step() {
    const char c = text_[at_++];
    if (c == '\n' || (c == '\r' && (at_ >= text_.size() || text_[at_] != '\n'))) ++line_;
  }

  // A doubled quote needs no case of its own: 'it''s' is passed over as two adjacent strings. An
  // unclosed literal stops at the line end, so later directives are still found.
  void SkipString() {
    Step();
    while (at_ < text_.size() && text_[at_] != '\'' && text_[at_] != '\n' && text_[at_] != '\r') Step();
    if (at_ < text_.size() && text_[at_] == '\'') Step();
  }

  // Steps up to `end` (past it when `past`), or to the end of the text.
  void SkipTo(std::string_view end, bool past) {
    const std::size_t found = text_.find(end, at_);
    const std::size_t stop = found == std::string_view::npos ? text_.size() : found + (past ? end.size() : 0);
    while (at_ < stop) Step();
  }

  void Comment(std::size_t bodyStart, std::string_view end) {
    // Taken before the cursor moves, so a directive spread over several lines is recorded at the
    // line where it opens.
    const int line = line_;
    const std::size_t close = text_.find(end, bodyStart);
    const std::size_t bodyEnd = close == std::string_view::npos ? text_.size() : close;
    if (bodyStart < text_.size() && text_[bodyStart] == '$') Directive(text_.substr(bodyStart + 1, bodyEnd - bodyStart - 1), line);
    SkipTo(end, true);
  }

  void Directive(std::string_view body, int line) {
    std::size_t n = 0;
    while (n < body.size() && IsNameChar(body[n])) ++n;
    const std::string name = Lower(body.substr(0, n));
    std::string_view argument = body.substr(n);
    if (name == "if" || name == "ifdef" || name == "ifndef" || name == "ifopt") {
      open_.push_back(line);
    } else if (name == "endif" || name == "ifend") {
      if (open_.empty()) return;
      found_.Regions.push_back({open_.back(), line});
      open_.pop_back();
    } else if (name == "i" || name == "include") {
      const std::size_t first = argument.find_first_not_of(" \t\r\n");
      if (first == std::string_view::npos || argument[first] == '+' || argument[first] == '-') return;
      argument = argument.substr(first);
      if (argument.front() == '\'') {
        // Takes what lies between the quotes, blanks included: for 'a b.inc' the closing quote is
        // at index 8, so 7 characters are kept. Without a closing quote the rest of the body is
        // taken.
        argument = argument.substr(1, argument.find('\'', 1) == std::string_view::npos ? std::string_view::npos
                                                                                         : argument.find('\'', 1) - 1);
      } else {
        argument = argument.substr(0, argument.find_last_not_of(" \t\r\n") + 1);
      }
      if (!argument.empty()) found_.Includes.emplace_back(argument);
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 0;
  std::vector<int> open_;
  TSourceDirectives found_;
};

}  // namespace

TSourceDirectives ScanSourceDirectives(std::string_view text) { return TScanner(text).Run(); }
