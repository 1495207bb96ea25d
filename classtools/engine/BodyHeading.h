#pragma once
// The heading of a method's body: the declaration's heading qualified with
// every enclosing type, without default values and without the directives
// that a body does not repeat.
//
//   type TOuter = class type TInner = class
//     class function Run(const A: Integer = 0): Boolean; virtual; cdecl;
//   -> "class function TOuter.TInner.Run(const A: Integer): Boolean; cdecl;"
//
// A type declared `generic TFoo<T>` (ObjFPC syntax) is named TFoo in the
// body; one declared `TFoo<T>` (Delphi syntax) TFoo<T>.

#include <string>

#include "pascal/Declarations.h"

namespace classtools {

/// Whether a body repeats directive `name` (lower case): the calling conventions.
bool IsRepeatedDirective(const std::string& name);

/// "procedure", "function", ... for `kind`.
std::string RoutineKindWord(pascal::RoutineKind kind);

/// "const ", "var ", ... for `modifier`; empty for none.
std::string ParamModifierWord(pascal::ParamModifier modifier);

/// The name as source text: a reserved word gets its '&' back ("&Class").
std::string EscapedName(const std::string& name);

/// "TOuter.TInner" for type `typeIndex` of `unit`, generics as its syntax wants.
std::string QualifiedTypeName(const pascal::Unit& unit, std::size_t typeIndex);

/// The parameter list as a body repeats it: "(const A, B: Integer; var X)";
/// empty when the heading has no parameters.
std::string ParameterList(const pascal::RoutineHeading& heading);

/// The body heading of `heading`, declared in type `typeIndex`.
std::string BodyHeading(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading);

/// The body heading of a routine declared outside any type (in the interface
/// part, or `forward`).
std::string RoutineBodyHeading(const pascal::RoutineHeading& heading);

}  // namespace classtools
