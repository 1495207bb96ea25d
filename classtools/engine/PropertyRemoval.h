#pragma once
// Remove Property: the property declared on the cursor line goes, with the
// accessor methods (and their bodies) and the field its `read`, `write` and
// `stored` name, each where nothing else in the unit uses it (see
// NameUses.h); a member that something else uses stays. A property the unit
// still uses stays, and the refusal names the first use.

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

TCommandResult RemoveProperty(const TUnitSource& source, int line);

}  // namespace classtools
