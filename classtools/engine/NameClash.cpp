#include "classtools/engine/NameClash.h"

#include <algorithm>
#include <span>
#include <vector>

#include "classtools/engine/RoutineTokens.h"

#include "classtools/engine/PropertyType.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// The first match wins, in the order of the loops, and the phrase keeps the declared spelling, not
// the one asked for.
std::optional<TNameClash> MemberOf(const pascal::Unit& unit, std::size_t typeIndex, const std::string& name) {
  const pascal::TypeDecl& type = unit.types[typeIndex];
  const std::string of = " of " + type.name;
  for (const pascal::Field& f : type.fields)
    for (std::size_t i = 0; i < f.names.size(); ++i)
      if (pascal::SameName(f.names[i], name)) return TNameClash{"the field " + f.names[i] + of, f.range.begin.line};
  for (const pascal::Method& m : type.methods)
    if (pascal::SameName(m.heading.Name(), name)) return TNameClash{"the method " + m.heading.Name() + of, m.range.begin.line};
  for (const pascal::Property& p : type.properties)
    if (pascal::SameName(p.name, name)) return TNameClash{"the property " + p.name + of, p.range.begin.line};
  for (const pascal::Constant& c : type.constants)
    if (pascal::SameName(c.name, name)) return TNameClash{"the constant " + c.name + of, c.range.begin.line};
  for (std::size_t nested : type.nestedTypes)
    if (pascal::SameName(unit.types[nested].name, name))
      return TNameClash{"the type " + unit.types[nested].name + of, unit.types[nested].range.begin.line};
  // A type parameter is reported at the line where the type itself begins.
  for (const pascal::GenericParam& g : type.genericParams)
    if (pascal::SameName(g.name, name)) return TNameClash{"the type parameter " + g.name + of, type.range.begin.line};
  return std::nullopt;
}

// The tokens of `tokens` that start inside [from, to).
std::span<const pascal::Token> TokensIn(const std::vector<pascal::Token>& tokens, const pascal::Position& from,
                                        const pascal::Position& to) {
  const auto starts = [](const pascal::Token& t, std::size_t offset) { return t.range.begin.offset < offset; };
  const auto first = std::lower_bound(tokens.begin(), tokens.end(), from.offset, starts);
  const auto last = std::lower_bound(first, tokens.end(), to.offset, starts);
  return {tokens.data() + (first - tokens.begin()), static_cast<std::size_t>(last - first)};
}

// Whether `name` is a parameter of the heading or declared before the body's
// `begin` (a local variable, constant or routine): then every use of it in
// the body is that declaration's, whatever member the type gets. `tokens`
// are the body's code tokens.
bool DeclaredInRoutine(const pascal::Routine& body, const std::vector<pascal::Token>& bodyTokens,
                       const std::string& name) {
  for (const pascal::ParameterGroup& g : body.heading.params)
    for (const std::string& p : g.names)
      if (pascal::SameName(p, name)) return true;
  if (!body.beginKeyword) return false;
  const std::span<const pascal::Token> tokens = TokensIn(bodyTokens, body.headingRange.end, body.beginKeyword->begin);
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
    if (tokens[i].kind == pascal::TokenKind::Identifier && pascal::SameName(tokens[i].Name(), name) &&
        (tokens[i + 1].text == ":" || tokens[i + 1].text == "," || tokens[i + 1].text == "="))
      return true;
  return false;
}

bool HasParameter(const pascal::RoutineHeading& heading, const std::string& name) {
  for (const pascal::ParameterGroup& g : heading.params)
    for (const std::string& p : g.names)
      if (pascal::SameName(p, name)) return true;
  return false;
}

std::optional<TNameClash> UseInType(const TUnitSource& source, TModeDirectives& modes, const TBodyIndex& bodies,
                                    std::size_t typeIndex, const std::string& name, int declaredAt) {
  const pascal::Unit& unit = source.Model();
  const pascal::TypeDecl& type = unit.types[typeIndex];
  // Where members hide locals (every mode but Delphi's), a parameter or
  // local of that name is an error once the member exists; in Delphi's
  // syntax it hides the member and is left alone. A parameter of a method
  // declared before the member is no error: the compiler checks a heading
  // against what is declared above it, and the body's uses are the parameter's.
  const bool strict = source.MembersHideLocals();
  const bool reserved = IsReservedWord(name);
  for (const pascal::Method& m : type.methods) {
    const std::string method = type.name + "." + m.heading.Name();
    if (strict && HasParameter(m.heading, name)) {
      if (m.range.begin.line < declaredAt) continue;
      for (const pascal::ParameterGroup& g : m.heading.params)
        for (const std::string& p : g.names)
          if (pascal::SameName(p, name)) return TNameClash{"the parameter " + p + " of " + method, m.range.begin.line};
    }
    const pascal::Routine* body = bodies.Find(typeIndex, m.heading);
    if (!body) continue;
    const std::vector<pascal::Token> tokens = RoutineCodeTokens(source, modes, body->range);
    if (!strict && DeclaredInRoutine(*body, tokens, name)) continue;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const pascal::Token& t = tokens[i];
      if (t.kind != pascal::TokenKind::Identifier || !pascal::SameName(t.Name(), name)) continue;
      if (reserved && !t.escaped) continue;  // the keyword itself, not a name
      if (i > 0 && tokens[i - 1].text == ".") continue;
      return TNameClash{"the name " + std::string(t.Name()) + " in " + method, t.range.begin.line};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TNameClash> FindMember(const pascal::Unit& unit, std::size_t typeIndex, const std::string& name) {
  if (auto own = MemberOf(unit, typeIndex, name)) return own;
  for (std::size_t ancestor : AncestorsInUnit(unit, typeIndex))
    if (auto inherited = MemberOf(unit, ancestor, name)) return inherited;
  return std::nullopt;
}

std::optional<TNameClash> FindUseInMethods(const TUnitSource& source, const TBodyIndex& bodies, std::size_t typeIndex,
                                           const std::string& name, int declaredAt) {
  TModeDirectives modes(source.Text());
  if (auto own = UseInType(source, modes, bodies, typeIndex, name, declaredAt)) return own;
  for (std::size_t descendant : DescendantsInUnit(source.Model(), typeIndex))
    if (auto use = UseInType(source, modes, bodies, descendant, name, -1)) return use;
  return std::nullopt;
}

}  // namespace classtools
