#pragma once
// Field to property: the field declared on the cursor line becomes a
// property of its type, read and written as the command says.
//
//   FCount: Integer;   -> property Count: Integer read GetCount write SetCount;
//
// Accessor declarations go into the type's private part after its fields,
// the property into its public part (either made when missing), so that
// everything is declared before it is used; accessor bodies are placed like
// completed methods.

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

enum class TReadAccess { Field, Getter };
enum class TWriteAccess { None, Field, Setter };

TCommandResult AddProperty(const TUnitSource& source, int line, TReadAccess read, TWriteAccess write);

}  // namespace classtools
