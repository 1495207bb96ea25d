#pragma once
// Property completion: the members that a type's property specifiers name
// and the type does not declare, declared and implemented.
//
//   property Items[Index: Integer]: string read GetItem write SetItem; default;
//   -> private
//        function GetItem(Index: Integer): string;
//        procedure SetItem(Index: Integer; const AValue: string);
//      and their bodies
//
// A `read`, `write` or `stored` name that starts with F and a capital letter
// (FCount, fCount) is a field of the property's type (Boolean for `stored`),
// unless the property is an array or has an `index`, which only methods
// serve; any other name is an accessor: a getter function, a setter procedure
// taking the value last, a `stored` function answering Boolean, each with the
// array's index parameters and, with `index n`, a first `AIndex: Integer`.
// A class property gets `class var` fields and `class ... static;`
// accessors. A bare `property X: T;` becomes `read FX write SetX`, reusing a
// field FX of its own letter case. A property without a type (an inherited
// one made visible) is left as it is. Names and the setter's parameter follow
// the unit's own accessors (AccessorConvention.h).
//
// The new members go into the type's first private part that comes before the
// properties (fields after its fields, methods after its members), else into
// a new private part right before the first property that needs them.

#include <string>
#include <vector>

#include "classtools/engine/BodyPlacement.h"
#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

/// The accessors that DeclareMissingMembers declared, to be implemented.
struct TNewAccessors {
  std::vector<std::vector<std::string>> Bodies;  ///< in declaration order
  int DeclaredAt = 0;                            ///< the line they are declared before
};

/// Declares into `out` what the specifiers of `properties` (of type
/// `typeIndex`) name and nothing declares, rewriting bare properties; answers
/// the new accessors' bodies. Types whose properties take no new members
/// (interfaces, helpers) are left alone. Raises TRefusedError when the
/// members have no place (the property shares its line with other text).
TNewAccessors DeclareMissingMembers(const TUnitSource& source, std::size_t typeIndex,
                                    const std::vector<const pascal::Property*>& properties, TInsertions& out);

/// `plan` (the type's methods in declaration order, as PlaceBodies takes
/// them) with the new accessors' bodies where they are declared.
std::vector<TPlannedBody> WithAccessors(const pascal::TypeDecl& type, std::vector<TPlannedBody> plan,
                                        TNewAccessors accessors);

/// Complete Property: the members that the property declared on `line` names.
TCommandResult CompleteProperty(const TUnitSource& source, int line);

}  // namespace classtools
