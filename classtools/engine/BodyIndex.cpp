/*
 * Matches method declarations to their bodies through lower-case name keys held in one shared
 * buffer, keys_. The constructor indexes the bodies and sorts them by hash; Find looks up the name
 * there and compares parameters. Only when no body matches exactly does Find call Declarations,
 * which builds a second index to judge whether a looser match is unambiguous. The index points
 * into the unit's routines, so the unit must outlive it and stay unchanged.
 */
#include "classtools/engine/BodyIndex.h"

#include <algorithm>
#include <functional>

#include "classtools/engine/UnitSource.h"

namespace classtools {

namespace {

// Lower case without white space: "Array Of  Byte" -> "arrayofbyte".
std::string Squeezed(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += c;
  return LowerCase(out);
}

void AppendLower(std::string& out, std::string_view s) {
  for (char c : s) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// "touter.tinner.run": the name parts of a body's heading.
void AppendBodyNameKey(std::string& out, const pascal::RoutineHeading& heading) {
  // Takes only the names of the parts, so a body headed "TFoo<T>.Run" gets the key "tfoo.run", the
  // same as its declaration.
  for (std::size_t i = 0; i < heading.nameParts.size(); ++i) {
    if (i) out += '.';
    AppendLower(out, heading.nameParts[i].name);
  }
}

// "touter.tinner.": the names of type `typeIndex` and those it is nested in,
// outermost first. A type is read after the one it is nested in, so the chain
// goes to lower indices (and always ends).
void AppendTypePath(std::string& out, const pascal::Unit& unit, int typeIndex) {
  if (typeIndex < 0) return;
  const pascal::TypeDecl& type = unit.types[static_cast<std::size_t>(typeIndex)];
  // An owner whose index is not lower is treated as none, since following it could recurse without
  // end.
  if (type.enclosing < typeIndex) AppendTypePath(out, unit, type.enclosing);
  AppendLower(out, type.name);
  out += '.';
}

// The same key for a declaration: the enclosing types, then the method's name.
void AppendMethodNameKey(std::string& out, const pascal::Unit& unit, std::size_t typeIndex,
                         const pascal::RoutineHeading& heading) {
  AppendTypePath(out, unit, static_cast<int>(typeIndex));
  if (!heading.nameParts.empty()) AppendLower(out, heading.nameParts.back().name);
}

template <class Entry>
bool ByHashThenOrder(const Entry& a, const Entry& b) {
  // Order differs between any two entries of a list, so the result is fully determined even though
  // std::sort is not stable.
  return a.Hash != b.Hash ? a.Hash < b.Hash : a.Order < b.Order;
}

// A plain routine's heading has a single name part; a method body has at least the type and the
// method.
bool IsMethodBody(const pascal::Routine& r) { return r.hasBody && r.heading.nameParts.size() >= 2; }

}  // namespace

std::string MethodNameKey(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  std::string key;
  AppendMethodNameKey(key, unit, typeIndex, heading);
  return key;
}

// Writes one item per name, not per group, so "A, B: Integer" and "A: Integer; B: Integer" give
// equal keys. Parameter names and default values do not enter the key.
std::string ParameterKey(const pascal::RoutineHeading& heading) {
  std::string key;
  for (const pascal::ParameterGroup& group : heading.params)
    for (std::size_t n = 0; n < group.names.size(); ++n)
      key += std::to_string(static_cast<int>(group.modifier)) + ":" + Squeezed(group.type) + ";";
  return key;
}

std::size_t ParameterCount(const pascal::RoutineHeading& heading) {
  std::size_t count = 0;
  for (const pascal::ParameterGroup& group : heading.params) count += group.names.size();
  return count;
}

// Const, yet it appends to the mutable keys_. The entry stores an offset and a length rather than
// a view, because keys_ may move its characters whenever it grows.
template <class Entry, class Append>
void TBodyIndex::Add(std::vector<Entry>& entries, const Append& append, Entry entry) const {
  const std::size_t start = keys_.size();
  append(keys_);
  entry.Key = {start, keys_.size() - start};
  entry.Hash = std::hash<std::string_view>{}(KeyText(entry.Key));
  entry.Order = entries.size();
  entries.push_back(entry);
}

TBodyIndex::TBodyIndex(const pascal::Unit& unit) : unit_(unit) {
  for (const pascal::Routine& r : unit.routines) {
    if (!r.hasBody) continue;
    bodies_.push_back(&r);
    if (!IsMethodBody(r)) continue;
    TNamedBody body;
    body.Body = &r;
    Add(byName_, [&](std::string& out) { AppendBodyNameKey(out, r.heading); }, body);
  }
  // Named searches by halving, so the entries must be sorted before the first lookup.
  std::sort(byName_.begin(), byName_.end(), ByHashThenOrder<TNamedBody>);
}

// The first call fills keys_ and declarations_ behind a const interface, so threads that share an
// index need a lock around Find.
const std::vector<TBodyIndex::TDeclaration>& TBodyIndex::Declarations() const {
  if (declared_) return declarations_;
  for (std::size_t t = 0; t < unit_.types.size(); ++t)
    for (const pascal::Method& m : unit_.types[t].methods) {
      TDeclaration declaration;
      declaration.ParameterCount = ParameterCount(m.heading);
      Add(declarations_, [&](std::string& out) { AppendMethodNameKey(out, unit_, t, m.heading); }, declaration);
    }
  std::sort(declarations_.begin(), declarations_.end(), ByHashThenOrder<TDeclaration>);
  declared_ = true;
  return declarations_;
}

template <class Entry>
std::pair<typename std::vector<Entry>::const_iterator, typename std::vector<Entry>::const_iterator> TBodyIndex::Named(
    const std::vector<Entry>& sorted, std::string_view key) const {
  const std::size_t hash = std::hash<std::string_view>{}(key);
  // Two binary searches bound the run of equal hashes. When the hash is absent both iterators are
  // equal and the caller's loop does not run.
  const auto first = std::partition_point(sorted.begin(), sorted.end(), [&](const Entry& e) { return e.Hash < hash; });
  const auto last = std::partition_point(first, sorted.end(), [&](const Entry& e) { return e.Hash == hash; });
  return {first, last};
}

const pascal::Routine* TBodyIndex::Find(std::size_t typeIndex, const pascal::RoutineHeading& heading) const {
  const std::string nameKey = MethodNameKey(unit_, typeIndex, heading);
  const std::string paramKey = ParameterKey(heading);
  const std::size_t count = ParameterCount(heading);
  const auto [first, last] = Named(byName_, nameKey);
  const pascal::Routine* sameCount = nullptr;
  int sameCountBodies = 0;
  const pascal::Routine* withoutList = nullptr;
  for (auto it = first; it != last; ++it) {
    if (KeyText(it->Key) != nameKey) continue;  // another name of the same hash
    const pascal::RoutineHeading& body = it->Body->heading;
    // An exact match ends the search at once, and the first in text order wins. The looser
    // candidates below are only remembered, since a later body may still match exactly.
    if (ParameterKey(body) == paramKey) return it->Body;
    if (!body.hasParamList && body.params.empty()) withoutList = it->Body;
    if (ParameterCount(body) == count) {
      sameCount = it->Body;
      ++sameCountBodies;
    }
  }
  if (!withoutList && !sameCount) return nullptr;
  const auto [declared, declaredEnd] = Named(Declarations(), nameKey);
  std::ptrdiff_t declarations = 0, declarationsWithCount = 0;
  for (auto it = declared; it != declaredEnd; ++it) {
    if (KeyText(it->Key) != nameKey) continue;
    ++declarations;
    if (it->ParameterCount == count) ++declarationsWithCount;
  }
  // A body without a list says nothing about which overload it belongs to, so it is accepted only
  // if the name is declared no more than once.
  if (withoutList && declarations <= 1) return withoutList;
  // With Run(X: TBytes) and Run(A, B: Integer) declared, a lone body Run(X: SysUtils.TBytes) is
  // taken for the first, as one declaration has one parameter. If Run(X: Integer) were declared
  // too, the count would be 2 and the answer nullptr.
  if (sameCount && sameCountBodies == 1 && declarationsWithCount <= 1) return sameCount;
  return nullptr;
}

}  // namespace classtools
