#include "classtools/engine/MethodBody.h"

#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// Whether an existing constructor body of the unit starts by calling the
// inherited one: its first statement is `inherited`.
bool UnitCallsInheritedInConstructors(const TUnitSource& source) {
  for (const pascal::Routine& r : source.Model().routines) {
    if (r.heading.kind != pascal::RoutineKind::Constructor || !r.beginKeyword || !r.endKeyword) continue;
    const std::vector<const pascal::Token*> tokens =
        source.CodeTokensIn({r.beginKeyword->end, r.endKeyword->begin});
    if (!tokens.empty() && tokens.front()->Is("inherited")) return true;
  }
  return false;
}

// Calling the inherited constructor or destructor compiles when the method
// overrides one that is not abstract. An ancestor declared in the unit says
// so itself. Otherwise a destructor overrides TObject's chain, which has a
// body; a constructor's ancestor elsewhere may be abstract, so the body calls
// it only when the unit's own constructors do.
bool CallsInherited(const TUnitSource& source, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  const pascal::Unit& unit = source.Model();
  if (heading.isClass || !heading.Has("override")) return false;
  if (heading.kind != pascal::RoutineKind::Constructor && heading.kind != pascal::RoutineKind::Destructor) return false;
  for (std::size_t ancestor : AncestorsInUnit(unit, typeIndex))
    for (const pascal::Method& m : unit.types[ancestor].methods)
      if (pascal::SameName(m.heading.Name(), heading.Name()) && m.heading.params.size() == heading.params.size())
        return !m.heading.Has("abstract");
  return heading.kind == pascal::RoutineKind::Destructor || UnitCallsInheritedInConstructors(source);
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
  if (CallsInherited(source, typeIndex, heading)) statements.push_back("inherited;");
  return BodyLines(style, BodyHeading(source.Model(), typeIndex, heading), statements);
}

}  // namespace classtools
