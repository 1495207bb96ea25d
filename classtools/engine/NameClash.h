#pragma once
// Whether a name the property commands would add is taken already: by a
// member of the type or of an ancestor declared in the unit, or (where a
// member's name may not repeat a parameter's or a local's, and where a new
// member would change what a name in a method means) by a parameter or an
// identifier used in the methods of the type and of its descendants here.

#include <optional>
#include <string>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

struct TNameClash {
  std::string What;  ///< "the method GetCount of TCounter", "the parameter Count of TCounter.Reset"
  int Line = 0;      ///< where it is declared or used (0-based)
};

/// A member named `name` of type `typeIndex` or of its ancestors in the unit.
std::optional<TNameClash> FindMember(const pascal::Unit& unit, std::size_t typeIndex, const std::string& name);

/// A parameter named `name` of a method of the type or its descendants, or
/// the name used as a plain identifier (not after a '.') in their bodies.
/// `declaredAt` is the line the new member goes before: a method of the type
/// declared above it may have a parameter of that name (its body's uses are
/// the parameter's).
std::optional<TNameClash> FindUseInMethods(const TUnitSource& source, const TBodyIndex& bodies, std::size_t typeIndex,
                                           const std::string& name, int declaredAt = -1);

}  // namespace classtools
