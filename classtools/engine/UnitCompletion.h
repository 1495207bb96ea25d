#pragma once
// Complete Unit: every missing body of a unit. The bodies of every type's
// methods and property accessors (Complete Class on each outermost type), of
// the routines the interface part declares, and of the `forward` routines
// of the implementation part that no body follows.
//
// A routine's body is the top-level routine of its name with the same
// parameter types (or, written without a parameter list, the one of its name
// when only one declaration has it). New routine bodies go in the order of
// the declarations, after the body of the one declared before, else before
// the body of the one declared after, else after the unit's last body.

#include <optional>

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

TCommandResult CompleteUnit(const TUnitSource& source, int line);

/// The body of the routine declared on `line` in the interface part, or
/// declared `forward` there; nullopt when no such declaration covers it.
std::optional<TCommandResult> CompleteRoutine(const TUnitSource& source, int line);

}  // namespace classtools
