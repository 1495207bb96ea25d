#pragma once
// Conditional compilation: the tokens of a text the compiler would read for a
// set of defines, without comments and directives, and what the directives
// say about the unit's mode. (Internal to the library; see Reader.h.)

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/Declarations.h"
#include "pascal/Reader.h"
#include "pascal/Tokens.h"

namespace pascal {

struct ActiveText {
  std::vector<Token> tokens;  // the read branches' tokens; no comments, no directives
  Mode mode = Mode::Default;
  std::string modeName;
  std::optional<Range> modeDirective;
  std::vector<ModeSwitch> modeSwitches;
};

/// Raises ReadError for an unterminated comment or string in a read branch,
/// an {$else}/{$endif} without its {$if}, and an {$if} without {$endif}.
ActiveText ReadActiveTokens(std::string_view text, const ReadOptions& options);

/// The value of a {$if} expression for `defines`; false for what it cannot
/// evaluate. Example: ("defined(unix) and (FPC_FULLVERSION >= 30000)") -> true.
bool EvaluateCondition(std::string_view expression, const std::set<std::string>& defines, bool allFeatures);

}  // namespace pascal
