/*
 * Lexes a single routine's range instead of the whole text when the mode in force at its start is
 * certain, and otherwise filters the tokens of the whole text. The certainty comes from a
 * resumable scan for mode directives, whose findings are checked against the directive that the
 * unit's model holds.
 */
#include "classtools/engine/RoutineTokens.h"

#include <algorithm>
#include <optional>

#include "pascal/ReadError.h"
#include "pascal/TokensFrom.h"

namespace classtools {

std::span<const std::size_t> TModeDirectives::Before(std::size_t offset) {
  // Resumes where the last call stopped, so ascending offsets scan the text once; a smaller offset
  // is answered from what was already found.
  for (; scanned_ < offset && scanned_ < text_.size();) {
    const std::size_t at = text_.find('$', scanned_);
    if (at == std::string_view::npos) {
      scanned_ = text_.size();
      break;
    }
    scanned_ = at + 1;
    std::size_t open = std::string_view::npos;
    if (at >= 1 && text_[at - 1] == '{') open = at - 1;
    else if (at >= 2 && text_[at - 2] == '(' && text_[at - 1] == '*') open = at - 2;
    if (open != std::string_view::npos && IsMode(at + 1)) found_.push_back(open);
  }
  // The last find may lie at or past `offset`, so it is cut off here. The span points into
  // `found_`, and a later call that adds to it can invalidate the span.
  const auto end = std::lower_bound(found_.begin(), found_.end(), offset);
  return {found_.data(), static_cast<std::size_t>(end - found_.begin())};
}

bool TModeDirectives::IsMode(std::size_t at) const {
  constexpr std::string_view kMode = "mode";
  if (text_.size() - at < kMode.size()) return false;
  for (std::size_t i = 0; i < kMode.size(); ++i)
    if (pascal::Lower(text_[at + i]) != kMode[i]) return false;
  // The end of the text counts as a space. `{$mode}` passes, while `{$modeswitch` fails on the
  // `s`.
  const char after = at + kMode.size() < text_.size() ? text_[at + kMode.size()] : ' ';
  return !pascal::IsLetter(after) && !pascal::IsDigit(after);
}

std::vector<pascal::Token> RoutineCodeTokens(const TUnitSource& source, TModeDirectives& modes,
                                             const pascal::Range& range) {
  const std::string_view text = source.Text();
  const std::optional<pascal::Range>& set = source.Model().modeDirective;
  const std::span<const std::size_t> before = modes.Before(range.begin.offset);
  std::optional<std::string_view> mode;
  if (before.empty() && !(set && set->begin.offset < range.begin.offset)) mode = "";
  // Two or more candidates, or one that is not the model's directive, leave `mode` unset and lead
  // to the fallback.
  if (before.size() == 1 && set && set->begin.offset == before[0]) {
    pascal::Token directive;
    directive.kind = pascal::TokenKind::Directive;
    directive.text = text.substr(set->begin.offset, set->end.offset - set->begin.offset);
    mode = pascal::DirectiveArgument(directive);
  }
  std::vector<pascal::Token> out;
  if (mode) {
    try {
      for (const pascal::Token& t : pascal::TokenizeFrom(text, range.begin, range.end.offset, *mode))
        if (t.kind != pascal::TokenKind::Comment && t.kind != pascal::TokenKind::Directive) out.push_back(t);
      return out;
    } catch (const pascal::ReadError&) {
      out.clear();  // a string the whole text's tokens may end at its line's end, in a block opened before
    }
  }
  for (const pascal::Token* t : source.CodeTokensIn(range)) out.push_back(*t);
  return out;
}

}  // namespace classtools
