#pragma once
// Declare Method: the declaration of a body that the class lacks, and the
// text of a method's declaration heading, which Sync Signature writes too.
//
//   procedure TFoo.Run(const A: Integer = 0); cdecl;   (the body)
//   -> "procedure Run(const A: Integer = 0); cdecl;"   (in the class)

#include <string>
#include <vector>

#include "classtools/engine/Commands.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

/// A declaration heading with `heading`'s kind, `class`, name and result,
/// the generic parameters `generics` (with their constraints), the parameter
/// groups `params` (with their default values) and the directives `directives`
/// (each its text without the ';'), in that order.
std::string DeclarationHeading(const pascal::RoutineHeading& heading, const std::vector<pascal::GenericParam>& generics,
                               const std::vector<pascal::ParameterGroup>& params,
                               const std::vector<std::string>& directives);

/// Whether a method `heading` of a type of kind `kind` is declared `static`
/// because of its kind: a class procedure or function of a record or helper
/// of a record or other type.
bool StaticByKind(pascal::TypeKind kind, const pascal::RoutineHeading& heading);

/// A directive's text as written, without its ';'.
std::string DirectiveText(const TUnitSource& source, const pascal::RoutineDirective& directive);

/// Declares the method whose body heading is on `line` in its type; an
/// empty edit when it is declared.
TCommandResult DeclareMethod(const TUnitSource& source, int line);

}  // namespace classtools
