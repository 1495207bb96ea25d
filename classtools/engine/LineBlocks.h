#pragma once
// Whole-line blocks of a unit that the removing and reordering commands cut
// or move: a body with the comment block directly above it, a member
// declaration, and the checks that such a cut keeps the text's directives
// and neighbours intact.

#include <string>
#include <vector>

#include "classtools/engine/LineEdit.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

/// Lines [First, Last] of the text.
struct TLineBlock {
  int First = 0;
  int Last = 0;
};

/// The lines of body `routine` (its nested routines included) with the
/// comment lines directly above its heading (no blank line between). Raises
/// TRefusedError (Layout) when other text shares the heading's first line or
/// the final `end;`'s line, or when the lines open or close a conditional
/// region they do not also close or open. `what` names the body in messages.
TLineBlock BodyBlock(const TUnitSource& source, const pascal::Routine& routine, const std::string& what);

/// The lines of a member declaration covering `range`, refused (Layout) as
/// BodyBlock refuses. `what` names the member in messages.
TLineBlock DeclarationBlock(const TUnitSource& source, const pascal::Range& range, const std::string& what);

/// Whether the conditional directives ({$ifdef} ... {$endif}) on lines
/// [first, last] open and close each other.
bool ConditionalsBalanced(const TUnitSource& source, int first, int last);

/// The first of `lines` (ascending) that stands inside a conditional region
/// ({$ifdef} ... {$endif}), or -1: one pass over the tokens.
int FirstInConditional(const TUnitSource& source, const std::vector<int>& lines);

/// `block` and the blank line after it, when there is one: a removed body
/// takes one of the blank lines that separate it from its neighbours.
TLineBlock WithBlankAfter(const TUnitSource& source, TLineBlock block);

/// The edit that removes `blocks` (in any order, never overlapping);
/// adjacent ones become one replacement.
TLineEdit RemovalEdit(std::vector<TLineBlock> blocks);

/// "lines 4-9" or "line 4" for 0-based lines.
std::string LinesName(const TLineBlock& block);

}  // namespace classtools
