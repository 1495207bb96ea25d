#pragma once
// The entry point: reading a unit, program or library into its declarations.
//
// Conditional compilation. {$ifdef}/{$ifndef}/{$if}/{$elseif}/{$else}/{$endif}
// (and {$ifopt}, {$elifdef}, {$ifc} forms) are followed the way the compiler
// would follow them for ReadOptions::defines: the branch whose condition holds
// is read, the others are skipped (nested blocks inside skipped ones too).
// {$define X} and {$undef X} in the unit change the defines as read.
// {$if} evaluates defined(X), undefined(X), not/and/or, parentheses, integer
// comparisons, the numeric symbols FPC_VERSION, FPC_RELEASE, FPC_PATCH and
// FPC_FULLVERSION, and macros defined as one number; declared(X), sizeof and
// anything else it cannot evaluate is unknown, and a condition it cannot
// settle counts as false (`defined(UNIX) or declared(X)` is settled: true).
// {$ifopt X+} follows the local switches as the unit sets them ({$R+}, ...)
// from the compiler's defaults. The MacPas forms {$ifc}, {$elsec}, {$endc},
// {$setc NAME := value} and `defined X` work the same way.
// {$mode delphi} defines FPC_DELPHI, {$mode objfpc} FPC_OBJFPC.
// The default defines are those of FPC 3.2.2 compiling for x86_64 Linux, so a
// unit reads as `fpc` on this platform compiles it. Include files ({$i ...})
// are followed when the caller gives a finder (ReadOptions::findInclude):
// their tokens stand at the directive, so declarations, defines and even the
// unit's structure may continue in one; without a finder they are passed
// over, and a unit whose structure continues in one is a unit the reader
// cannot follow. Macros {$define NAME := text} are expanded:
// their tokens stand at the place of each use (ranges of the use); a macro's
// text may hold braces and directives of its own ({$ifopt r+} ... {$endif}),
// which act where it is used.

#include <string_view>

#include "pascal/Declarations.h"
#include "pascal/ReadError.h"
#include "pascal/ReadOptions.h"
#include "pascal/ReadTrail.h"
#include "pascal/Tokens.h"

namespace pascal {

/// Reads `text` (a unit, a program, a library or a program without heading).
/// Raises ReadError naming the line and column of the first place it cannot
/// follow; it never returns a partial model. Reading is linear in the size
/// of the text and the model does not refer to `text`.
Unit ReadUnit(std::string_view text, const ReadOptions& options = {});

/// ReadUnit, keeping in `trail` what ReadEdited (EditedRead.h) needs (left
/// unusable when the read fails).
Unit ReadUnit(std::string_view text, const ReadOptions& options, ReadTrail& trail);

}  // namespace pascal
