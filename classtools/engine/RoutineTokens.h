#pragma once
// The code tokens of a routine, as the tokens of the whole text have them,
// lexed from the routine's start: for the commands that look inside a few
// bodies of a large unit.
//
//   TModeDirectives modes(source.Text());       // one per command
//   for (const pascal::Token& t : RoutineCodeTokens(source, modes, body->range)) ...

#include <span>
#include <string_view>
#include <vector>

#include "classtools/engine/UnitSource.h"

namespace classtools {

/// Where a {$mode} directive may stand in the text: every "{$mode" and
/// "(*$mode" (any case, then no letter or digit), found by a plain scan as
/// far as asked for, in comments and strings too.
class TModeDirectives {
 public:
  explicit TModeDirectives(std::string_view text) : text_(text) {}

  /// The offsets of those that start before `offset`, in text order.
  std::span<const std::size_t> Before(std::size_t offset);

 private:
  bool IsMode(std::size_t at) const;

  std::string_view text_;
  std::size_t scanned_ = 0;
  std::vector<std::size_t> found_;
};

/// The code tokens (no comments, no directives) that start inside `range`, a
/// routine's, as TUnitSource::CodeTokensIn gives them. They are lexed from
/// the routine's start, which the reader read as a token, when the comments'
/// nesting there is known: no {$mode} before it, or only the one that set
/// the unit's mode. Otherwise, or when the routine's text alone does not
/// lex, they come from the whole text's tokens.
std::vector<pascal::Token> RoutineCodeTokens(const TUnitSource& source, TModeDirectives& modes,
                                             const pascal::Range& range);

}  // namespace classtools
