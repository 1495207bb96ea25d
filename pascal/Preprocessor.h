#pragma once
// Conditional compilation: the tokens of a text the compiler would read for a
// set of defines, without comments and directives, and what the directives
// say about the unit's mode. (Internal to the library; see Reader.h.)

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/Declarations.h"
#include "pascal/ReadError.h"
#include "pascal/Reader.h"
#include "pascal/Tokens.h"

namespace pascal {

struct ActiveText {
  std::vector<Token> tokens;  // the read branches' tokens; no comments, no directives
  Mode mode = Mode::Default;
  std::string modeName;
  std::optional<Range> modeDirective;
  std::vector<ModeSwitch> modeSwitches;
  /// Where reading had to stop (an unterminated comment or string): an
  /// error only when the unit does not end (with `end.`) before it.
  std::optional<ReadError> pending;
  /// An {$if} left open at the end of the text: an error when it opens
  /// before the unit's final `end`.
  std::optional<ReadError> openConditional;
  Position stop;  // where the tokens end
};

/// Raises ReadError for an {$else}/{$endif} without its {$if}; see `pending`.
ActiveText ReadActiveTokens(std::string_view text, const ReadOptions& options);

/// The value of a {$if} expression for `defines`; false for what it cannot
/// evaluate. Example: ("defined(unix) and (FPC_FULLVERSION >= 30000)") -> true.
/// `numbers` gives the values of macros defined as one number ({$define V := 3}).
bool EvaluateCondition(std::string_view expression, const std::set<std::string>& defines, bool allFeatures,
                       const std::map<std::string, std::int64_t>& numbers = {});

}  // namespace pascal
