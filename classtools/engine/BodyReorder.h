#pragma once
// Reorder Bodies: the bodies of the type declared around the cursor line
// (and of its nested types, after its own) take the places of its bodies in
// the order its methods are declared; each body moves with the comment block
// directly above it, and nothing else moves: the blank lines and comments
// between the bodies stay where they are, and no heading or statement
// changes. Refused when a body stands in a conditional region, when another
// routine or any code but comments stands between the bodies, or when a
// body the type needs is missing while an include file may hold it.

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

TCommandResult ReorderBodies(const TUnitSource& source, int line);

}  // namespace classtools
