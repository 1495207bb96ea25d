#include "classtools/engine/Counterpart.h"

#include <algorithm>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/TypeLookup.h"
#include "pascal/ReadError.h"
#include "pascal/Tokens.h"

namespace classtools {

namespace {

pascal::Position NameOf(const pascal::RoutineHeading& heading) {
  return heading.nameParts.empty() ? heading.range.begin : heading.nameParts.back().range.begin;
}

// Where `out` finds the body `body`: the name in its heading, in the include
// file it stands in when it does (its own name there, found from where the
// routine starts; the start itself when the file cannot be read again).
void PlaceBody(const TUnitSource& source, const pascal::Routine& body, TCounterparts& out) {
  if (body.include < 0 || body.inInclude.Empty()) {
    out.Body = NameOf(body.heading);
    return;
  }
  const pascal::IncludedFile& file = source.Model().includes[static_cast<std::size_t>(body.include)];
  out.BodyFile = file.path;
  out.Body = body.inInclude.begin;
  const std::optional<std::string_view> text = SharedSourceFiles().TextOf(file.path);
  if (!text || body.inInclude.end.offset > text->size()) return;
  const pascal::Position start = body.inInclude.begin;
  // The name stands before the parameters or the heading's ';': only that much is lexed.
  const std::size_t stop = std::min<std::size_t>(text->find_first_of("(;", start.offset), body.inInclude.end.offset);
  try {
    const std::vector<pascal::Token> tokens = pascal::Tokenize(text->substr(start.offset, stop - start.offset));
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const pascal::Token& t = tokens[i];
      if (t.Is("(") || t.Is(";") || t.Is(":")) break;  // past the name
      if (t.kind != pascal::TokenKind::Identifier || !pascal::SameName(t.Name(), body.heading.Name())) continue;
      const pascal::Position at = t.range.begin;
      out.Body = pascal::Position{start.line + at.line, at.line == 0 ? start.column + at.column : at.column,
                                  start.offset + at.offset};
    }
  } catch (const pascal::ReadError&) {
  }
}

std::string Described(const pascal::RoutineHeading& heading, int line) {
  return heading.QualifiedName() + " (" + LineName(line) + ")";
}

// Whether declaration `declared` of a routine outside any type is the one
// that body `body` implements: same name, and the same parameter types
// unless the body leaves its parameter list out.
bool Implements(const pascal::RoutineHeading& body, const pascal::RoutineHeading& declared) {
  if (body.nameParts.size() != 1 || !pascal::SameName(body.Name(), declared.Name())) return false;
  return !body.hasParamList || ParameterKey(body) == ParameterKey(declared);
}

// The type that the qualifier of a body's name names (`TOuter.TInner` of
// `TOuter.TInner.Run`), or none.
std::optional<std::size_t> OwnerOf(const pascal::Unit& unit, const pascal::RoutineHeading& heading) {
  const std::size_t parts = heading.nameParts.size();
  if (parts < 2) return std::nullopt;
  for (std::size_t candidate : unit.FindTypes(heading.nameParts[parts - 2].name)) {
    const std::vector<std::string> path = unit.TypePath(candidate);
    if (path.size() != parts - 1) continue;
    bool same = true;
    for (std::size_t i = 0; i < path.size() && same; ++i) same = pascal::SameName(path[i], heading.nameParts[i].name);
    const pascal::TypeDecl& type = unit.types[candidate];
    if (same && HasMethodBodies(type.kind) && !type.isForward) return candidate;  // not `TFoo = class;`
  }
  return std::nullopt;
}

TCounterparts OfMethod(const TUnitSource& source, std::size_t typeIndex, const pascal::Method& method) {
  TCounterparts out;
  out.Declaration = NameOf(method.heading);
  if (const pascal::Routine* body = source.Bodies().Find(typeIndex, method.heading)) PlaceBody(source, *body, out);
  else out.Message = source.Model().types[typeIndex].name + "." + Described(method.heading, method.range.begin.line) + " has no body in the unit";
  return out;
}

TCounterparts OfMethodBody(const TUnitSource& source, const pascal::Routine& body) {
  const pascal::Unit& unit = source.Model();
  TCounterparts out;
  out.OnBody = true;
  out.Body = NameOf(body.heading);
  if (const std::optional<std::size_t> owner = OwnerOf(unit, body.heading)) {
    for (const pascal::Method& m : unit.types[*owner].methods) {
      if (!pascal::SameName(m.heading.Name(), body.heading.Name())) continue;
      if (source.Bodies().Find(*owner, m.heading) == &body) {
        out.Declaration = NameOf(m.heading);
        return out;
      }
    }
    out.Message = "The body of " + Described(body.heading, body.headingRange.begin.line) + " matches no declaration of " +
                  unit.types[*owner].name;
    return out;
  }
  out.Message = "The type of the body " + Described(body.heading, body.headingRange.begin.line) +
                " is not declared in the unit";
  return out;
}

// A routine outside any type: its declaration in the interface part or its
// `forward` heading, and its body.
TCounterparts OfRoutine(const TUnitSource& source, const pascal::RoutineHeading& heading, int line, bool onBody) {
  const pascal::Unit& unit = source.Model();
  TCounterparts out;
  out.OnBody = onBody;
  (onBody ? out.Body : out.Declaration) = NameOf(heading);
  if (onBody) {
    for (const pascal::RoutineHeading& d : unit.declarations)
      if (Implements(heading, d)) {
        out.Declaration = NameOf(d);
        return out;
      }
    for (const pascal::Routine& r : unit.routines)
      if (r.isForward && Implements(heading, r.heading)) {
        out.Declaration = NameOf(r.heading);
        return out;
      }
    out.Message = "The routine " + Described(heading, line) + " is declared nowhere but in its body";
    return out;
  }
  for (const pascal::Routine& r : unit.routines)
    if (r.hasBody && !r.isForward && Implements(r.heading, heading)) {
      PlaceBody(source, r, out);
      return out;
    }
  out.Message = "The routine " + Described(heading, line) + " has no body in the unit";
  return out;
}

}  // namespace

TCounterparts FindCounterparts(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  if (const auto method = MethodAtLine(unit, line)) {
    const auto [typeIndex, methodIndex] = *method;
    const pascal::TypeDecl& type = unit.types[typeIndex];
    const pascal::Method& m = type.methods[methodIndex];
    if (HasMethodBodies(type.kind) && !m.heading.Has("abstract") && !m.heading.Has("external"))
      return OfMethod(source, typeIndex, m);
    TCounterparts none;
    none.Declaration = NameOf(m.heading);
    none.Message = type.name + "." + Described(m.heading, m.range.begin.line) + " takes no body (" +
                   (HasMethodBodies(type.kind) ? "it is abstract or external" : "a method of an interface") + ")";
    return none;
  }
  for (const pascal::RoutineHeading& d : unit.declarations)
    if (d.range.CoversLine(line)) return OfRoutine(source, d, line, false);
  for (const pascal::Routine& r : unit.routines) {
    if (r.range.begin.line > line) break;
    // A routine of an include file stands at its directive: not on the line.
    if (r.include >= 0 || !r.headingRange.CoversLine(line)) continue;
    if (r.heading.nameParts.size() > 1) return OfMethodBody(source, r);
    if (r.isForward) return OfRoutine(source, r.heading, line, false);
    if (r.hasBody) return OfRoutine(source, r.heading, line, true);
  }
  TCounterparts none;
  none.Message = "No method or routine is declared on " + LineName(line) + ", nor a body's heading";
  return none;
}

}  // namespace classtools
