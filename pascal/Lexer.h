#pragma once
// The tokenizer as a stream: the reader pulls tokens one at a time so that
// it can switch the lexer into skipping mode inside an inactive {$ifdef}
// branch. (Internal to the library; Tokenize is the public face.)

#include <cstddef>
#include <string_view>

#include "pascal/Token.h"

namespace pascal {

class Lexer {
 public:
  explicit Lexer(std::string_view text);

  /// The next token into `out`; false at the end of the text.
  bool Next(Token& out);
  /// In skipped text a string that runs to its line's end is not an error.
  void SetSkipping(bool skipping) { skipping_ = skipping; }
  /// Whether { } and (* *) comments nest (FPC and ObjFPC modes).
  void SetNestedComments(bool nested) { nested_ = nested; }
  Position Here() const { return {line_, static_cast<int>(pos_ - lineStart_), pos_}; }
  /// Goes on from `p`, where a token of the text starts.
  void StartAt(const Position& p) {
    pos_ = p.offset;
    line_ = p.line;
    lineStart_ = p.offset - static_cast<std::size_t>(p.column);
  }

 private:
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  void Step();
  void StepN(std::size_t n);
  std::size_t LineEndFrom(std::size_t from) const;
  void SkipComment(char open, const Position& start);  // after the opening { or (*
  void LexString();
  bool StringPieceAhead() const;
  bool MacroDefinitionAhead() const;
  void LexNumber();

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0;
  int line_ = 0;
  bool skipping_ = false;
  bool nested_ = true;
};

/// Whether `mode` (a {$mode} argument, any case) lets comments nest.
bool ModeNestsComments(std::string_view mode);

}  // namespace pascal
