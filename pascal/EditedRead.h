#pragma once
// Reading a unit again after an edit, from the top-level declaration the
// edit starts in.
//
// A read keeps a trail (ReadTrail.h): where each top-level declaration starts (a
// checkpoint: the loop that reads it, the unit part, the model's sizes
// there), every directive it passed and the text's lines. ReadEdited finds
// the one span in which the edited text differs from the text read, goes
// back to the last checkpoint before it and reads from there, with the
// directive state the directives before it leave. Once it stands at a
// checkpoint past the span that the earlier read stood at too, in the same
// loop and with the same directives passed between, everything after it
// reads as before, moved: the model's later declarations are kept and their
// positions shifted. The result is the model ReadUnit gives for the edited
// text, position for position, and an edited text it refuses raises the
// error ReadUnit raises; where that cannot be made sure (a text with macros,
// an edit before the first declaration), ReadEdited declines and the caller
// reads the whole text.
//
//   pascal::ReadTrail trail;
//   pascal::Unit unit = pascal::ReadUnit(before, {}, trail);
//   if (!pascal::ReadEdited(unit, trail, before, after, {})) unit = pascal::ReadUnit(after, {}, trail);

#include <string_view>

#include "pascal/Declarations.h"
#include "pascal/ReadOptions.h"
#include "pascal/ReadTrail.h"

namespace pascal {

/// Makes `unit` and `trail`, a read of `before` with `options`, the read of
/// `after`; raises the ReadError that ReadUnit(after) raises when `after`
/// does not read (changing neither). False, changing neither, when it
/// cannot tell: ReadUnit(after) then says what the text is.
/// Raises ReadMemoryError when memory runs out; `unit` and `trail` may then
/// be half moved (the trail is left unusable).
bool ReadEdited(Unit& unit, ReadTrail& trail, std::string_view before, std::string_view after,
                const ReadOptions& options);

}  // namespace pascal
