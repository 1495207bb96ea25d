#pragma once
// Reading a text in one go, on the caller's thread (internal to the library;
// ReadUnit uses it for every text it does not read in parts).

#include <string_view>

#include "pascal/Declarations.h"
#include "pascal/ReadOptions.h"
#include "pascal/ReadTrail.h"

namespace pascal {

/// The unit of `text`, whose line index is `lines`; `trail`, when given,
/// gets its checkpoints, directives and `lines`. Raises ReadError as
/// ReadUnit does.
Unit ReadWhole(std::string_view text, const ReadOptions& options, LineIndex lines, ReadTrail* trail);

}  // namespace pascal
