#pragma once
// Complete Method and Complete Class: the missing bodies of a type's methods.

#include "classtools/engine/BodyPlacement.h"
#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

/// The body of the method declared on `line` (or of the routine declared
/// there in the interface part, or `forward`); an empty edit when it has one
/// already or takes none (abstract, external, an interface's method).
TCommandResult CompleteMethod(const TUnitSource& source, int line);

/// Every missing body of the type declared around `line` and of the types
/// nested in it, and the members their properties name (PropertyCompletion.h).
TCommandResult CompleteClass(const TUnitSource& source, int line);

/// Complete Class's work on type `typeIndex` (and its nested types), into `out`.
void CompleteTypeBodies(const TUnitSource& source, std::size_t typeIndex, TInsertions& out);

}  // namespace classtools
