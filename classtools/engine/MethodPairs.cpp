/*
 * Matches the method declarations of a unit's types with their bodies by lower-case qualified name
 * and works out what is left on either side. The constructor fills the type map first, because
 * TypeOf reads it to sort each body under its type and its name. Pair and Orphans leave the choice
 * between overloads to the body index and compare its answers by pointer. The object keeps a
 * reference to the source and pointers obtained from it, so the source must outlive both the
 * object and its results.
 */
#include "classtools/engine/MethodPairs.h"

#include <algorithm>
#include <unordered_set>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/MethodBody.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// "touter.tinner": the name parts of a body's heading but the last, in lower case.
std::string BodyTypeKey(const pascal::RoutineHeading& heading) {
  std::string key;
  // For TOuter.TInner.Run the loop stops before Run and gives "touter.tinner"; a heading with a
  // single name part gives an empty key.
  for (std::size_t i = 0; i + 1 < heading.nameParts.size(); ++i) key += (i ? "." : "") + heading.nameParts[i].name;
  return LowerCase(key);
}

std::string TypeKey(const pascal::Unit& unit, std::size_t typeIndex) {
  std::string key;
  for (const std::string& part : unit.TypePath(typeIndex)) key += (key.empty() ? "" : ".") + part;
  return LowerCase(key);
}

}  // namespace

std::optional<std::size_t> TNamePairing::DeclarationOf(const pascal::Routine* body) const {
  // Declarations and BodyOf run in parallel, so one index serves both. Don't pass nullptr: it
  // would match the first declaration without a body.
  for (std::size_t i = 0; i < Declarations.size(); ++i)
    if (BodyOf[i] == body) return Declarations[i];
  return std::nullopt;
}

TMethodPairs::TMethodPairs(const TUnitSource& source) : source_(source) {
  const pascal::Unit& unit = source.Model();
  for (std::size_t t = 0; t < unit.types.size(); ++t) {
    const pascal::TypeDecl& type = unit.types[t];
    if (!HasMethodBodies(type.kind) || !type.hasBody || type.isForward) continue;
    // try_emplace keeps the first type of a path; a later one with the same path does not replace
    // it.
    typeByPath_.try_emplace(TypeKey(unit, t), t);
  }
  for (const pascal::Routine* body : source.Bodies().Bodies()) {
    if (body->heading.nameParts.size() < 2) continue;
    const std::optional<std::size_t> type = TypeOf(*body);
    if (!type) continue;
    // The key must be built as Pair and HasBodiesNamed build theirs: type path, a dot, then the
    // name, all in lower case.
    byName_[BodyTypeKey(body->heading) + "." + LowerCase(body->heading.Name())].push_back(body);
    byType_[*type].push_back(body);
  }
}

std::optional<std::size_t> TMethodPairs::TypeOf(const pascal::Routine& body) const {
  if (body.heading.nameParts.size() < 2) return std::nullopt;
  const auto found = typeByPath_.find(BodyTypeKey(body.heading));
  if (found == typeByPath_.end()) return std::nullopt;
  return found->second;
}

TNamePairing TMethodPairs::Pair(std::size_t typeIndex, std::string_view name) const {
  const pascal::Unit& unit = source_.Model();
  const pascal::TypeDecl& type = unit.types[typeIndex];
  TNamePairing pairing;
  const auto bodies = byName_.find(TypeKey(unit, typeIndex) + "." + LowerCase(name));
  if (bodies != byName_.end()) pairing.Bodies = bodies->second;
  for (const pascal::Method* m : MethodsInOrder(type)) {
    if (!pascal::SameName(m->heading.Name(), name)) continue;
    // The subtraction gives the method's index only because the pointer points into type.methods
    // itself, not at a copy.
    const std::size_t index = static_cast<std::size_t>(m - type.methods.data());
    // A declaration that takes no body (abstract, external) pairs with none,
    // though the index may take a body without parameter list for it.
    const bool needsBody = NeedsBody(unit, typeIndex, m->heading);
    const pascal::Routine* body =
        pairing.Bodies.empty() || !needsBody ? nullptr : source_.Bodies().Find(typeIndex, m->heading);
    pairing.Declarations.push_back(index);
    pairing.BodyOf.push_back(body);
    if (!body && needsBody) pairing.Bodiless.push_back(index);
  }
  // May hold nullptr for declarations without a body, which matches nothing in Bodies. With three
  // bodies named Run of which two declarations take two, the third becomes Unmatched.
  const std::unordered_set<const pascal::Routine*> taken(pairing.BodyOf.begin(), pairing.BodyOf.end());
  for (const pascal::Routine* body : pairing.Bodies)
    if (!taken.count(body)) pairing.Unmatched.push_back(body);
  return pairing;
}

bool TMethodPairs::HasBodiesNamed(std::size_t typeIndex, std::string_view name) const {
  return byName_.count(TypeKey(source_.Model(), typeIndex) + "." + LowerCase(name)) > 0;
}

const std::vector<const pascal::Routine*>& TMethodPairs::BodiesOf(std::size_t typeIndex) const {
  // Static, so that the returned reference stays valid for a type without bodies.
  static const std::vector<const pascal::Routine*> kNone;
  const auto found = byType_.find(typeIndex);
  return found == byType_.end() ? kNone : found->second;
}

std::vector<const pascal::Routine*> TMethodPairs::Orphans(std::size_t typeIndex) const {
  const std::vector<const pascal::Routine*>& bodies = BodiesOf(typeIndex);
  if (bodies.empty()) return {};
  // Goes through all methods of the type whatever their name, so a body whose name no method has
  // is an orphan too.
  std::unordered_set<const pascal::Routine*> taken;
  for (const pascal::Method& m : source_.Model().types[typeIndex].methods)
    if (NeedsBody(source_.Model(), typeIndex, m.heading))
      if (const pascal::Routine* body = source_.Bodies().Find(typeIndex, m.heading)) taken.insert(body);
  std::vector<const pascal::Routine*> orphans;
  for (const pascal::Routine* body : bodies)
    if (!taken.count(body)) orphans.push_back(body);
  return orphans;
}

const pascal::Routine* BodyHeadingAtLine(const TUnitSource& source, int line) {
  for (const pascal::Routine* body : source.Bodies().Bodies())
    if (body->heading.nameParts.size() >= 2 && body->headingRange.CoversLine(line)) return body;
  return nullptr;
}

std::string BodyName(const pascal::Routine& body) { return body.heading.QualifiedName(); }

std::string LinesName(const std::vector<int>& lines) {
  if (lines.size() == 1) return LineName(lines.front());
  std::string out = "lines ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // For 0-based 11, 19 and 30, index 1 gets ", " and index 2, the last, " and ".
    if (i) out += i + 1 == lines.size() ? " and " : ", ";
    out += std::to_string(lines[i] + 1);
  }
  return out;
}

}  // namespace classtools
