#pragma once
// Complete Method and Complete Class: the missing bodies of a type's methods.

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

/// The body of the method declared on `line`; an empty edit when it has one
/// already or takes none (abstract, external, an interface's method).
TCommandResult CompleteMethod(const TUnitSource& source, int line);

/// Every missing body of the type declared around `line` and of the types
/// nested in it, and the members their properties name (PropertyCompletion.h).
TCommandResult CompleteClass(const TUnitSource& source, int line);

}  // namespace classtools
