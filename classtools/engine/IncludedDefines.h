#pragma once
// The symbols an include file may define: a unit that reads {$i file.inc}
// often takes its defines from there, which the reader does not follow, so a
// branch that the compiler reads looks skipped. A command that finds nothing
// on a line inside such a branch reads the unit again with those symbols.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/Tokens.h"

namespace classtools {

/// The symbols X of the {$ifdef X} and {$if defined(X)} branches that hold
/// line `first` (from 0) or open on a line up to `last`, upper case, when
/// the unit includes a file and neither the default defines, another
/// platform's symbols nor the unit's own {$define}/{$undef} name X; empty
/// otherwise. `tokens` are the unit's, as pascal::Tokenize gives them.
/// Example: "{$i cfg.inc} ... {$ifdef SUPPORT_VARIANTS} <first> {$endif}" -> {"SUPPORT_VARIANTS"}.
std::set<std::string> IncludedDefinesAround(const std::vector<pascal::Token>& tokens, int first, int last);

/// False when the text holds no {$i ...} or {$include ...} directive (a
/// quick scan; true may also stand for such text inside a comment or string).
bool MayIncludeFiles(std::string_view text);

}  // namespace classtools
