#include "classtools/engine/UnitCompletion.h"

#include <algorithm>
#include <string>
#include <unordered_map>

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

// The bodies of the unit's top-level routines outside any type, by name and
// parameter types, so that finding one costs the same however many
// overloads a name has. Names are keyed in lower case (SameName).
class TRoutineBodies {
 public:
  explicit TRoutineBodies(const pascal::Unit& unit) {
    for (const pascal::Routine& r : unit.routines) {
      if (!r.hasBody || r.heading.nameParts.size() != 1) continue;
      const std::string name = LowerCase(r.heading.Name());
      byParameters_.try_emplace(name + '\x01' + ParameterKey(r.heading), &r);
      TNamed& named = byName_[name];
      if (!r.heading.hasParamList) {
        if (!named.FirstUnlisted) named.FirstUnlisted = &r;
        named.LastUnlistedOffset = std::max(named.LastUnlistedOffset, r.range.begin.offset);
      }
    }
    for (const pascal::RoutineHeading& d : unit.declarations) ++byName_[LowerCase(d.Name())].Declarations;
    for (const pascal::Routine& r : unit.routines)
      if (r.hasBody && r.heading.nameParts.size() == 1) {
        std::size_t& last = lastByParameters_[LowerCase(r.heading.Name()) + '\x01' + ParameterKey(r.heading)];
        last = std::max(last, r.range.begin.offset);
      }
  }

  /// The body of routine `heading`: the first with its parameter types, else
  /// the first without a parameter list when only one declaration has that
  /// name; or nullptr.
  const pascal::Routine* BodyOf(const pascal::RoutineHeading& heading) const {
    const std::string name = LowerCase(heading.Name());
    if (const auto same = byParameters_.find(name + '\x01' + ParameterKey(heading)); same != byParameters_.end())
      return same->second;
    const auto named = byName_.find(name);
    if (named == byName_.end() || !named->second.FirstUnlisted) return nullptr;
    return named->second.Declarations == 1 ? named->second.FirstUnlisted : nullptr;
  }

  /// Whether a body after offset `after` implements `heading`: its name, and
  /// its parameter types or no parameter list.
  bool BodyAfter(const pascal::RoutineHeading& heading, std::size_t after) const {
    const std::string name = LowerCase(heading.Name());
    const auto same = lastByParameters_.find(name + '\x01' + ParameterKey(heading));
    if (same != lastByParameters_.end() && same->second > after) return true;
    const auto named = byName_.find(name);
    return named != byName_.end() && named->second.FirstUnlisted && named->second.LastUnlistedOffset > after;
  }

 private:
  struct TNamed {
    const pascal::Routine* FirstUnlisted = nullptr;
    std::size_t LastUnlistedOffset = 0;
    int Declarations = 0;  // interface declarations of the name
  };
  std::unordered_map<std::string, const pascal::Routine*> byParameters_;  // the first body of name and types
  std::unordered_map<std::string, std::size_t> lastByParameters_;        // where the last of them starts
  std::unordered_map<std::string, TNamed> byName_;
};

// The interface part's routine declarations in order, each with its body or
// the body it is to get (only `wanted` gets one; all when null).
std::vector<TPlannedBody> PlanDeclarations(const TUnitSource& source, const pascal::RoutineHeading* wanted) {
  const pascal::Unit& unit = source.Model();
  const TRoutineBodies bodies(unit);
  std::vector<TPlannedBody> plan;
  for (const pascal::RoutineHeading& d : unit.declarations) {
    TPlannedBody entry;
    entry.Existing = bodies.BodyOf(d);
    if (!entry.Existing && (!wanted || wanted == &d) && NeedsRoutineBody(d))
      entry.NewLines = BodyLines(source.Style(), RoutineBodyHeading(d), {});
    plan.push_back(std::move(entry));
  }
  return plan;
}

// The forward declaration's body, placed after it (nothing when one follows).
void CompleteForward(const TUnitSource& source, const TRoutineBodies& bodies, const pascal::Routine& forward,
                     TInsertions& out) {
  if (bodies.BodyAfter(forward.heading, forward.range.begin.offset)) return;
  PlaceBodies(source, source.Style(), {{nullptr, BodyLines(source.Style(), RoutineBodyHeading(forward.heading), {})}},
              forward.range.end.line + 1, out);
}

void CompleteForward(const TUnitSource& source, const pascal::Routine& forward, TInsertions& out) {
  CompleteForward(source, TRoutineBodies(source.Model()), forward, out);
}

}  // namespace

TCommandResult CompleteUnit(const TUnitSource& source, int) {
  const pascal::Unit& unit = source.Model();
  TInsertions out;
  for (std::size_t t = 0; t < unit.types.size(); ++t)
    if (unit.types[t].enclosing < 0 && unit.types[t].hasBody && !unit.types[t].isForward) CompleteTypeBodies(source, t, out);
  PlaceBodies(source, source.Style(), PlanDeclarations(source, nullptr), 0, out);
  const TRoutineBodies bodies(unit);
  for (const pascal::Routine& r : unit.routines)
    if (r.isForward) CompleteForward(source, bodies, r, out);
  if (out.Empty()) return NotedResult({}, "The unit is complete: every method and routine it declares has a body");
  return InsertionsResult(out);
}

std::optional<TCommandResult> CompleteRoutine(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  for (const pascal::RoutineHeading& d : unit.declarations) {
    if (!d.range.CoversLine(line)) continue;
    if (!NeedsRoutineBody(d)) return NotedResult({}, d.Name() + " takes no body (it is external)");
    if (const pascal::Routine* body = TRoutineBodies(unit).BodyOf(d))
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
