/*
 * Turns the heading of a method body that has no declaration into a member declaration of its
 * type. DeclareMethod finds the body on the given line, pairs it with the type's declarations of
 * that name, and refuses where a new declaration would clash with them. It then collects the
 * directives, builds the text from the body's own heading and asks Spot for a line. The body
 * itself is never edited: the result is one insertion of one or two lines. Refusals are returned
 * as results, except the one for a type without a usable `end` line, which Spot throws.
 */
#include "classtools/engine/MethodDeclaration.h"

#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/BodyPlacement.h"
#include "classtools/engine/MethodPairs.h"
#include "classtools/engine/TypeLayout.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// Where the new declaration goes: before line `Line`, indented `Indent`.
struct TDeclarationSpot {
  int Line = 0;
  std::string Indent;
  bool NewSection = false;  // a `private` keyword goes before it
  // Filled only together with NewSection; the other spots leave it empty.
  std::string KeywordIndent;
};

// Rebuilds the text between the parentheses from the parsed groups, so spacing and line breaks of
// the body's heading are not kept. Groups A, B of Integer and C of string with default 'x' give
// `A, B: Integer; C: string = 'x'`. The modifier word is joined directly to the first name, so it
// has to bring its own trailing space. An untyped parameter gets no colon.
std::string ParameterGroups(const std::vector<pascal::ParameterGroup>& params) {
  std::string out;
  for (const pascal::ParameterGroup& group : params) {
    if (!out.empty()) out += "; ";
    out += ParamModifierWord(group.modifier);
    for (std::size_t n = 0; n < group.names.size(); ++n) out += (n ? ", " : "") + EscapedName(group.names[n]);
    if (!group.type.empty()) out += ": " + group.type;
    if (!group.defaultValue.empty()) out += " = " + group.defaultValue;
  }
  return out;
}

// The indentation of the members of section `sectionIndex`, else of any member.
std::string MemberIndent(const TUnitSource& source, const pascal::TypeDecl& type, int sectionIndex) {
  std::string any;
  for (const pascal::Method& m : type.methods)
    if (source.StartsLine(m.range)) {
      if (m.section == sectionIndex) return source.Indent(m.range.begin.line);
      // Methods of other sections are remembered as a fallback only; the first one that starts its
      // line wins, and a field of the wanted section still comes before it.
      if (any.empty()) any = source.Indent(m.range.begin.line);
    }
  for (const pascal::Field& f : type.fields)
    if (f.section == sectionIndex && source.StartsLine(f.range)) return source.Indent(f.range.begin.line);
  if (!any.empty()) return any;
  return KeywordIndent(source, type, "    ") + "  ";
}

// Whether line `line` stands outside every conditional region that opens
// inside the type's declaration: a declaration put inside one would be
// there only in some builds, its body in all.
bool OutsideConditionals(const TUnitSource& source, const pascal::TypeDecl& type, int line) {
  int depth = 0;
  for (const pascal::Token& t : source.Tokens()) {
    // Directives ahead of the type are skipped, so a region that encloses the whole type does not
    // count.
    if (t.range.begin.offset < type.range.begin.offset) continue;
    if (t.range.begin.line >= line) break;
    if (t.kind != pascal::TokenKind::Directive) continue;
    const std::string name = pascal::DirectiveName(t);
    if (name == "ifdef" || name == "ifndef" || name == "if" || name == "ifopt" || name == "ifc") ++depth;
    else if (name == "endif" || name == "ifend" || name == "endc") --depth;
  }
  return depth == 0;
}

// After the declaration of the nearest body of the type before `body` that
// has one, else before that of the nearest after it; else in the last
// `private` section, at its end, else in a new one before the type's `end`.
// A spot inside a conditional region, or beside a declaration that shares
// its lines, is passed over for the next one.
TDeclarationSpot Spot(const TUnitSource& source, const TMethodPairs& pairs, std::size_t typeIndex,
                      const pascal::Routine& body) {
  const pascal::TypeDecl& type = source.Model().types[typeIndex];
  const std::vector<const pascal::Routine*>& bodies = pairs.BodiesOf(typeIndex);
  std::size_t at = 0;
  while (at < bodies.size() && bodies[at] != &body) ++at;
  const auto declared = [&](const pascal::Routine* other) -> const pascal::Method* {
    const auto m = pairs.Pair(typeIndex, other->heading.Name()).DeclarationOf(other);
    return m ? &type.methods[*m] : nullptr;
  };
  // Walks backwards from the body, so the closest declared neighbour is tried first and the new
  // declaration follows the order of the bodies.
  for (std::size_t i = at; i-- > 0;)
    if (const pascal::Method* m = declared(bodies[i])) {
      // The insertion goes on the line after the declaration, so nothing else may follow it on its
      // last line; the condition is tested for that next line, not for the declaration's own.
      if (!source.EndsLine(m->range) || !OutsideConditionals(source, type, m->range.end.line + 1)) continue;
      return {m->range.end.line + 1, source.Indent(m->range.begin.line), false, {}};
    }
  for (std::size_t i = at + 1; i < bodies.size(); ++i)
    if (const pascal::Method* m = declared(bodies[i])) {
      // Here the insertion goes above the neighbour, so it is the start of its line that must be
      // free.
      if (!source.StartsLine(m->range) || !OutsideConditionals(source, type, m->range.begin.line)) continue;
      return {m->range.begin.line, source.Indent(m->range.begin.line), false, {}};
    }
  for (std::size_t s = type.sections.size(); s-- > 0;)
    if (IsPrivate(type.sections[s])) {
      const int line = AfterMembers(source, type, static_cast<int>(s));
      // Earlier private sections are not tried once the last one fails; the search falls through
      // to a new section before `end`.
      if (!OutsideConditionals(source, type, line)) break;
      return {line, MemberIndent(source, type, static_cast<int>(s)), false, {}};
    }
  if (!type.endKeyword || !source.StartsLine(*type.endKeyword))
    throw TRefusedError(TRefusalKind::Layout, "The end of " + type.name + " (" + LineName(type.range.end.line) +
                                                  ") shares its line with other code: no place for a private section");
  // Passing -1 asks for no particular section, as the new one has no members to copy from.
  const std::string memberIndent = MemberIndent(source, type, -1);
  return {type.endKeyword->begin.line, memberIndent, true, KeywordIndent(source, type, memberIndent)};
}

}  // namespace

// Class procedures and functions of records, record helpers and type helpers have to be `static`,
// and a body's heading does not say so, so DeclareMethod adds the word. Class constructors and
// operators are other routine kinds and give false, as do classes.
bool StaticByKind(pascal::TypeKind kind, const pascal::RoutineHeading& heading) {
  const bool recordLike = kind == pascal::TypeKind::Record || kind == pascal::TypeKind::RecordHelper ||
                          kind == pascal::TypeKind::TypeHelper;
  return recordLike && heading.isClass &&
         (heading.kind == pascal::RoutineKind::Procedure || heading.kind == pascal::RoutineKind::Function);
}

// Kind, name and result come from `heading`, while generics, parameters and directives are passed
// separately and replace whatever `heading` holds. A class function Calc with A: Integer, result
// Integer and the directive `overload` gives `class function Calc(A: Integer): Integer;
// overload;`.
std::string DeclarationHeading(const pascal::RoutineHeading& heading, const std::vector<pascal::GenericParam>& generics,
                               const std::vector<pascal::ParameterGroup>& params,
                               const std::vector<std::string>& directives) {
  std::string out;
  if (heading.isGeneric) out += "generic ";
  if (heading.isClass) out += "class ";
  out += RoutineKindWord(heading.kind) + " ";
  // An operator's name may be a symbol or a reserved word that must stay as written, so it is not
  // escaped.
  out += heading.kind == pascal::RoutineKind::Operator ? heading.Name() : EscapedName(heading.Name());
  if (!generics.empty()) {
    out += "<";
    for (std::size_t i = 0; i < generics.size(); ++i) {
      out += (i ? ", " : "") + generics[i].name;
      if (!generics[i].constraint.empty()) out += ": " + generics[i].constraint;
    }
    out += ">";
  }
  // Empty parentheses are kept when the heading had them.
  if (!params.empty() || heading.hasParamList) out += "(" + ParameterGroups(params) + ")";
  if (!heading.resultName.empty()) out += " " + heading.resultName;
  if (!heading.resultType.empty()) out += ": " + heading.resultType;
  out += ";";
  for (const std::string& d : directives) out += " " + d + ";";
  return out;
}

// Cut from the source rather than rebuilt from the name, so arguments and letter case survive.
// DeclarationHeading adds the semicolon.
std::string DirectiveText(const TUnitSource& source, const pascal::RoutineDirective& directive) {
  const pascal::Range& r = directive.range;
  return std::string(source.Text().substr(r.begin.offset, r.end.offset - r.begin.offset));
}

TCommandResult DeclareMethod(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  const pascal::Routine* body = BodyHeadingAtLine(source, line);
  if (!body)
    return RefusedResult(TRefusalKind::NothingOnLine, "No method body starts on " + LineName(line) +
                                                          " (Declare Method needs the cursor on the heading of a "
                                                          "method's body)");
  const std::string name = BodyName(*body);
  const std::string at = LineName(body->headingRange.begin.line);
  const TMethodPairs& pairs = source.Pairs();
  const auto typeIndex = pairs.TypeOf(*body);
  if (!typeIndex)
    return RefusedResult(TRefusalKind::NothingOnLine,
                         "The body " + name + " at " + at + " names no class, object, record or helper of the unit");
  const pascal::TypeDecl& type = unit.types[*typeIndex];
  const TNamePairing pairing = pairs.Pair(*typeIndex, body->heading.Name());
  // This test comes before the refusals below, so running the command on a declared body changes
  // nothing and reports no error.
  if (pairing.DeclarationOf(body)) return {};  // declared already: nothing to do
  // A declaration of this name that still lacks a body is probably this body's own with another
  // signature; adding a second one would leave the first without a body.
  if (!pairing.Bodiless.empty()) {
    std::vector<int> lines;
    for (std::size_t m : pairing.Bodiless) lines.push_back(type.methods[m].range.begin.line);
    return RefusedResult(TRefusalKind::Unsupported,
                         name + " is declared without a body at " + LinesName(lines) + ": the body at " + at +
                             " differs from it; Sync Signature brings declaration and body in step");
  }
  if (type.kind == pascal::TypeKind::Record && !type.isAdvanced && !source.AdvancedRecords())
    return RefusedResult(TRefusalKind::Unsupported, "The record " + type.name +
                                                        " cannot have methods here (advanced records are off); the "
                                                        "body is at " + at);

  // Overloads: the others' `overload` is repeated; Delphi's syntax wants it.
  // An ancestor's overloads of the name stay visible only with it too.
  bool overloaded = false;
  for (std::size_t ancestor : AncestorsInUnit(unit, *typeIndex))
    for (const pascal::Method& m : unit.types[ancestor].methods)
      if (pascal::SameName(m.heading.Name(), body->heading.Name()) && m.heading.Has("overload")) overloaded = true;
  // In Delphi mode each existing declaration of the name must already carry `overload`, and the
  // first without it refuses the command. In other modes one that has it is enough for the new
  // declaration to get it too.
  for (std::size_t m : pairing.Declarations) {
    if (type.methods[m].heading.Has("overload")) overloaded = true;
    else if (source.DelphiMode())
      return RefusedResult(TRefusalKind::Unsupported,
                           name + " is declared at " + LineName(type.methods[m].range.begin.line) +
                               " without `overload`: add it there before declaring the body at " + at);
  }
  std::vector<std::string> directives;
  for (const pascal::RoutineDirective& d : body->heading.directives)
    if (IsRepeatedDirective(d.name)) directives.push_back(DirectiveText(source, d));
  if (overloaded) directives.push_back("overload");
  if (StaticByKind(type.kind, body->heading)) directives.push_back("static");
  // Works on a copy reduced to the last name part: the body's `TFoo.Run` is declared as plain
  // `Run` inside the type.
  pascal::RoutineHeading shape = body->heading;
  shape.nameParts = {body->heading.nameParts.back()};
  const std::string declaration =
      DeclarationHeading(shape, body->heading.genericParams, body->heading.params, directives);

  // Chosen after the checks above, since Spot may throw TRefusedError; nothing has been added to
  // `out` by then.
  const TDeclarationSpot spot = Spot(source, pairs, *typeIndex, *body);
  TInsertions out;
  std::vector<std::string> lines;
  // The keyword and the declaration go in as one insertion, which keeps `private` directly above
  // its member.
  if (spot.NewSection) lines.push_back(spot.KeywordIndent + "private");
  lines.push_back(spot.Indent + declaration);
  out.Add(spot.Line, std::move(lines));
  return InsertionsResult(out);
}

}  // namespace classtools
