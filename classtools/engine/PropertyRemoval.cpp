#include "classtools/engine/PropertyRemoval.h"

#include <algorithm>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/LineBlocks.h"
#include "classtools/engine/MethodBody.h"
#include "classtools/engine/NameUses.h"
#include "classtools/engine/TypeLookup.h"
#include "pascal/Token.h"

namespace classtools {

namespace {

// A member of the property, to be removed with it.
struct TAccessor {
  std::string Name;
  bool IsMethod = false;
  pascal::Range Declaration;
  const pascal::Routine* Body = nullptr;
};

using pascal::IsIdentifier;

// Whether field `f` can go by its lines alone: declared by itself on lines
// of its own, not the first of a `var` block (whose keyword would be left
// heading the members after it).
bool FieldOwnsLines(const TUnitSource& source, const pascal::Field& f) {
  if (f.names.size() != 1 || !source.StartsLine(f.range) || !source.EndsLine(f.range)) return false;
  const std::vector<pascal::Token>& tokens = source.Tokens();
  auto it = std::lower_bound(tokens.begin(), tokens.end(), f.range.begin.offset,
                             [](const pascal::Token& t, std::size_t at) { return t.range.begin.offset < at; });
  while (it != tokens.begin()) {
    --it;
    if (it->kind == pascal::TokenKind::Comment || it->kind == pascal::TokenKind::Directive) continue;
    return !it->Is("var") && !it->Is("threadvar");
  }
  return true;
}

// The member of type `typeIndex` that `name` names: a field that owns its
// lines, or a method without overloads. Any other stays, as it cannot go
// without cutting a line or leaving a keyword behind.
std::optional<TAccessor> MemberNamed(const TUnitSource& source, std::size_t typeIndex, const std::string& name,
                                    bool fieldOnly) {
  const pascal::TypeDecl& type = source.Model().types[typeIndex];
  for (const pascal::Field& f : type.fields)
    for (const std::string& n : f.names)
      if (pascal::SameName(n, name)) {
        if (!FieldOwnsLines(source, f)) return std::nullopt;
        return TAccessor{name, false, f.range, nullptr};
      }
  if (fieldOnly) return std::nullopt;
  const pascal::Method* found = nullptr;
  for (const pascal::Method& m : type.methods) {
    if (!pascal::SameName(m.heading.Name(), name)) continue;
    if (found) return std::nullopt;
    found = &m;
  }
  if (!found || UnreadBodyHeading(source, typeIndex, name) >= 0) return std::nullopt;
  const pascal::Routine* body = source.Bodies().Find(typeIndex, found->heading);
  // A body the unit lacks may stand in an included file.
  if (!body && NeedsBody(source.Model(), typeIndex, found->heading) && IncludeInImplementation(source) >= 0)
    return std::nullopt;
  return TAccessor{name, true, found->range, body};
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

  // `Obj[I]` uses a default property without naming it.
  if (property.isDefaultArray)
    return RefusedResult(TRefusalKind::InUse, name + " is the default property of " + unit.types[typeIndex].name +
                                                  " (" + LineName(property.range.begin.line) +
                                                  "): the unit may use it without its name, remove it by hand");
  TUseQuery query;
  query.Name = property.name;
  query.TypeIndex = typeIndex;
  query.IsMethod = false;
  query.Excluded = {property.range};
  if (const std::optional<TNameUse> use = FindUse(source, query))
    return RefusedResult(TRefusalKind::InUse, name + " is still " + UseText(*use) + ": remove that use first");

  // What the specifiers name, and the field FName that accessor methods
  // keep the value in.
  std::vector<std::string> names;
  for (const char* specifier : {"read", "write", "stored"})
    if (const std::string* argument = property.Specifier(specifier); argument && IsIdentifier(*argument))
      names.push_back(*argument);
  names.push_back("F" + property.name);
  std::vector<TAccessor> accessors;
  for (std::size_t n = 0; n < names.size(); ++n) {
    const std::string& member = names[n];
    if (std::any_of(accessors.begin(), accessors.end(),
                    [&](const TAccessor& a) { return pascal::SameName(a.Name, member); }))
      continue;
    if (std::optional<TAccessor> a = MemberNamed(source, typeIndex, member, n + 1 == names.size()))
      accessors.push_back(*a);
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
