#include "classtools/engine/TypeLookup.h"

#include <algorithm>
#include <unordered_map>

#include "classtools/engine/UnitSource.h"

namespace classtools {

namespace {

// The type name an ancestor text names: "specialize TList<T>" -> "TList",
// "Classes.TComponent" -> "TComponent".
std::string AncestorName(std::string text) {
  if (text.rfind("specialize ", 0) == 0) text = text.substr(11);
  // Type arguments go before the qualifier is looked for, since they may hold dots themselves:
  // `TList<Classes.TItem>` must give `TList`, not `TItem>`.
  text = text.substr(0, text.find('<'));
  const std::size_t dot = text.rfind('.');
  if (dot != std::string::npos) text = text.substr(dot + 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Whether type `candidate`, named like the ancestor of type `typeIndex`, is
// that ancestor: another full declaration of the same kind.
bool IsAncestor(const pascal::Unit& unit, std::size_t typeIndex, std::size_t candidate) {
  const pascal::TypeDecl& t = unit.types[candidate];
  return candidate != typeIndex && t.hasBody && !t.isForward && t.kind == unit.types[typeIndex].kind;
}

std::optional<std::size_t> DirectAncestor(const pascal::Unit& unit, std::size_t typeIndex) {
  const pascal::TypeDecl& type = unit.types[typeIndex];
  if (type.ancestors.empty()) return std::nullopt;
  for (std::size_t candidate : unit.FindTypes(AncestorName(type.ancestors.front())))
    if (IsAncestor(unit, typeIndex, candidate)) return candidate;
  return std::nullopt;
}

}  // namespace

bool HasMethodBodies(pascal::TypeKind kind) {
  using pascal::TypeKind;
  return kind == TypeKind::Class || kind == TypeKind::Object || kind == TypeKind::Record ||
         kind == TypeKind::ClassHelper || kind == TypeKind::RecordHelper || kind == TypeKind::TypeHelper;
}

std::optional<std::size_t> TypeAtLine(const pascal::Unit& unit, int line) {
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < unit.types.size(); ++i) {
    const pascal::TypeDecl& t = unit.types[i];
    // A type of an include file stands at its directive: it is not the line's.
    if (!t.IsStructured() || !t.hasBody || t.include >= 0 || !t.range.CoversLine(line)) continue;
    // Nested types come after their enclosing type, so the last match is the innermost.
    found = i;
  }
  return found;
}

int FirstBodyLine(const pascal::Unit& unit, std::size_t typeIndex) {
  std::size_t outer = typeIndex;
  while (unit.types[outer].enclosing >= 0) outer = static_cast<std::size_t>(unit.types[outer].enclosing);
  const pascal::TypeDecl& type = unit.types[outer];
  return type.part == pascal::UnitPart::Interface ? 0 : type.range.end.line + 1;
}

// The pointers lead into type.methods, so they hold while that vector is unchanged.
std::vector<const pascal::Method*> MethodsInOrder(const pascal::TypeDecl& type) {
  std::vector<const pascal::Method*> out;
  for (const pascal::Member& m : type.members)
    if (m.kind == pascal::MemberKind::Method) out.push_back(&type.methods[m.index]);
  return out;
}

std::vector<std::size_t> AncestorsInUnit(const pascal::Unit& unit, std::size_t typeIndex) {
  std::vector<std::size_t> chain;
  std::optional<std::size_t> next = DirectAncestor(unit, typeIndex);
  // Types in faulty source may descend from each other; stopping at a repeat or at the starting
  // type keeps the loop finite.
  while (next && std::find(chain.begin(), chain.end(), *next) == chain.end() && *next != typeIndex) {
    chain.push_back(*next);
    next = DirectAncestor(unit, *next);
  }
  return chain;
}

std::vector<std::size_t> DescendantsInUnit(const pascal::Unit& unit, std::size_t typeIndex) {
  // One pass: each type's direct ancestor through a table of the names, then
  // a walk up from every type, remembering which types are known to descend.
  std::unordered_map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t i = 0; i < unit.types.size(); ++i) byName[LowerCase(unit.types[i].name)].push_back(i);
  std::vector<int> parent(unit.types.size(), -1);
  for (std::size_t i = 0; i < unit.types.size(); ++i) {
    const pascal::TypeDecl& type = unit.types[i];
    if (type.ancestors.empty()) continue;
    auto it = byName.find(LowerCase(AncestorName(type.ancestors.front())));
    if (it == byName.end()) continue;
    for (std::size_t candidate : it->second) {
      if (IsAncestor(unit, i, candidate)) {
        parent[i] = static_cast<int>(candidate);
        break;
      }
    }
  }
  enum : char { kUnknown, kYes, kNo };
  std::vector<char> descends(unit.types.size(), kUnknown);
  descends[typeIndex] = kNo;
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < unit.types.size(); ++i) {
    std::vector<std::size_t> path;
    std::size_t at = i;
    char answer = kNo;
    while (true) {
      if (descends[at] != kUnknown && at != i) {
        answer = descends[at];
        break;
      }
      if (parent[at] < 0 || path.size() > unit.types.size()) break;
      path.push_back(at);
      if (static_cast<std::size_t>(parent[at]) == typeIndex) {
        answer = kYes;
        break;
      }
      at = static_cast<std::size_t>(parent[at]);
    }
    for (std::size_t p : path)
      if (p != typeIndex && descends[p] == kUnknown) descends[p] = answer;
    if (i != typeIndex && descends[i] == kYes && unit.types[i].hasBody) out.push_back(i);
  }
  return out;
}

std::string LineName(int line) { return "line " + std::to_string(line + 1); }

}  // namespace classtools
