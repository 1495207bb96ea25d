#pragma once
// Remove Property: the property declared on the cursor line goes, with the
// accessor methods (and their bodies) and the fields its `read`, `write` and
// `stored` name, and the field FName that accessor methods keep its value in,
// each where nothing else in the unit uses it (see NameUses.h); a member that
// something else uses stays, and so does one that shares its line with
// others or opens a `var` block. A property the unit
// still uses stays, and the refusal names the first use.

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

TCommandResult RemoveProperty(const TUnitSource& source, int line);

}  // namespace classtools
