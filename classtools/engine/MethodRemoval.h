#pragma once
// Remove Method: the method declared on the cursor line, or whose body holds
// it, goes: its declaration and its body with the body's nested routines and
// the comment block directly above it. Of overloads only the one on the line
// goes. A method that the unit still uses (see NameUses.h) stays, and the
// refusal names the first use; the calls of an override
// stay good, as they go to the method it overrides.

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

TCommandResult RemoveMethod(const TUnitSource& source, int line);

}  // namespace classtools
