#include "classtools/engine/BodyIndex.h"

#include <algorithm>
#include <functional>

#include "classtools/engine/UnitSource.h"

namespace classtools {

namespace {

void AppendLower(std::string& out, std::string_view s) {
  for (char c : s) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The parameter types as ParameterKey gives them, onto `out`: per name, the
// modifier's number, ':', the type in lower case without white space ("Array
// Of  Byte" -> "arrayofbyte") and ';'.
void AppendParameterKey(std::string& out, const pascal::RoutineHeading& heading) {
  for (const pascal::ParameterGroup& group : heading.params)
    for (std::size_t n = 0; n < group.names.size(); ++n) {
      out += std::to_string(static_cast<int>(group.modifier));
      out += ':';
      for (char c : group.type)
        if (c != ' ' && c != '\t') out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      out += ';';
    }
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

// Name and parameter keys are joined by a character neither holds.
constexpr char kParametersAfter = '\x01';
constexpr char kCountAfter = '\x02';

void AppendCountKey(std::string& out, std::size_t count) {
  out += kCountAfter;
  out += std::to_string(count);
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

std::string ParameterKey(const pascal::RoutineHeading& heading) {
  std::string key;
  AppendParameterKey(key, heading);
  return key;
}

std::size_t ParameterCount(const pascal::RoutineHeading& heading) {
  std::size_t count = 0;
  for (const pascal::ParameterGroup& group : heading.params) count += group.names.size();
  return count;
}

template <class Append>
void TBodyIndex::Add(std::vector<TEntry>& entries, const Append& append, const pascal::Routine* body) const {
  TEntry entry;
  const std::size_t start = keys_.size();
  append(keys_);
  entry.Key = {start, keys_.size() - start};
  entry.Hash = std::hash<std::string_view>{}(KeyText(entry.Key));
  entry.Order = entries.size();
  entry.Body = body;
  entries.push_back(entry);
}

TBodyIndex::TGroups TBodyIndex::Grouped(std::vector<TEntry>& entries) const {
  // Keys are compared only where hashes are equal: mostly between entries of
  // one key, the overloads of a name.
  std::sort(entries.begin(), entries.end(), [this](const TEntry& a, const TEntry& b) {
    if (a.Hash != b.Hash) return a.Hash < b.Hash;
    if (const int c = KeyText(a.Key).compare(KeyText(b.Key))) return c < 0;
    return a.Order < b.Order;
  });
  TGroups groups;
  for (const TEntry& e : entries) {
    if (groups.empty() || groups.back().Hash != e.Hash || KeyText(groups.back().Key) != KeyText(e.Key))
      groups.push_back({e.Hash, e.Key, 0, e.Body, nullptr});
    ++groups.back().Count;
    groups.back().Last = e.Body;
  }
  entries.clear();
  return groups;
}

const TBodyIndex::TGroup* TBodyIndex::Lookup(const TGroups& groups, std::string_view key) const {
  const std::size_t hash = std::hash<std::string_view>{}(key);
  auto it = std::partition_point(groups.begin(), groups.end(), [&](const TGroup& g) { return g.Hash < hash; });
  for (; it != groups.end() && it->Hash == hash; ++it)
    if (KeyText(it->Key) == key) return &*it;
  return nullptr;
}

TBodyIndex::TBodyIndex(const pascal::Unit& unit) : unit_(unit) {
  std::vector<TEntry> byParameters, byCount, unlisted;
  for (const pascal::Routine& r : unit.routines) {
    if (!r.hasBody) continue;
    bodies_.push_back(&r);
    if (!IsMethodBody(r)) continue;
    const pascal::RoutineHeading& heading = r.heading;
    Add(byParameters, [&](std::string& out) {
      AppendBodyNameKey(out, heading);
      out += kParametersAfter;
      AppendParameterKey(out, heading);
    }, &r);
    Add(byCount, [&](std::string& out) {
      AppendBodyNameKey(out, heading);
      AppendCountKey(out, ParameterCount(heading));
    }, &r);
    if (!heading.hasParamList && heading.params.empty())
      Add(unlisted, [&](std::string& out) { AppendBodyNameKey(out, heading); }, &r);
  }
  byParameters_ = Grouped(byParameters);
  byCount_ = Grouped(byCount);
  unlisted_ = Grouped(unlisted);
}

void TBodyIndex::IndexDeclarations() const {
  if (declared_) return;
  std::vector<TEntry> byName, byCount;
  for (std::size_t t = 0; t < unit_.types.size(); ++t)
    for (const pascal::Method& m : unit_.types[t].methods) {
      Add(byName, [&](std::string& out) { AppendMethodNameKey(out, unit_, t, m.heading); }, nullptr);
      Add(byCount, [&](std::string& out) {
        AppendMethodNameKey(out, unit_, t, m.heading);
        AppendCountKey(out, ParameterCount(m.heading));
      }, nullptr);
    }
  declaredByName_ = Grouped(byName);
  declaredByCount_ = Grouped(byCount);
  declared_ = true;
}

const pascal::Routine* TBodyIndex::Find(std::size_t typeIndex, const pascal::RoutineHeading& heading) const {
  std::string key = MethodNameKey(unit_, typeIndex, heading);
  const std::size_t nameLength = key.size();
  key += kParametersAfter;
  AppendParameterKey(key, heading);
  if (const TGroup* same = Lookup(byParameters_, key)) return same->First;
  // No body with the same parameter types: one without a parameter list, or
  // the only one with as many parameters, when no other declaration could
  // be its method.
  key.resize(nameLength);
  const TGroup* withoutList = Lookup(unlisted_, key);
  AppendCountKey(key, ParameterCount(heading));
  const TGroup* sameCount = Lookup(byCount_, key);
  if (!withoutList && !sameCount) return nullptr;
  IndexDeclarations();
  const TGroup* declaredWithCount = Lookup(declaredByCount_, key);
  key.resize(nameLength);
  const TGroup* declared = Lookup(declaredByName_, key);
  if (withoutList && (!declared || declared->Count <= 1)) return withoutList->Last;
  if (sameCount && sameCount->Count == 1 && (!declaredWithCount || declaredWithCount->Count <= 1)) return sameCount->Last;
  return nullptr;
}

}  // namespace classtools
