#include "classtools/engine/MethodCompletion.h"

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/BodyPlacement.h"
#include "classtools/engine/MethodBody.h"
#include "classtools/engine/PropertyCompletion.h"
#include "classtools/engine/UnitCompletion.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// The methods of type `typeIndex` in declaration order, each with its body
// or the new body it is to get (only `wanted` ones get one; all when null).
std::vector<TPlannedBody> PlanType(const TUnitSource& source, const TUnitStyle& style, const TBodyIndex& bodies,
                                   std::size_t typeIndex, const pascal::Method* wanted) {
  const pascal::Unit& unit = source.Model();
  std::vector<TPlannedBody> plan;
  for (const pascal::Method* m : MethodsInOrder(unit.types[typeIndex])) {
    TPlannedBody entry;
    entry.Existing = bodies.Find(typeIndex, m->heading);
    if (!entry.Existing && (!wanted || wanted == m) && NeedsBody(unit, typeIndex, m->heading))
      entry.NewLines = NewMethodBody(source, style, typeIndex, m->heading);
    plan.push_back(std::move(entry));
  }
  return plan;
}

void CompleteType(const TUnitSource& source, const TUnitStyle& style, const TBodyIndex& bodies,
                  std::size_t typeIndex, TInsertions& out) {
  const pascal::Unit& unit = source.Model();
  const pascal::TypeDecl& type = unit.types[typeIndex];
  if (!HasMethodBodies(type.kind)) return;
  std::vector<const pascal::Property*> properties;
  for (const pascal::Property& p : type.properties) properties.push_back(&p);
  TNewAccessors accessors = DeclareMissingMembers(source, typeIndex, properties, out);
  PlaceBodies(source, style, WithAccessors(type, PlanType(source, style, bodies, typeIndex, nullptr), std::move(accessors)),
              FirstBodyLine(unit, typeIndex), out);
  for (std::size_t nested : unit.types[typeIndex].nestedTypes) CompleteType(source, style, bodies, nested, out);
}

}  // namespace

void CompleteTypeBodies(const TUnitSource& source, std::size_t typeIndex, TInsertions& out) {
  CompleteType(source, source.Style(), source.Bodies(), typeIndex, out);
}

TCommandResult CompleteMethod(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  const auto found = MethodAtLine(unit, line);
  if (!found) {
    if (std::optional<TCommandResult> routine = CompleteRoutine(source, line)) return *routine;
    return RefusedResult(TRefusalKind::NothingOnLine, "No method is declared on " + LineName(line) +
                                                            " (Complete Method needs the cursor on a method declaration "
                                                            "of a class, object, record or helper)");
  }
  const auto [typeIndex, methodIndex] = *found;
  const pascal::Method& method = unit.types[typeIndex].methods[methodIndex];
  if (!NeedsBody(unit, typeIndex, method.heading)) return {};
  const TBodyIndex& bodies = source.Bodies();
  if (bodies.Find(typeIndex, method.heading)) return {};
  const TUnitStyle& style = source.Style();
  TInsertions out;
  PlaceBodies(source, style, PlanType(source, style, bodies, typeIndex, &method), FirstBodyLine(unit, typeIndex), out);
  return EditResult(out.Edit());
}

TCommandResult CompleteClass(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  const auto typeIndex = TypeAtLine(unit, line);
  if (!typeIndex)
    return RefusedResult(TRefusalKind::NothingOnLine,
                         "No class, object, record or helper is declared around " + LineName(line));
  const TBodyIndex& bodies = source.Bodies();
  const TUnitStyle& style = source.Style();
  TInsertions out;
  CompleteType(source, style, bodies, *typeIndex, out);
  return EditResult(out.Edit());
}

}  // namespace classtools
