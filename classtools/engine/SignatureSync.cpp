#include "classtools/engine/SignatureSync.h"

#include <algorithm>
#include <functional>
#include <map>

#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/MethodBody.h"
#include "classtools/engine/MethodDeclaration.h"
#include "classtools/engine/MethodPairs.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// A piece of the text to replace.
struct TSplice {
  pascal::Range Range;
  std::string Text;
};

// The lines that `splices` (ascending, apart) touch, each run of touched
// lines replaced by its new text.
TLineEdit LinesOf(const TUnitSource& source, const std::vector<TSplice>& splices) {
  TLineEdit edit;
  std::size_t i = 0;
  while (i < splices.size()) {
    const int first = splices[i].Range.begin.line;
    int last = splices[i].Range.end.line;
    std::size_t j = i + 1;
    while (j < splices.size() && splices[j].Range.begin.line <= last) last = std::max(last, splices[j++].Range.end.line);
    const std::size_t start = splices[i].Range.begin.offset - static_cast<std::size_t>(splices[i].Range.begin.column);
    std::string text;
    std::size_t at = start;
    const std::string_view all = source.Text();
    for (std::size_t k = i; k < j; ++k) {
      text.append(all.substr(at, splices[k].Range.begin.offset - at));
      text += splices[k].Text;
      at = splices[k].Range.end.offset;
    }
    // The rest of the last line, without its line end.
    const std::size_t lastStart = splices[j - 1].Range.end.offset - static_cast<std::size_t>(splices[j - 1].Range.end.column);
    const std::size_t lastEnd = lastStart + source.Line(last).size();
    if (at < lastEnd) text.append(all.substr(at, lastEnd - at));
    TLineReplacement r{first, last - first + 1, {}};
    std::string line;
    for (std::size_t c = 0; c < text.size(); ++c) {
      if (text[c] == '\r' || text[c] == '\n') {
        if (text[c] == '\r' && c + 1 < text.size() && text[c + 1] == '\n') ++c;
        r.Lines.push_back(std::move(line));
        line.clear();
      } else {
        line += text[c];
      }
    }
    r.Lines.push_back(std::move(line));
    edit.push_back(std::move(r));
    i = j;
  }
  return edit;
}

// One parameter of a heading, its group's parts copied.
struct TParam {
  std::string Name, Type, Default;
  pascal::ParamModifier Modifier = pascal::ParamModifier::None;
};

std::vector<TParam> Flat(const pascal::RoutineHeading& heading) {
  std::vector<TParam> out;
  for (const pascal::ParameterGroup& g : heading.params)
    for (const std::string& name : g.names) out.push_back({name, g.type, g.defaultValue, g.modifier});
  return out;
}

std::string Squeezed(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return LowerCase(out);
}

// The body's directives that are not calling conventions, as " name;" texts.
std::string BodyOnlyDirectives(const TUnitSource& source, const pascal::RoutineHeading& body) {
  std::string out;
  for (const pascal::RoutineDirective& d : body.directives)
    if (!IsRepeatedDirective(d.name)) out += " " + DirectiveText(source, d) + ";";
  return out;
}

std::string Named(const pascal::Unit& unit, std::size_t typeIndex, const pascal::Method& m) {
  return QualifiedTypeName(unit, typeIndex) + "." + m.heading.Name();
}

// A `with` statement among a body's code tokens: the indices of its `with`
// and `do`, and of the last token of the statement after `do`.
struct TWith {
  std::size_t With = 0, Do = 0, Last = 0;
};

// Every `with` statement of `tokens`. The statement after `do` is a block to
// its `end`, else it goes up to the `;` or the `end` that closes it (an
// `else` of an enclosing `if` may count in: a wider span only refuses more).
std::vector<TWith> WithStatements(const std::vector<const pascal::Token*>& tokens) {
  const auto opens = [](const pascal::Token& t) { return t.Is("begin") || t.Is("case") || t.Is("try") || t.Is("asm"); };
  std::vector<TWith> withs;
  for (std::size_t w = 0; w < tokens.size(); ++w) {
    if (!tokens[w]->Is("with")) continue;
    std::size_t k = w + 1;
    while (k < tokens.size() && !tokens[k]->Is("do")) ++k;
    if (k >= tokens.size()) break;
    TWith with{w, k, k};
    int depth = 0;
    for (++k; k < tokens.size(); ++k) {
      const pascal::Token& t = *tokens[k];
      if (opens(t)) {
        ++depth;
      } else if (t.Is("end")) {
        if (depth == 0) break;
        if (--depth == 0 && opens(*tokens[with.Do + 1])) {  // the block after `do` ends
          with.Last = k;
          break;
        }
      } else if (depth == 0 && t.Is(";")) {
        break;
      }
      with.Last = k;
    }
    withs.push_back(with);
  }
  return withs;
}

// The body's heading from the declaration, and the renames of its parameters.
std::vector<TSplice> BodyFromDeclaration(const TUnitSource& source, std::size_t typeIndex, const pascal::Method& decl,
                                         const pascal::Routine& body) {
  const pascal::Unit& unit = source.Model();
  const std::string kept = BodyOnlyDirectives(source, body.heading);
  const std::string heading = BodyHeading(unit, typeIndex, decl.heading) + kept;
  // Names are alike in any letter case: a heading that differs only so, or
  // in spacing, is in step already.
  if (LowerCase(heading) == LowerCase(BodyHeading(unit, typeIndex, body.heading) + kept)) return {};
  std::vector<TSplice> splices{{body.headingRange, heading}};

  // Renamed parameters: the same count, another name at the same place.
  const std::vector<TParam> from = Flat(body.heading), to = Flat(decl.heading);
  struct TRename {
    std::string Old, New;
  };
  std::map<std::string, TRename> renames;  // old name in lower case -> the rename
  if (from.size() == to.size())
    for (std::size_t i = 0; i < from.size(); ++i)
      if (!pascal::SameName(from[i].Name, to[i].Name)) renames[LowerCase(from[i].Name)] = {from[i].Name, to[i].Name};
  if (renames.empty()) return splices;
  const std::string where = "the body of " + Named(unit, typeIndex, decl) + " (" + LineName(body.range.begin.line) + ")";
  // A nested routine may declare an old name again (a parameter, a local):
  // there a use is not the parameter's.
  const std::function<void(const pascal::Routine&)> refuseRedeclared = [&](const pascal::Routine& nested) {
    const pascal::Position end = nested.beginKeyword ? nested.beginKeyword->begin : nested.range.end;
    for (const pascal::Token* t : source.CodeTokensIn({nested.range.begin, end}))
      if (t->kind == pascal::TokenKind::Identifier && renames.count(LowerCase(t->Name())))
        throw TRefusedError(TRefusalKind::NameClash, "Cannot rename the parameter " + std::string(t->Name()) + " in " +
                                                         where + ": the nested routine " + nested.heading.Name() + " at " +
                                                         LineName(nested.range.begin.line) + " declares that name again");
    for (const pascal::Routine& inner : nested.nested) refuseRedeclared(inner);
  };
  for (const pascal::Routine& nested : body.nested) refuseRedeclared(nested);
  const pascal::Range inside{body.headingRange.end, body.range.end};
  const std::vector<const pascal::Token*> tokens = source.CodeTokensIn(inside);
  // Inside a `with` statement a name may be a field of what it names.
  const std::vector<TWith> withs = WithStatements(tokens);
  const auto refuseInWith = [&](std::size_t k) {
    for (const TWith& with : withs)
      if (with.Do < k && k <= with.Last)
        throw TRefusedError(TRefusalKind::NameClash,
                            "Cannot rename the parameter " + std::string(tokens[k]->Name()) + " in " + where +
                                ": its use at " + LineName(tokens[k]->range.begin.line) + " stands in the with statement at " +
                                LineName(tokens[with.With]->range.begin.line) + ", where the name may be a field");
  };
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const pascal::Token& t = *tokens[k];
    if (t.kind != pascal::TokenKind::Identifier) continue;
    if (k > 0 && tokens[k - 1]->Is(".")) continue;  // a member of something else
    const auto renamed = renames.find(LowerCase(t.Name()));
    if (renamed == renames.end()) {
      for (const auto& entry : renames) {
        const TRename& r = entry.second;
        if (pascal::SameName(t.Name(), r.New))
          throw TRefusedError(TRefusalKind::NameClash, "Cannot rename the parameter " + r.Old + " to " + r.New + " in " +
                                                           where + ": " + r.New + " is declared or used there, at " +
                                                           LineName(t.range.begin.line));
      }
      continue;
    }
    if (k + 1 < tokens.size() && tokens[k + 1]->Is(":"))
      throw TRefusedError(TRefusalKind::NameClash, "Cannot rename the parameter " + std::string(t.Name()) + " in " +
                                                       where + ": the name is declared again there, at " +
                                                       LineName(t.range.begin.line));
    refuseInWith(k);
    splices.push_back({t.range, EscapedName(renamed->second.New)});
  }
  return splices;
}

// The declaration's heading from the body.
std::vector<TSplice> DeclarationFromBody(const TUnitSource& source, const pascal::TypeDecl& type,
                                         const pascal::Method& decl, const pascal::Routine& body) {
  const auto write = [&](const pascal::RoutineHeading& from) {
    // A parameter's own default value, else the declaration's for a
    // parameter of the same name and type (or, renamed, at the same place);
    // only a trailing run is kept.
    const std::vector<TParam> old = Flat(decl.heading);
    std::vector<TParam> params = Flat(from);
    const auto alike = [](const TParam& a, const TParam& b) {
      return Squeezed(a.Type) == Squeezed(b.Type) && a.Modifier == b.Modifier;
    };
    for (std::size_t i = 0; i < params.size(); ++i) {
      TParam& p = params[i];
      for (const TParam& o : old)
        if (p.Default.empty() && pascal::SameName(o.Name, p.Name) && alike(o, p)) p.Default = o.Default;
      // A parameter renamed in place keeps its default value too.
      if (p.Default.empty() && params.size() == old.size() && alike(old[i], p)) {
        bool nameTaken = false;
        for (const TParam& o : old) nameTaken = nameTaken || pascal::SameName(o.Name, p.Name);
        if (!nameTaken) p.Default = old[i].Default;
      }
    }
    bool trailing = true;
    for (std::size_t i = params.size(); i-- > 0;) {
      if (params[i].Default.empty()) trailing = false;
      if (!trailing) params[i].Default.clear();
    }
    // The groups as written, split where a parameter has a default value.
    std::vector<pascal::ParameterGroup> groups;
    std::size_t n = 0;
    for (const pascal::ParameterGroup& g : from.params) {
      for (std::size_t k = 0; k < g.names.size(); ++k, ++n) {
        const bool startsGroup = k == 0 || !params[n].Default.empty() || !params[n - 1].Default.empty();
        if (startsGroup) groups.push_back({g.modifier, {}, g.type, params[n].Default, {}});
        groups.back().names.push_back(g.names[k]);
      }
    }
    // The generic parameters, with the declaration's constraints.
    std::vector<pascal::GenericParam> generics = from.genericParams;
    for (pascal::GenericParam& g : generics)
      for (const pascal::GenericParam& o : decl.heading.genericParams)
        if (pascal::SameName(o.name, g.name)) g.constraint = o.constraint;
    // The declaration's directives, its calling convention replaced by the body's.
    std::vector<std::string> conventions, directives;
    for (const pascal::RoutineDirective& d : from.directives)
      if (IsRepeatedDirective(d.name)) conventions.push_back(DirectiveText(source, d));
    bool placed = false;
    static const char* const kHints[] = {"deprecated", "platform", "library", "experimental", "unimplemented"};
    for (const pascal::RoutineDirective& d : decl.heading.directives) {
      const bool hint = std::find(std::begin(kHints), std::end(kHints), d.name) != std::end(kHints);
      if (!placed && (IsRepeatedDirective(d.name) || hint)) {
        directives.insert(directives.end(), conventions.begin(), conventions.end());
        placed = true;
      }
      if (!IsRepeatedDirective(d.name)) directives.push_back(DirectiveText(source, d));
    }
    if (!placed) directives.insert(directives.end(), conventions.begin(), conventions.end());
    // A record's class method is static, and no other method is.
    const bool wasStatic = StaticByKind(type.kind, decl.heading), isStatic = StaticByKind(type.kind, from);
    const auto isStaticText = [](const std::string& d) { return pascal::SameName(d, "static"); };
    if (wasStatic && !isStatic)
      directives.erase(std::remove_if(directives.begin(), directives.end(), isStaticText), directives.end());
    if (isStatic && std::none_of(directives.begin(), directives.end(), isStaticText)) directives.push_back("static");
    pascal::RoutineHeading shape = from;
    shape.nameParts = {decl.heading.nameParts.back()};
    return DeclarationHeading(shape, generics, groups, directives);
  };
  // A body in Delphi's syntax may leave out its parameters and result: they are the declaration's.
  pascal::RoutineHeading from = body.heading;
  if (!from.hasParamList && from.params.empty() && source.DelphiMode()) {
    from.params = decl.heading.params;
    from.hasParamList = decl.heading.hasParamList;
    if (from.resultType.empty()) from.resultType = decl.heading.resultType;
  }
  const std::string heading = write(from);
  // Nothing to do when the declaration says the same already (letter case
  // and spacing aside).
  if (LowerCase(heading) == LowerCase(write(decl.heading))) return {};
  return {{decl.range, heading}};
}

// The candidates of an ambiguous pairing, for the message.
std::string Candidates(const pascal::TypeDecl& type, const TNamePairing& pairing) {
  std::vector<int> bodies, declarations;
  for (const pascal::Routine* b : pairing.Unmatched) bodies.push_back(b->headingRange.begin.line);
  for (std::size_t m : pairing.Bodiless) declarations.push_back(type.methods[m].range.begin.line);
  std::string out;
  if (!declarations.empty()) out += "declarations without a body at " + LinesName(declarations);
  if (!bodies.empty()) out += std::string(out.empty() ? "" : ", ") + "bodies without a declaration at " + LinesName(bodies);
  return out;
}

TCommandResult FromDeclaration(const TUnitSource& source, std::size_t typeIndex, std::size_t methodIndex) {
  const pascal::Unit& unit = source.Model();
  const pascal::TypeDecl& type = unit.types[typeIndex];
  const pascal::Method& decl = type.methods[methodIndex];
  const std::string name = Named(unit, typeIndex, decl);
  const std::string at = LineName(decl.range.begin.line);
  if (!HasMethodBodies(type.kind) || !NeedsBody(unit, typeIndex, decl.heading))
    return RefusedResult(TRefusalKind::Unsupported, name + " (" + at + ") takes no body to bring in step");
  const TMethodPairs& pairs = source.Pairs();
  const TNamePairing pairing = pairs.Pair(typeIndex, decl.heading.Name());
  const pascal::Routine* body = nullptr;
  for (std::size_t i = 0; i < pairing.Declarations.size(); ++i)
    if (pairing.Declarations[i] == methodIndex) body = pairing.BodyOf[i];
  if (!body) {
    if (pairing.Unmatched.empty())
      return RefusedResult(TRefusalKind::Incomplete,
                           name + " (" + at + ") has no body to bring in step: Complete Method writes one");
    if (pairing.Unmatched.size() != 1 || pairing.Bodiless.size() != 1)
      return RefusedResult(TRefusalKind::Ambiguous, "Cannot tell which body of " + name + " belongs to the declaration at " +
                                                        at + ": " + Candidates(type, pairing));
    body = pairing.Unmatched.front();
  }
  if (const std::string file = source.IncludeOf(*body); !file.empty())
    return RefusedResult(TRefusalKind::Layout, "The body of " + name + " stands in the include file " + file +
                                                   ": bring its heading in step there");
  return EditResult(LinesOf(source, BodyFromDeclaration(source, typeIndex, decl, *body)));
}

TCommandResult FromBody(const TUnitSource& source, const pascal::Routine& body) {
  const pascal::Unit& unit = source.Model();
  const std::string name = BodyName(body);
  const std::string at = LineName(body.headingRange.begin.line);
  const TMethodPairs& pairs = source.Pairs();
  const auto typeIndex = pairs.TypeOf(body);
  if (!typeIndex)
    return RefusedResult(TRefusalKind::NothingOnLine,
                         "The body " + name + " at " + at + " names no class, object, record or helper of the unit");
  const pascal::TypeDecl& type = unit.types[*typeIndex];
  const TNamePairing pairing = pairs.Pair(*typeIndex, body.heading.Name());
  std::optional<std::size_t> decl = pairing.DeclarationOf(&body);
  if (!decl) {
    if (pairing.Bodiless.empty())
      return RefusedResult(TRefusalKind::Incomplete,
                           name + " (" + at + ") has no declaration to bring in step: Declare Method writes one");
    if (pairing.Unmatched.size() != 1 || pairing.Bodiless.size() != 1)
      return RefusedResult(TRefusalKind::Ambiguous, "Cannot tell which declaration of " + name +
                                                        " belongs to the body at " + at + ": " + Candidates(type, pairing));
    decl = pairing.Bodiless.front();
  }
  return EditResult(LinesOf(source, DeclarationFromBody(source, type, type.methods[*decl], body)));
}

}  // namespace

TCommandResult SyncSignature(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  if (const auto found = MethodAtLine(unit, line)) return FromDeclaration(source, found->first, found->second);
  if (const pascal::Routine* body = BodyHeadingAtLine(source, line)) return FromBody(source, *body);
  return RefusedResult(TRefusalKind::NothingOnLine, "No method declaration or body heading is on " + LineName(line) +
                                                        " (Sync Signature needs the cursor on one of them)");
}

}  // namespace classtools
