#pragma once
// Finding the body of a method declaration among the unit's routines: by the
// qualified name and the parameter types, without regard to letter case,
// spacing or the generic arguments written in the name, so that overloads
// are told apart.
//
// A body is also taken as the method's when the names agree and the body
// cannot be told from it otherwise: a body that omits its parameter list
// (allowed in Delphi's syntax), or one whose types are spelt differently
// (`SysUtils.TBytes` for `TBytes`) when only one declaration of that name
// has that many parameters.

#include <map>
#include <string>
#include <vector>

#include "pascal/Declarations.h"

namespace classtools {

/// "toutertinner.run" style key of a method: the enclosing type names and the
/// method's name in lower case, without generic arguments.
std::string MethodNameKey(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading);

/// The parameter types as a key: "const:integer;var:;:array of byte".
std::string ParameterKey(const pascal::RoutineHeading& heading);

class TBodyIndex {
 public:
  explicit TBodyIndex(const pascal::Unit& unit);

  /// The body of method `heading` of type `typeIndex`, or nullptr.
  const pascal::Routine* Find(std::size_t typeIndex, const pascal::RoutineHeading& heading) const;

  /// Every top-level routine with a body, in text order.
  const std::vector<const pascal::Routine*>& Bodies() const { return bodies_; }

 private:
  int DeclarationsWithCount(const std::string& nameKey, std::size_t count) const;

  const pascal::Unit& unit_;
  std::vector<const pascal::Routine*> bodies_;
  std::multimap<std::string, const pascal::Routine*> byName_;
  std::map<std::string, std::vector<std::size_t>> declarationCounts_;  // name key -> parameter counts
};

/// The number of parameters (names, not groups).
std::size_t ParameterCount(const pascal::RoutineHeading& heading);

}  // namespace classtools
