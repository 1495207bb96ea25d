#pragma once
// Conditional compilation: the tokens of a text the compiler would read for a
// set of defines, without comments and directives, and what the directives
// say about the unit's mode. The tokens come one at a time, as the reader
// asks for them, so the whole text is never held as tokens at once.
// (Internal to the library; see Reader.h.)

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/Declarations.h"
#include "pascal/ReadError.h"
#include "pascal/ReadOptions.h"
#include "pascal/Tokens.h"

namespace pascal {

/// A token as the reader keeps it: its text and its byte range (a macro's
/// tokens carry the range of the macro's use). Lines and columns are found
/// from the offsets only for what goes into the model.
struct ActiveToken {
  std::string_view text;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  TokenKind kind = TokenKind::Symbol;
  bool escaped = false;
  bool reserved = false;  // a reserved word (set by the parser as it takes the token)
  /// A token of an include file (index into `includes`) carries the range of
  /// the outermost {$i} directive in `begin`/`end`, and its own offsets in
  /// that file here; -1 for a token of the text read.
  std::int32_t file = -1;
  std::uint32_t fileBegin = 0;
  std::uint32_t fileEnd = 0;

  static ActiveToken From(const Token& t);
  /// As Token::Is; inline, as the reader asks it for many words per token.
  bool Is(std::string_view word) const {
    return text.size() == word.size() && !escaped && (kind == TokenKind::Identifier || kind == TokenKind::Symbol) &&
           SameName(text, word);
  }
  std::string_view Name() const { return escaped ? text.substr(1) : text; }
};

class ActiveTokens {
 public:
  /// Raises ReadError for a text of 4 GiB or more.
  ActiveTokens(std::string_view text, const ReadOptions& options);
  /// The tokens from `start` on (where a token starts), with the state that
  /// `before`, every directive of the text before it (as `directives` of an
  /// earlier read found them), leaves: each is taken again in order.
  ActiveTokens(std::string_view text, const ReadOptions& options, const Position& start,
               std::span<const Range> before);
  ~ActiveTokens();
  ActiveTokens(const ActiveTokens&) = delete;
  ActiveTokens& operator=(const ActiveTokens&) = delete;

  /// The next token of the read branches; false at the end of the text or
  /// where reading had to stop (see `pending`). Raises ReadError for an
  /// {$else}/{$endif} without its {$if}.
  bool Next(ActiveToken& out);

  /// An {$if} still open where the tokens handed out so far end that was
  /// read before `end` (the unit's final `end`, when there is one): the
  /// compiler checks that every {$if} read before it is closed.
  std::optional<ReadError> OpenConditionalBefore(const std::optional<Range>& end) const;
  /// The error a read reports for the parser's `e`: the lexer's own when the
  /// tokens ended (see `pending`) at or before it, which comes first.
  const ReadError& ErrorFor(const ReadError& e) const {
    return pending && e.where.offset >= pending->where.offset ? *pending : e;
  }
  /// The unit's mode as its directives set it, and the include files they
  /// brought in, into `unit`.
  void GiveModeTo(Unit& unit) const {
    unit.mode = mode;
    unit.modeName = modeName;
    unit.modeDirective = modeDirective;
    unit.modeSwitches = modeSwitches;
    unit.includes = includes;
  }
  /// The position of `offset` in include file `file` (see ActiveToken::file).
  Position IncludePosition(std::int32_t file, std::uint32_t offset) const;

  Mode mode = Mode::Default;
  std::string modeName;
  std::optional<Range> modeDirective;
  std::vector<ModeSwitch> modeSwitches;
  /// Where reading had to stop (an unterminated comment or string): an
  /// error only when the unit does not end (with `end.`) before it.
  std::optional<ReadError> pending;
  Position stop;  // where the tokens end, once Next has returned false
  /// Every directive of the text passed so far, in order, also those of
  /// skipped branches (not those of a macro's text).
  std::vector<Range> directives;
  /// Whether a macro was defined ({$define NAME := text}): its uses stand
  /// anywhere, so no place after it reads as the text alone says.
  bool definedMacros = false;
  /// The include files followed (ReadOptions::findInclude), in the order met.
  std::vector<IncludedFile> includes;
  /// Whether an include directive was met with a finder set: a read from a
  /// place after it cannot take the directives before it again alone.
  bool metIncludes = false;

 private:
  struct State;
  void Directive(const Token& token);
  /// An {$if}, {$elseif}, {$else} or {$endif} form, followed; false for any other directive.
  bool Conditional(const Token& token, const std::string& name, std::string_view argument);
  /// {$i NAME} / {$include NAME}: the file's tokens come next.
  void Include(const Token& token, std::string_view argument);
  /// What any other directive of a branch read sets: defines, macros, the mode, switches.
  void Setting(const Token& token, const std::string& name, std::string_view argument);
  std::unique_ptr<State> state_;
};

/// The value of a {$if} expression for `defines`; false for what it cannot
/// evaluate. `numbers` gives the values of macros defined as one number
/// ({$define V := 3}). Example: ("defined(unix) and (FPC_FULLVERSION >= 30000)") -> true.
bool EvaluateCondition(std::string_view expression, const std::set<std::string>& defines, bool allFeatures,
                       const std::map<std::string, std::int64_t>& numbers = {});

}  // namespace pascal
