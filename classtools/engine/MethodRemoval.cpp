#include "classtools/engine/MethodRemoval.h"

#include <optional>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/LineBlocks.h"
#include "classtools/engine/MethodBody.h"
#include "classtools/engine/NameUses.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// The method and its body, as far as the unit has them.
struct TMethodParts {
  std::optional<std::size_t> Type;        // the declaring type, when the method is declared
  const pascal::Method* Declaration = nullptr;
  const pascal::Routine* Body = nullptr;
};

// The top-level method body whose text covers `line`.
const pascal::Routine* BodyAtLine(const pascal::Unit& unit, int line) {
  for (const pascal::Routine& r : unit.routines)
    if (r.hasBody && r.heading.nameParts.size() >= 2 && r.range.CoversLine(line)) return &r;
  return nullptr;
}

// The declaration that `body` is the body of.
TMethodParts DeclarationOf(const TUnitSource& source, const pascal::Routine& body) {
  const pascal::Unit& unit = source.Model();
  TMethodParts parts;
  parts.Body = &body;
  for (std::size_t t = 0; t < unit.types.size(); ++t) {
    if (!pascal::SameName(unit.types[t].name, body.heading.nameParts[body.heading.nameParts.size() - 2].name)) continue;
    for (const pascal::Method& m : unit.types[t].methods)
      if (pascal::SameName(m.heading.Name(), body.heading.Name()) && source.Bodies().Find(t, m.heading) == &body) {
        parts.Type = t;
        parts.Declaration = &m;
        return parts;
      }
  }
  return parts;
}

// The type whose path the body's qualified name gives ("TOuter.TInner.Run").
std::optional<std::size_t> OwnerOfBody(const pascal::Unit& unit, const pascal::Routine& body) {
  const std::vector<pascal::NamePart>& parts = body.heading.nameParts;
  for (std::size_t t : unit.FindTypes(parts[parts.size() - 2].name)) {
    const std::vector<std::string> path = unit.TypePath(t);
    if (path.size() != parts.size() - 1) continue;
    bool same = true;
    for (std::size_t i = 0; i < path.size() && same; ++i) same = pascal::SameName(path[i], parts[i].name);
    if (same && unit.types[t].hasBody) return t;
  }
  return std::nullopt;
}

// Whether the calls of override `heading` of type `typeIndex` stay good
// without it: the method it overrides, where the unit declares it, gives the
// same result type (an override may narrow it, which its callers may need).
bool CallsKeepTheirType(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  const auto squeezed = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != ' ') out += c;
    return LowerCase(out);
  };
  for (std::size_t a : AncestorsInUnit(unit, typeIndex))
    for (const pascal::Method& m : unit.types[a].methods)
      if (pascal::SameName(m.heading.Name(), heading.Name()) && ParameterKey(m.heading) == ParameterKey(heading))
        return squeezed(m.heading.resultType) == squeezed(heading.resultType);
  return true;
}

}  // namespace

TCommandResult RemoveMethod(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  TMethodParts parts;
  if (const auto found = MethodAtLine(unit, line)) {
    parts.Type = found->first;
    parts.Declaration = &unit.types[found->first].methods[found->second];
    if (HasMethodBodies(unit.types[found->first].kind))
      parts.Body = source.Bodies().Find(found->first, parts.Declaration->heading);
  } else if (const pascal::Routine* body = BodyAtLine(unit, line)) {
    parts = DeclarationOf(source, *body);
  } else {
    return RefusedResult(TRefusalKind::NothingOnLine, "No method is declared on " + LineName(line) +
                                                          " and no method body covers it (Remove Method needs the "
                                                          "cursor on a method's declaration or body)");
  }
  const pascal::RoutineHeading& heading = parts.Declaration ? parts.Declaration->heading : parts.Body->heading;
  const std::optional<std::size_t> type = parts.Type ? parts.Type : OwnerOfBody(unit, *parts.Body);
  const std::string name = type ? QualifiedMemberName(unit, *type, heading.Name()) : heading.QualifiedName();
  if (parts.Body)
    if (const std::string file = source.IncludeOf(*parts.Body); !file.empty())
      return RefusedResult(TRefusalKind::Layout,
                           "The body of " + name + " stands in the include file " + file + ": remove it there by hand");

  std::vector<TLineBlock> blocks;
  TUseQuery query;
  query.Name = heading.Name();
  if (parts.Declaration) {
    blocks.push_back(DeclarationBlock(source, parts.Declaration->range, "declaration of " + name));
    query.Excluded.push_back(parts.Declaration->range);
  }
  if (type && HasMethodBodies(unit.types[*type].kind))
    if (const int unread = UnreadBodyHeading(source, *type, heading.Name()); unread >= 0)
      return RefusedResult(TRefusalKind::Layout, "A body of " + name + " stands on " + LineName(unread) +
                                                     " in a conditional branch the reader skips: remove it by hand");
  if (!parts.Body && type && NeedsBody(unit, *type, heading))
    if (const int include = IncludeInImplementation(source); include >= 0)
      return RefusedResult(TRefusalKind::Layout, "The body of " + name +
                                                     " is not in the unit: it may stand in the file included on " +
                                                     LineName(include) + ", remove it by hand");
  if (parts.Body) {
    blocks.push_back(WithBlankAfter(source, BodyBlock(source, *parts.Body, "body of " + name)));
    query.Excluded.push_back(parts.Body->range);
  }
  // An override's calls go to the method it overrides once it is gone; only
  // its address (`@Method`, of an abstract one, say) may not be taken then,
  // and a result type it narrows may be what a call needs.
  if (type) {
    query.TypeIndex = *type;
    query.AddressOnly = heading.Has("override") && CallsKeepTheirType(unit, *type, heading);
    if (const std::optional<TNameUse> use = FindUse(source, query))
      return RefusedResult(TRefusalKind::InUse, name + " is still " + UseText(*use) + ": remove that use first");
  }
  return EditResult(RemovalEdit(std::move(blocks)));
}

}  // namespace classtools
