#pragma once
// Sync Signature: one side of a method (its declaration in the type, or its
// body's heading) rewritten from the other.
//
// From a declaration, the body's heading gets its parameters, result type,
// `class`, calling convention and generic parameters; a parameter renamed
// there is renamed in the body where it stands as a plain identifier.
// From a body, the declaration gets the same, keeping its default values
// (for parameters of the same name and type) and its own directives.
// Statements and local declarations never change but for those renames.
//
// A declaration and a body pair when the body index pairs them; else, when
// the qualified name has exactly one declaration without a body and one
// body without a declaration, those two.

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

/// Rewrites the counterpart of the method declaration or body heading on `line`.
TCommandResult SyncSignature(const TUnitSource& source, int line);

}  // namespace classtools
