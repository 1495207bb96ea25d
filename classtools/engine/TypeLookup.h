#pragma once
// Finding the declarations around a cursor line, and the facts about a type
// that several commands need.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pascal/Declarations.h"

namespace classtools {

/// Whether the methods of a type of this kind have bodies in the unit
/// (classes, objects, records and helpers; not interfaces).
bool HasMethodBodies(pascal::TypeKind kind);

/// The innermost structured type whose declaration covers `line` (not one
/// that an include file declares: that stands at its directive).
std::optional<std::size_t> TypeAtLine(const pascal::Unit& unit, int line);

/// The member of a type's list `members` (&pascal::TypeDecl::fields, say)
/// whose declaration covers `line`: {type index, index in the list}.
template <class Member>
std::optional<std::pair<std::size_t, std::size_t>> MemberAtLine(const pascal::Unit& unit, int line,
                                                                 std::vector<Member> pascal::TypeDecl::*members) {
  // A member lies inside its type's declaration: the types' own ranges, side
  // by side in one list, rule out the rest without a look at their members.
  for (std::size_t t = 0; t < unit.types.size(); ++t) {
    if (unit.types[t].include >= 0 || !unit.types[t].range.CoversLine(line)) continue;
    const std::vector<Member>& list = unit.types[t].*members;
    for (std::size_t m = 0; m < list.size(); ++m)
      if (list[m].range.CoversLine(line)) return std::make_pair(t, m);
  }
  return std::nullopt;
}

/// The method whose heading covers `line`: {type index, method index}.
inline std::optional<std::pair<std::size_t, std::size_t>> MethodAtLine(const pascal::Unit& unit, int line) {
  return MemberAtLine(unit, line, &pascal::TypeDecl::methods);
}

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
