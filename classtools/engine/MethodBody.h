#pragma once
// What a new method body holds: its heading and, for constructors and
// destructors that override, the call of the inherited one.

#include <string>
#include <vector>

#include "classtools/engine/UnitSource.h"
#include "classtools/engine/UnitStyle.h"

namespace classtools {

/// Whether method `heading` of type `typeIndex` takes a body in the unit.
/// Why a method NeedsBody denies a body takes none: "it is abstract", ...
std::string NoBodyReason(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading);

bool NeedsBody(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading);

/// The lines of a new body for method `heading` of type `typeIndex`.
std::vector<std::string> NewMethodBody(const TUnitSource& source, const TUnitStyle& style, std::size_t typeIndex,
                                       const pascal::RoutineHeading& heading);

}  // namespace classtools
