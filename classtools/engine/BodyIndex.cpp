#include "classtools/engine/BodyIndex.h"

#include <algorithm>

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

std::string BodyNameKey(const pascal::RoutineHeading& heading) {
  std::string key;
  for (std::size_t i = 0; i < heading.nameParts.size(); ++i) key += (i ? "." : "") + LowerCase(heading.nameParts[i].name);
  return key;
}

bool IsMethodBody(const pascal::Routine& r) { return r.hasBody && r.heading.nameParts.size() >= 2; }

}  // namespace

std::string MethodNameKey(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  std::string key = LowerCase(heading.Name());
  for (int i = static_cast<int>(typeIndex); i >= 0; i = unit.types[static_cast<std::size_t>(i)].enclosing)
    key = LowerCase(unit.types[static_cast<std::size_t>(i)].name) + "." + key;
  return key;
}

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

TBodyIndex::TBodyIndex(const pascal::Unit& unit) : unit_(unit) {
  for (const pascal::Routine& r : unit.routines) {
    if (!r.hasBody) continue;
    bodies_.push_back(&r);
    if (IsMethodBody(r)) byName_.emplace(BodyNameKey(r.heading), &r);
  }
  for (std::size_t t = 0; t < unit.types.size(); ++t)
    for (const pascal::Method& m : unit.types[t].methods)
      declarationCounts_[MethodNameKey(unit, t, m.heading)].push_back(ParameterCount(m.heading));
}

int TBodyIndex::DeclarationsWithCount(const std::string& nameKey, std::size_t count) const {
  auto it = declarationCounts_.find(nameKey);
  if (it == declarationCounts_.end()) return 0;
  return static_cast<int>(std::count(it->second.begin(), it->second.end(), count));
}

const pascal::Routine* TBodyIndex::Find(std::size_t typeIndex, const pascal::RoutineHeading& heading) const {
  const std::string nameKey = MethodNameKey(unit_, typeIndex, heading);
  const std::string paramKey = ParameterKey(heading);
  const std::size_t count = ParameterCount(heading);
  auto [first, last] = byName_.equal_range(nameKey);
  const pascal::Routine* sameCount = nullptr;
  int sameCountBodies = 0;
  const pascal::Routine* withoutList = nullptr;
  for (auto it = first; it != last; ++it) {
    const pascal::RoutineHeading& body = it->second->heading;
    if (ParameterKey(body) == paramKey) return it->second;
    if (!body.hasParamList && body.params.empty()) withoutList = it->second;
    if (ParameterCount(body) == count) {
      sameCount = it->second;
      ++sameCountBodies;
    }
  }
  auto counts = declarationCounts_.find(nameKey);
  const std::size_t declarations = counts == declarationCounts_.end() ? 0 : counts->second.size();
  if (withoutList && declarations <= 1) return withoutList;
  if (sameCount && sameCountBodies == 1 && DeclarationsWithCount(nameKey, count) <= 1) return sameCount;
  return nullptr;
}

}  // namespace classtools
