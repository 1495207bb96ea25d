#include "classtools/engine/PropertyRemoval.h"

#include <algorithm>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/LineBlocks.h"
#include "classtools/engine/NameUses.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// A member a specifier names, to be removed with the property.
struct TAccessor {
  std::string Name;
  bool IsMethod = false;
  pascal::Range Declaration;
  const pascal::Routine* Body = nullptr;
};

bool IsIdentifier(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
           return c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
         });
}

// The member of type `typeIndex` that `name` names: a field declared alone,
// or a method without overloads. A field declared with others on its line
// stays, as it cannot go without cutting the line.
std::optional<TAccessor> MemberNamed(const TUnitSource& source, std::size_t typeIndex, const std::string& name) {
  const pascal::TypeDecl& type = source.Model().types[typeIndex];
  for (const pascal::Field& f : type.fields)
    for (const std::string& n : f.names)
      if (pascal::SameName(n, name)) {
        if (f.names.size() != 1) return std::nullopt;
        return TAccessor{name, false, f.range, nullptr};
      }
  const pascal::Method* found = nullptr;
  for (const pascal::Method& m : type.methods) {
    if (!pascal::SameName(m.heading.Name(), name)) continue;
    if (found) return std::nullopt;
    found = &m;
  }
  if (!found) return std::nullopt;
  return TAccessor{name, true, found->range, source.Bodies().Find(typeIndex, found->heading)};
}

}  // namespace

TCommandResult RemoveProperty(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  const auto found = MemberAtLine(unit, line, &pascal::TypeDecl::properties);
  if (!found)
    return RefusedResult(TRefusalKind::NothingOnLine, "No property is declared on " + LineName(line) +
                                                          " (Remove Property needs the cursor on a property)");
  const auto [typeIndex, propertyIndex] = *found;
  const pascal::Property& property = unit.types[typeIndex].properties[propertyIndex];
  const std::string name = QualifiedMemberName(unit, typeIndex, property.name);
  std::vector<TLineBlock> blocks{DeclarationBlock(source, property.range, "declaration of " + name)};

  TUseQuery query;
  query.Name = property.name;
  query.TypeIndex = typeIndex;
  query.IsMethod = false;
  query.Excluded = {property.range};
  if (const std::optional<TNameUse> use = FindUse(source, query))
    return RefusedResult(TRefusalKind::InUse, name + " is still " + UseText(*use) + ": remove that use first");

  std::vector<TAccessor> accessors;
  for (const char* specifier : {"read", "write", "stored"}) {
    const std::string* argument = property.Specifier(specifier);
    if (!argument || !IsIdentifier(*argument)) continue;
    if (std::any_of(accessors.begin(), accessors.end(), [&](const TAccessor& a) { return pascal::SameName(a.Name, *argument); }))
      continue;
    if (std::optional<TAccessor> a = MemberNamed(source, typeIndex, *argument)) accessors.push_back(*a);
  }
  // An accessor stays when something outside what goes uses it; what it
  // uses then stays too, so the check runs again until nothing changes.
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<pascal::Range> going{property.range};
    for (const TAccessor& a : accessors) {
      going.push_back(a.Declaration);
      if (a.Body) going.push_back(a.Body->range);
    }
    for (std::size_t i = 0; i < accessors.size(); ++i) {
      query.Name = accessors[i].Name;
      query.IsMethod = accessors[i].IsMethod;
      query.Excluded = going;
      if (FindUse(source, query)) {
        accessors.erase(accessors.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  for (const TAccessor& a : accessors) {
    const std::string what = QualifiedMemberName(unit, typeIndex, a.Name);
    blocks.push_back(DeclarationBlock(source, a.Declaration, "declaration of " + what));
    if (a.Body) blocks.push_back(WithBlankAfter(source, BodyBlock(source, *a.Body, "body of " + what)));
  }
  return EditResult(RemovalEdit(std::move(blocks)));
}

}  // namespace classtools
