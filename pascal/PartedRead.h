#pragma once
// Reading a large unit in parts, one thread a part (internal to the library;
// ReadUnit uses it).
//
// The parts start at lines of the implementation part that open a routine at
// their first column ("procedure TFoo.Run;"), and each part's reader starts
// with the directives a plain scan finds before it ({$...} and (*$...*),
// none after // on its line), one pass over the text; the text is read in
// one go when the scan meets a directive that does not close near its start
// or directives that are much of the text. Both are guesses: a part is
// taken only when the reader of the part before it, itself taken, stops
// exactly there at a top-level declaration of the implementation part,
// having passed the very directives guessed. Then the
// part read the same tokens with the same state as one reader would, and the
// parts' models and trails join into what one reader makes. When a guess
// does not hold, or any part fails, there is no answer: the caller reads the
// whole text in one go (which also names the error exactly).

#include <optional>
#include <string_view>

#include "pascal/Declarations.h"
#include "pascal/ReadOptions.h"
#include "pascal/ReadTrail.h"

namespace pascal {

/// The unit of `text` read in parts, with its trail but for its line index,
/// which is `lines` (the caller's, kept for a read in one go); nullopt when
/// the text is too small to share out, or the parts cannot be made sure of.
std::optional<Unit> ReadInParts(std::string_view text, const ReadOptions& options, const LineIndex& lines,
                                ReadTrail& trail);

}  // namespace pascal
