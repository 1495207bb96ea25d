#include "classtools/engine/MethodCompletion.h"

#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/BodyPlacement.h"
#include "classtools/engine/MethodBody.h"
#include "classtools/engine/MethodPairs.h"
#include "classtools/engine/OtherUnits.h"
#include "classtools/engine/PropertyCompletion.h"
#include "classtools/engine/UnitCompletion.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// What Complete Class leaves alone, for its note: declarations whose body
// would repeat a body named alike, and bodies no declaration takes.
struct TLeftAlone {
  const TMethodPairs& Pairs;
  std::vector<std::string> Sentences;
  std::unordered_set<const pascal::Routine*> Named;  // bodies a sentence names
  // The bodies no declaration takes, per type and name (lower case) asked
  // for: the overloads of a name share them.
  std::map<std::pair<std::size_t, std::string>, std::vector<const pascal::Routine*>> Unmatched;
};

// Whether a new body of `heading` would call the method it overrides if the
// ancestor declaring it were seen.
bool WouldCallInherited(const pascal::RoutineHeading& heading) {
  return heading.Has("override") && heading.nameParts.size() == 1 && heading.kind != pascal::RoutineKind::Constructor &&
         heading.kind != pascal::RoutineKind::Destructor;
}

// The sentence on an override's new body without its inherited call because
// the ancestor is not seen; empty when it is.
std::string UnseenOverrideNote(const TUnitSource& source, std::size_t typeIndex, const std::string& method) {
  const std::string unseen = UnseenAncestor(source, typeIndex);
  if (unseen.empty()) return {};
  return unseen + ": the new " + (method.find(' ') == std::string::npos && method.find(',') == std::string::npos
                                      ? "body of " + method + " calls"
                                      : "bodies of " + method + " call") +
         " no inherited method";
}

// Whether method `m` of type `typeIndex` is left without a new body: a body
// of its name that no declaration takes is there, most likely its own with
// other parameters, and a second body would not compile.
bool StalePairing(const TUnitSource& source, std::size_t typeIndex, const pascal::Method& m, TLeftAlone& left) {
  if (!left.Pairs.HasBodiesNamed(typeIndex, m.heading.Name())) return false;
  const auto key = std::make_pair(typeIndex, LowerCase(m.heading.Name()));
  auto unmatched = left.Unmatched.find(key);
  if (unmatched == left.Unmatched.end())
    unmatched = left.Unmatched.emplace(key, left.Pairs.Pair(typeIndex, m.heading.Name()).Unmatched).first;
  if (unmatched->second.empty()) return false;
  std::vector<int> lines;
  for (const pascal::Routine* b : unmatched->second) {
    lines.push_back(b->headingRange.begin.line);
    left.Named.insert(b);
  }
  left.Sentences.push_back("No body was written for " + QualifiedTypeName(source.Model(), typeIndex) + "." +
                           m.heading.Name() + " (" + LineName(m.range.begin.line) + "): the " +
                           (lines.size() == 1 ? "body" : "bodies") + " of that name at " + LinesName(lines) +
                           (lines.size() == 1 ? " differs" : " differ") + " in parameters; Sync Signature brings declaration and body in step");
  return true;
}

void NoteOrphans(const TUnitSource& source, std::size_t typeIndex, TLeftAlone& left) {
  const std::vector<const pascal::Routine*> orphans = left.Pairs.Orphans(typeIndex);
  std::vector<int> lines;
  std::string names;
  for (const pascal::Routine* b : orphans) {
    // Those named in a sentence on a stale pairing are not repeated.
    if (left.Named.count(b)) continue;
    lines.push_back(b->headingRange.begin.line);
    names += (names.empty() ? "" : ", ") + BodyName(*b);
  }
  if (lines.empty()) return;
  left.Sentences.push_back("Not declared in " + QualifiedTypeName(source.Model(), typeIndex) + ": " + names + " (" +
                           LinesName(lines) + "); Declare Method declares a body's method");
}

// The methods of type `typeIndex` in declaration order, each with its body
// or the new body it is to get (only `wanted` ones get one; all when null).
std::vector<TPlannedBody> PlanType(const TUnitSource& source, const TUnitStyle& style, const TBodyIndex& bodies,
                                   std::size_t typeIndex, const pascal::Method* wanted, TLeftAlone* left) {
  const pascal::Unit& unit = source.Model();
  std::vector<TPlannedBody> plan;
  std::vector<std::string> overrides;  // new bodies of overrides
  for (const pascal::Method* m : MethodsInOrder(unit.types[typeIndex])) {
    TPlannedBody entry;
    entry.Existing = bodies.Find(typeIndex, m->heading);
    if (!entry.Existing && (!wanted || wanted == m) && NeedsBody(unit, typeIndex, m->heading) &&
        !(left && StalePairing(source, typeIndex, *m, *left))) {
      entry.NewLines = NewMethodBody(source, style, typeIndex, m->heading);
      if (WouldCallInherited(m->heading)) overrides.push_back(m->heading.Name());
    }
    plan.push_back(std::move(entry));
  }
  if (left && !overrides.empty()) {
    std::string names;
    for (std::size_t i = 0; i < overrides.size(); ++i)
      names += (i == 0 ? "" : i + 1 == overrides.size() ? " and " : ", ") + overrides[i];
    const std::string note = UnseenOverrideNote(source, typeIndex, names);
    if (!note.empty()) left->Sentences.push_back(note);
  }
  return plan;
}

void CompleteType(const TUnitSource& source, const TUnitStyle& style, const TBodyIndex& bodies,
                  std::size_t typeIndex, TInsertions& out, TLeftAlone* left) {
  const pascal::Unit& unit = source.Model();
  const pascal::TypeDecl& type = unit.types[typeIndex];
  if (!HasMethodBodies(type.kind)) return;
  std::vector<const pascal::Property*> properties;
  // The members of a type that an include file declares are that file's to write.
  if (type.include < 0)
    for (const pascal::Property& p : type.properties) properties.push_back(&p);
  TNewAccessors accessors = DeclareMissingMembers(source, typeIndex, properties, out);
  PlaceBodies(source, style,
              WithAccessors(type, PlanType(source, style, bodies, typeIndex, nullptr, left), std::move(accessors)),
              FirstBodyLine(unit, typeIndex), out);
  if (left) NoteOrphans(source, typeIndex, *left);
  for (std::size_t nested : unit.types[typeIndex].nestedTypes) CompleteType(source, style, bodies, nested, out, left);
}

}  // namespace

void CompleteTypeBodies(const TUnitSource& source, std::size_t typeIndex, TInsertions& out) {
  CompleteType(source, source.Style(), source.Bodies(), typeIndex, out, nullptr);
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
  const std::string name = QualifiedTypeName(unit, typeIndex) + "." + method.heading.Name();
  if (!NeedsBody(unit, typeIndex, method.heading))
    return NotedResult({}, name + " takes no body (" + NoBodyReason(unit, typeIndex, method.heading) + ")");
  const TBodyIndex& bodies = source.Bodies();
  if (const pascal::Routine* body = bodies.Find(typeIndex, method.heading))
    return NotedResult({}, name + " has a body already (" + LineName(body->headingRange.begin.line) + ")");
  const TUnitStyle& style = source.Style();
  TInsertions out;
  PlaceBodies(source, style, PlanType(source, style, bodies, typeIndex, &method, nullptr), FirstBodyLine(unit, typeIndex),
              out);
  if (WouldCallInherited(method.heading))
    if (std::string note = UnseenOverrideNote(source, typeIndex, method.heading.Name()); !note.empty())
      return InsertionsResult(out, note + ".");
  return InsertionsResult(out);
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
  const TMethodPairs& pairs = source.Pairs();
  TLeftAlone left{pairs, {}, {}, {}};
  CompleteType(source, style, bodies, *typeIndex, out, &left);
  std::string note;
  for (const std::string& sentence : left.Sentences) note += (note.empty() ? "" : ". ") + sentence;
  if (!note.empty()) note += ".";
  if (note.empty() && out.Empty())
    note = QualifiedTypeName(unit, *typeIndex) + " is complete: every method has a body and every member its " +
           "properties name is declared";
  return InsertionsResult(out, std::move(note));
}

}  // namespace classtools
