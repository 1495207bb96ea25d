#include "classtools/engine/UnitCompletion.h"

#include <algorithm>

#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/BodyPlacement.h"
#include "classtools/engine/MethodCompletion.h"
#include "classtools/engine/TypeLookup.h"
#include "classtools/engine/UnitStyle.h"

namespace classtools {

namespace {

bool NeedsRoutineBody(const pascal::RoutineHeading& heading) {
  return heading.nameParts.size() == 1 && !heading.Has("external") && !heading.Has("forward");
}

bool SameRoutineName(const pascal::Routine& r, const pascal::RoutineHeading& heading) {
  return r.hasBody && r.heading.nameParts.size() == 1 && pascal::SameName(r.heading.Name(), heading.Name());
}

// The body of routine `heading` among the unit's top-level routines, or
// nullptr: the one with its parameter types; else, when it is the one
// declaration of its name (with its number of parameters), the one body of
// that name without a parameter list (or with as many parameters, whose
// types are spelt differently: `AnsiString` for `String`) that no other
// declaration takes.
const pascal::Routine* RoutineBody(const pascal::Unit& unit, const pascal::RoutineHeading& heading) {
  const std::string key = ParameterKey(heading);
  const pascal::Routine* unlisted = nullptr;
  for (const pascal::Routine& r : unit.routines) {
    if (!SameRoutineName(r, heading)) continue;
    if (ParameterKey(r.heading) == key) return &r;
    if (!r.heading.hasParamList && !unlisted) unlisted = &r;
  }
  const std::size_t count = ParameterCount(heading);
  int named = 0, counted = 0;
  for (const pascal::RoutineHeading& d : unit.declarations)
    if (pascal::SameName(d.Name(), heading.Name())) {
      ++named;
      counted += ParameterCount(d) == count;
    }
  if (unlisted) return named == 1 ? unlisted : nullptr;
  if (counted != 1) return nullptr;
  const pascal::Routine* spelt = nullptr;
  for (const pascal::Routine& r : unit.routines) {
    if (!SameRoutineName(r, heading) || ParameterCount(r.heading) != count) continue;
    const std::string bodyKey = ParameterKey(r.heading);
    const bool taken = std::any_of(unit.declarations.begin(), unit.declarations.end(), [&](const pascal::RoutineHeading& d) {
      return pascal::SameName(d.Name(), heading.Name()) && ParameterKey(d) == bodyKey;
    });
    if (taken) continue;
    if (spelt) return nullptr;
    spelt = &r;
  }
  return spelt;
}

// The interface part's routine declarations in order, each with its body or
// the body it is to get (only `wanted` gets one; all when null).
std::vector<TPlannedBody> PlanDeclarations(const TUnitSource& source, const pascal::RoutineHeading* wanted) {
  const pascal::Unit& unit = source.Model();
  std::vector<TPlannedBody> plan;
  for (const pascal::RoutineHeading& d : unit.declarations) {
    TPlannedBody entry;
    entry.Existing = RoutineBody(unit, d);
    if (!entry.Existing && (!wanted || wanted == &d) && NeedsRoutineBody(d))
      entry.NewLines = BodyLines(source.Style(), RoutineBodyHeading(d), {});
    plan.push_back(std::move(entry));
  }
  return plan;
}

// The forward declaration's body, placed after it (nothing when one follows).
void CompleteForward(const TUnitSource& source, const pascal::Routine& forward, TInsertions& out) {
  const pascal::Unit& unit = source.Model();
  for (const pascal::Routine& r : unit.routines)
    if (r.hasBody && r.range.begin.offset > forward.range.begin.offset && r.heading.nameParts.size() == 1 &&
        pascal::SameName(r.heading.Name(), forward.heading.Name()) &&
        (!r.heading.hasParamList || ParameterKey(r.heading) == ParameterKey(forward.heading)))
      return;
  PlaceBodies(source, source.Style(), {{nullptr, BodyLines(source.Style(), RoutineBodyHeading(forward.heading), {})}},
              forward.range.end.line + 1, out);
}

}  // namespace

TCommandResult CompleteUnit(const TUnitSource& source, int) {
  const pascal::Unit& unit = source.Model();
  TInsertions out;
  for (std::size_t t = 0; t < unit.types.size(); ++t)
    if (unit.types[t].enclosing < 0 && unit.types[t].hasBody && !unit.types[t].isForward) CompleteTypeBodies(source, t, out);
  PlaceBodies(source, source.Style(), PlanDeclarations(source, nullptr), 0, out);
  for (const pascal::Routine& r : unit.routines)
    if (r.isForward) CompleteForward(source, r, out);
  if (out.Empty()) return NotedResult({}, "The unit is complete: every method and routine it declares has a body");
  return InsertionsResult(out);
}

std::optional<TCommandResult> CompleteRoutine(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  for (const pascal::RoutineHeading& d : unit.declarations) {
    if (!d.range.CoversLine(line)) continue;
    if (!NeedsRoutineBody(d)) return NotedResult({}, d.Name() + " takes no body (it is external)");
    if (const pascal::Routine* body = RoutineBody(unit, d))
      return NotedResult({}, d.Name() + " has a body already (" + LineName(body->headingRange.begin.line) + ")");
    TInsertions out;
    PlaceBodies(source, source.Style(), PlanDeclarations(source, &d), 0, out);
    return InsertionsResult(out);
  }
  for (const pascal::Routine& r : unit.routines) {
    if (!r.isForward || !r.range.CoversLine(line)) continue;
    TInsertions out;
    CompleteForward(source, r, out);
    return InsertionsResult(out);
  }
  return std::nullopt;
}

}  // namespace classtools
