#pragma once
// Declaring and implementing what a class inherits without a body: the
// abstract methods of its ancestors (Override Abstract Methods) and the
// methods of the interfaces it names (Implement Interfaces).
//
//   TShape = class  procedure Draw; virtual; abstract;  end;
//   TBox = class(TShape) end;
//   -> TBox gets `procedure Draw; override;` in a public part and an empty body
//
// (an object's override is declared `virtual`, as objects want).
//
// Ancestors and interfaces are looked up in the unit. One that the chain
// names but the unit does not declare is named in the result's Note (the
// rest is still done); when that leaves nothing to do, the command refuses
// with it. A generic ancestor's or interface's parameters are replaced by the
// arguments the class gives them (`specialize TBase<Integer>`: T -> Integer).
// A new declaration goes after the last member of the class's last part of
// the same visibility written with its keyword (the ancestor's for an
// override, public for an interface method), else into a new part before the
// class's `end`; its body goes in declaration order (BodyPlacement.h).

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

/// Override Abstract Methods on the class declared around `line`.
TCommandResult OverrideAbstractMethods(const TUnitSource& source, int line);

/// Implement Interfaces on the class declared around `line`.
TCommandResult ImplementInterfaces(const TUnitSource& source, int line);

}  // namespace classtools
