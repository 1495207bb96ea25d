#pragma once
// Finding the declarations around a cursor line, and the facts about a type
// that several commands need.

#include <optional>
#include <string>
#include <vector>

#include "pascal/Declarations.h"

namespace classtools {

/// Whether the methods of a type of this kind have bodies in the unit
/// (classes, objects, records and helpers; not interfaces).
bool HasMethodBodies(pascal::TypeKind kind);

/// The innermost structured type whose declaration covers `line`.
std::optional<std::size_t> TypeAtLine(const pascal::Unit& unit, int line);

/// The method whose heading covers `line`: {type index, method index}.
std::optional<std::pair<std::size_t, std::size_t>> MethodAtLine(const pascal::Unit& unit, int line);

/// The first line where a body of type `typeIndex` may stand: after its
/// outermost declaration when that is in the implementation part, else 0.
int FirstBodyLine(const pascal::Unit& unit, std::size_t typeIndex);

/// The type's methods in declaration order.
std::vector<const pascal::Method*> MethodsInOrder(const pascal::TypeDecl& type);

/// The types an ancestor chain reaches inside the unit, nearest first
/// (`TFoo = class(TBar)` with TBar declared here gives TBar, then its own
/// ancestor when that is declared here too).
std::vector<std::size_t> AncestorsInUnit(const pascal::Unit& unit, std::size_t typeIndex);

/// The types of the unit that descend from `typeIndex`, directly or not.
std::vector<std::size_t> DescendantsInUnit(const pascal::Unit& unit, std::size_t typeIndex);

/// "line 12" for a 0-based line.
std::string LineName(int line);

}  // namespace classtools
