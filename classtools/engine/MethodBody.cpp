#include "classtools/engine/MethodBody.h"

#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// Calling the inherited constructor or destructor compiles when the method
// overrides one, unless that one is abstract (known when its type is here).
bool CallsInherited(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  if (heading.isClass || !heading.Has("override")) return false;
  if (heading.kind != pascal::RoutineKind::Constructor && heading.kind != pascal::RoutineKind::Destructor) return false;
  for (std::size_t ancestor : AncestorsInUnit(unit, typeIndex))
    for (const pascal::Method& m : unit.types[ancestor].methods)
      if (pascal::SameName(m.heading.Name(), heading.Name()) && m.heading.params.size() == heading.params.size())
        return !m.heading.Has("abstract");
  return true;
}

}  // namespace

bool NeedsBody(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  if (!HasMethodBodies(unit.types[typeIndex].kind)) return false;
  if (heading.nameParts.size() != 1) return false;  // an interface method's resolution clause
  return !heading.Has("abstract") && !heading.Has("external");
}

std::vector<std::string> NewMethodBody(const TUnitSource& source, const TUnitStyle& style, std::size_t typeIndex,
                                       const pascal::RoutineHeading& heading) {
  std::vector<std::string> statements;
  if (CallsInherited(source.Model(), typeIndex, heading)) statements.push_back("inherited;");
  return BodyLines(style, BodyHeading(source.Model(), typeIndex, heading), statements);
}

}  // namespace classtools
