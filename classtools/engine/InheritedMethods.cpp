#include "classtools/engine/InheritedMethods.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/BodyPlacement.h"
#include "classtools/engine/MethodBody.h"
#include "classtools/engine/NameClash.h"
#include "classtools/engine/OtherUnits.h"
#include "classtools/engine/TypeLayout.h"
#include "classtools/engine/TypeLookup.h"
#include "classtools/engine/UnitStyle.h"
#include "pascal/ReadError.h"

namespace classtools {

namespace {

// A generic type's parameters and the text each stands for in the class.
using TGenericArgs = std::vector<std::pair<std::string, std::string>>;

// A type as an ancestor list names it: "specialize Generics.TBase<Integer, T>"
// -> Unit "Generics", Name "TBase", Args {"Integer", "T"}.
struct TTypeRef {
  std::string Unit, Name;
  std::vector<std::string> Args;
};

// The tokens joined as written: a blank where the text had blanks or comments.
std::string Joined(const std::vector<const pascal::Token*>& tokens, const TGenericArgs& args) {
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const pascal::Token& t = *tokens[i];
    if (i && t.range.begin.offset != tokens[i - 1]->range.end.offset) out += ' ';
    std::string text(t.text);
    const bool member = i && tokens[i - 1]->Is(".");
    if (t.kind == pascal::TokenKind::Identifier && !member)
      for (const auto& [name, value] : args)
        if (pascal::SameName(t.Name(), name)) text = value;
    out += text;
  }
  return out;
}

std::vector<pascal::Token> CodeTokens(std::string_view text) {
  std::vector<pascal::Token> tokens;
  for (const pascal::Token& t : pascal::Tokenize(text))
    if (t.kind != pascal::TokenKind::Comment && t.kind != pascal::TokenKind::Directive) tokens.push_back(t);
  return tokens;
}

// `text` (a type as the model gives it) with the generic parameters replaced.
std::string Substituted(const std::string& text, const TGenericArgs& args) {
  if (args.empty() || text.empty()) return text;
  const std::vector<pascal::Token> tokens = CodeTokens(text);
  std::vector<const pascal::Token*> views;
  for (const pascal::Token& t : tokens) views.push_back(&t);
  return Joined(views, args);
}

TTypeRef ParseTypeRef(const std::string& text) {
  TTypeRef ref;
  std::vector<pascal::Token> tokens;
  try {
    tokens = CodeTokens(text);
  } catch (const pascal::ReadError&) {
    ref.Name = text;
    return ref;
  }
  std::size_t i = 0;
  if (i < tokens.size() && tokens[i].Is("specialize")) ++i;
  std::string dotted;
  for (; i < tokens.size() && !tokens[i].Is("<"); ++i) dotted += std::string(tokens[i].text);
  const std::size_t dot = dotted.rfind('.');
  ref.Name = dot == std::string::npos ? dotted : dotted.substr(dot + 1);
  if (dot != std::string::npos) ref.Unit = dotted.substr(0, dot);
  if (i >= tokens.size()) return ref;
  // The arguments between the outer < and >, split at the commas of depth 1.
  int depth = 0;
  std::vector<const pascal::Token*> arg;
  for (; i < tokens.size(); ++i) {
    const pascal::Token& t = tokens[i];
    const bool open = t.Is("<") || t.Is("(") || t.Is("["), close = t.Is(">") || t.Is(")") || t.Is("]");
    if (open && depth++ == 0) continue;
    if ((close && --depth == 0) || (t.Is(",") && depth == 1)) {
      ref.Args.push_back(Joined(arg, {}));
      arg.clear();
      if (depth == 0) break;
      continue;
    }
    arg.push_back(&t);
  }
  return ref;
}

// What type `typeIndex`'s parameters stand for, given the reference `ref` to
// it whose arguments are written in terms of `outer`.
TGenericArgs ArgsOf(const pascal::TypeDecl& type, const TTypeRef& ref, const TGenericArgs& outer) {
  TGenericArgs args;
  for (std::size_t i = 0; i < type.genericParams.size() && i < ref.Args.size(); ++i)
    args.emplace_back(type.genericParams[i].name, Substituted(ref.Args[i], outer));
  return args;
}

// One type of a chain (in the unit or a unit it uses), with what its
// generic parameters stand for.
struct TLink {
  TTypeAt At;
  TGenericArgs Args;

  const pascal::TypeDecl& Type() const { return At.Type(); }
};

// The ancestors of `start` that the unit or the units it uses declare,
// nearest first, and the first one that none of them declares (empty when
// the chain ends in a type without ancestor).
struct TChain {
  std::vector<TLink> Links;
  std::string Unseen;  // the ancestor's text as written
};

TChain ChainOf(const TUnitSource& source, const TLink& start) {
  TChain chain;
  for (const TTypeAt& next : AncestorsAcrossUnits(source, start.At, &chain.Unseen)) {
    // The arguments the type before it gives it, in that type's terms.
    const TLink& from = chain.Links.empty() ? start : chain.Links.back();
    const TTypeRef ref = ParseTypeRef(from.Type().ancestors.front());
    TLink link{next, ArgsOf(next.Type(), ref, from.Args)};
    chain.Links.push_back(std::move(link));
  }
  return chain;
}

// "TComponent is declared in another unit (Classes)": what the command could not look into.
std::string UnseenNote(const pascal::Unit& unit, const std::string& written, const std::string& what) {
  const TTypeRef ref = ParseTypeRef(written);
  std::string where = ref.Unit;
  if (where.empty())
    for (const pascal::UsesClause& clause : unit.uses)
      for (const pascal::UsedUnit& used : clause.units) where += (where.empty() ? "" : ", ") + used.name;
  return ref.Name + " is declared in another unit" + (where.empty() ? "" : " (" + where + ")") + "; " + what +
         " are not seen";
}

// IFoo, not Item: how an interface is named when the unit does not declare it.
bool LooksLikeInterface(const std::string& name) {
  return name.size() > 1 && (name[0] == 'I' || name[0] == 'i') && name[1] >= 'A' && name[1] <= 'Z';
}

bool IsInterfaceBase(const std::string& name) {
  return pascal::SameName(name, "IInterface") || pascal::SameName(name, "IUnknown");
}

// Directives an implementing declaration keeps: the calling conventions and `overload`.
bool KeptDirective(const std::string& name) {
  static const char* const kKept[] = {"cdecl",    "stdcall",  "pascal",     "register", "safecall",
                                      "oldfpccall", "mwpascal", "vectorcall", "overload"};
  return std::any_of(std::begin(kKept), std::end(kKept), [&](const char* d) { return name == d; });
}

// A method to declare and implement: the inherited heading as the class writes it.
struct TNewMethod {
  pascal::RoutineHeading Heading;  // its types in the class's terms, the new directives
  std::string Declaration;         // the declaration's text, without indentation
  pascal::Visibility Visibility = pascal::Visibility::Public;
  std::string Origin;              // "TShape.Draw", for messages
};

// Where a parameter may not have a member's name (every mode but Delphi's),
// a parameter named like a member of the class or of its ancestors here is
// renamed: A and the name, as often as it takes. The renames extend `args`,
// which then replaces the names in the heading's text as well.
TGenericArgs RenamedParameters(const TUnitSource& source, std::size_t classIndex, pascal::RoutineHeading& heading,
                               TGenericArgs args) {
  if (!source.MembersHideLocals()) return args;
  const auto taken = [&](const std::string& name) {
    if (FindMember(source.Model(), classIndex, name)) return true;
    for (const pascal::ParameterGroup& g : heading.params)
      for (const std::string& n : g.names)
        if (pascal::SameName(n, name)) return true;
    return false;
  };
  for (pascal::ParameterGroup& g : heading.params)
    for (std::string& name : g.names) {
      if (!FindMember(source.Model(), classIndex, name)) continue;
      std::string renamed = "A" + name;
      while (taken(renamed)) renamed = "A" + renamed;
      args.emplace_back(name, renamed);
      name = renamed;
    }
  return args;
}

// "class function Run(const A: Integer = 0): Boolean;": a heading as a
// declaration writes it, without directives.
std::string DeclarationText(const pascal::RoutineHeading& heading) {
  std::string out = std::string(heading.isClass ? "class " : "") + RoutineKindWord(heading.kind) + " " +
                    EscapedName(heading.Name());
  std::string params;
  for (const pascal::ParameterGroup& g : heading.params) {
    if (!params.empty()) params += "; ";
    params += ParamModifierWord(g.modifier);
    for (std::size_t i = 0; i < g.names.size(); ++i) params += (i ? ", " : "") + EscapedName(g.names[i]);
    if (!g.type.empty()) params += ": " + g.type;
    if (!g.defaultValue.empty()) params += " = " + g.defaultValue;
  }
  if (!params.empty() || heading.hasParamList) out += "(" + params + ")";
  if (!heading.resultType.empty()) out += ": " + heading.resultType;
  return out + ";";
}

TNewMethod Inherit(const TUnitSource& source, std::size_t classIndex, const pascal::TypeDecl& owner,
                   const pascal::Method& method, TGenericArgs args, const std::string& overriding,
                   pascal::Visibility visibility) {
  TNewMethod out;
  out.Heading = method.heading;
  args = RenamedParameters(source, classIndex, out.Heading, std::move(args));
  for (pascal::ParameterGroup& g : out.Heading.params) g.type = Substituted(g.type, args);
  out.Heading.resultType = Substituted(out.Heading.resultType, args);
  out.Heading.directives.clear();
  const std::vector<pascal::TypeDecl>& own = source.Model().types;
  if (&owner >= own.data() && &owner < own.data() + own.size()) {
    // The heading's text up to its directives, its types replaced.
    pascal::Range head = method.heading.range;
    if (!method.heading.directives.empty()) head.end = method.heading.directives.front().range.begin;
    std::vector<const pascal::Token*> tokens = source.CodeTokensIn(head);
    while (!tokens.empty() && tokens.back()->Is(";")) tokens.pop_back();
    out.Declaration = Joined(tokens, args) + ";";
  } else {
    // Declared in another unit, whose text is not at hand: written from the model.
    out.Declaration = DeclarationText(out.Heading);
  }
  for (const pascal::RoutineDirective& d : method.heading.directives) {
    if (!KeptDirective(d.name)) continue;
    out.Heading.directives.push_back({d.name, "", {}});
    out.Declaration += " " + d.name + ";";
  }
  if (!overriding.empty()) {
    out.Heading.directives.push_back({overriding, "", {}});
    out.Declaration += " " + overriding + ";";
  }
  out.Visibility = visibility;
  out.Origin = owner.name + "." + method.heading.Name();
  return out;
}

std::string VisibilityWord(pascal::Visibility v) {
  switch (v) {
    case pascal::Visibility::StrictPrivate:
      return "strict private";
    case pascal::Visibility::StrictProtected:
      return "strict protected";
    case pascal::Visibility::Private:
      return "private";
    case pascal::Visibility::Protected:
      return "protected";
    case pascal::Visibility::Public:
      return "public";
    case pascal::Visibility::Published:
      return "published";
    case pascal::Visibility::Automated:
      return "automated";
  }
  return "public";
}

// Whether `type` declares a method of that name and those parameter types.
bool Declares(const pascal::TypeDecl& type, const pascal::RoutineHeading& heading) {
  const std::string key = ParameterKey(heading);
  return std::any_of(type.methods.begin(), type.methods.end(), [&](const pascal::Method& m) {
    return pascal::SameName(m.heading.Name(), heading.Name()) && ParameterKey(m.heading) == key;
  });
}

// The interface methods that the class's resolution clauses map to other
// methods (`procedure IRunner.Run = Start;`), as {interface, method}; the
// reader's model leaves those clauses out.
std::vector<std::pair<std::string, std::string>> ResolvedMethods(const TUnitSource& source, const pascal::TypeDecl& type) {
  std::vector<std::pair<std::string, std::string>> out;
  const std::vector<const pascal::Token*> tokens = source.CodeTokensIn(type.range);
  for (std::size_t i = 0; i + 4 < tokens.size(); ++i)
    if ((tokens[i]->Is("procedure") || tokens[i]->Is("function")) && tokens[i + 2]->Is(".") && tokens[i + 4]->Is("=") &&
        tokens[i + 1]->kind == pascal::TokenKind::Identifier && tokens[i + 3]->kind == pascal::TokenKind::Identifier)
      out.emplace_back(std::string(tokens[i + 1]->Name()), std::string(tokens[i + 3]->Name()));
  return out;
}

// The new members of one class, declared and implemented as one edit.
class TClassAddition {
 public:
  TClassAddition(const TUnitSource& source, std::size_t typeIndex)
      : source_(source), unit_(source.Model()), typeIndex_(typeIndex), type_(unit_.types[typeIndex]) {}

  bool Has(const pascal::RoutineHeading& heading) const {
    const std::string key = ParameterKey(heading);
    return std::any_of(added_.begin(), added_.end(), [&](const TNewMethod& m) {
      return pascal::SameName(m.Heading.Name(), heading.Name()) && ParameterKey(m.Heading) == key;
    });
  }

  // Adds `method` unless its name is taken in the class by a member it cannot stand beside.
  void Add(TNewMethod method) {
    CheckName(method);
    added_.push_back(std::move(method));
  }

  bool Empty() const { return added_.empty(); }

  TCommandResult Write() const {
    TInsertions out;
    std::vector<std::pair<int, const TNewMethod*>> placed;  // the line each goes before
    std::vector<pascal::Visibility> newParts;
    for (const TNewMethod& m : added_) {
      if (const std::optional<int> section = SectionFor(m.Visibility)) {
        const int line = AfterMembers(source_, type_, *section);
        out.Add(line, {MemberIndent(*section) + m.Declaration});
        placed.emplace_back(line, &m);
      } else if (std::find(newParts.begin(), newParts.end(), m.Visibility) == newParts.end()) {
        newParts.push_back(m.Visibility);
      }
    }
    if (!newParts.empty()) {
      const pascal::Range& end = *type_.endKeyword;
      if (!source_.StartsLine(end))
        Refuse("The end of " + type_.name + " (" + LineName(end.begin.line) +
               ") shares its line with other text; a new part cannot go before it");
      const std::string indent = MemberIndent(std::nullopt);
      const std::string keywordIndent = KeywordIndent(source_, type_, indent);
      for (pascal::Visibility v : newParts) {
        std::vector<std::string> block{keywordIndent + VisibilityWord(v)};
        for (const TNewMethod& m : added_) {
          if (m.Visibility != v || SectionFor(v)) continue;
          block.push_back(indent + m.Declaration);
          placed.emplace_back(end.begin.line, &m);
        }
        out.Add(end.begin.line, std::move(block));
      }
    }
    PlaceBodies(source_, source_.Style(), Plan(placed), FirstBodyLine(unit_, typeIndex_), out);
    return InsertionsResult(out);
  }

 private:
  [[noreturn]] static void Refuse(const std::string& message) { throw TRefusedError(TRefusalKind::Layout, message); }

  void CheckName(const TNewMethod& m) const {
    const std::string& name = m.Heading.Name();
    for (const pascal::Method& own : type_.methods)
      if (own.heading.nameParts.size() == 1 && pascal::SameName(own.heading.Name(), name) &&
          !(own.heading.Has("overload") && m.Heading.Has("overload")))
        throw TRefusedError(TRefusalKind::NameClash,
                            "The method " + own.heading.Name() + " of " + type_.name + " (" +
                                LineName(own.range.begin.line) + ") has the name of " + m.Origin +
                                " but other parameters; make it an overload of that one or rename it first");
    for (const pascal::Field& f : type_.fields)
      for (const std::string& n : f.names)
        if (pascal::SameName(n, name))
          throw TRefusedError(TRefusalKind::NameClash, "The field " + n + " of " + type_.name + " (" +
                                                           LineName(f.range.begin.line) + ") has the name of " + m.Origin);
    for (const pascal::Property& p : type_.properties)
      if (pascal::SameName(p.name, name))
        throw TRefusedError(TRefusalKind::NameClash, "The property " + p.name + " of " + type_.name + " (" +
                                                         LineName(p.range.begin.line) + ") has the name of " + m.Origin);
  }

  // The class's last part of that visibility written with its keyword.
  std::optional<int> SectionFor(pascal::Visibility v) const {
    std::optional<int> found;
    for (std::size_t s = 0; s < type_.sections.size(); ++s)
      if (!type_.sections[s].implicit && type_.sections[s].visibility == v) found = static_cast<int>(s);
    if (found) {
      const pascal::Section& s = type_.sections[static_cast<std::size_t>(*found)];
      if (!source_.StartsLine(*s.keyword) || !source_.EndsLine(*s.keyword))
        Refuse("The " + VisibilityWord(v) + " keyword of " + type_.name + " (" + LineName(s.keyword->begin.line) +
               ") shares its line with other text");
      const int line = AfterMembers(source_, type_, *found);
      if (line > type_.endKeyword->begin.line)
        Refuse("The last " + VisibilityWord(v) + " part of " + type_.name + " ends on the line of its end (" +
               LineName(type_.endKeyword->begin.line) + ")");
    }
    return found;
  }

  // The indentation of the members of `section` (any section when none), else
  // two blanks more than the type's keywords.
  std::string MemberIndent(std::optional<int> section) const {
    for (const pascal::Member& member : type_.members) {
      pascal::Range range;
      int in = -1;
      switch (member.kind) {
        case pascal::MemberKind::Field:
          range = type_.fields[member.index].range, in = type_.fields[member.index].section;
          break;
        case pascal::MemberKind::Method:
          range = type_.methods[member.index].range, in = type_.methods[member.index].section;
          break;
        case pascal::MemberKind::Property:
          range = type_.properties[member.index].range, in = type_.properties[member.index].section;
          break;
        default:
          continue;
      }
      if ((!section || in == *section) && source_.StartsLine(range)) return source_.Indent(range.begin.line);
    }
    if (section) return MemberIndent(std::nullopt);
    for (const pascal::Section& s : type_.sections)
      if (s.keyword && source_.StartsLine(*s.keyword)) return source_.Indent(s.keyword->begin.line) + "  ";
    return source_.Indent(type_.endKeyword->begin.line) + "  ";
  }

  // The class's methods in declaration order with the new ones where they are declared.
  std::vector<TPlannedBody> Plan(std::vector<std::pair<int, const TNewMethod*>> placed) const {
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const TBodyIndex& bodies = source_.Bodies();
    std::vector<TPlannedBody> plan;
    std::size_t next = 0;
    for (const pascal::Method* m : MethodsInOrder(type_)) {
      for (; next < placed.size() && placed[next].first <= m->range.begin.line; ++next) plan.push_back(NewBody(*placed[next].second));
      plan.push_back({bodies.Find(typeIndex_, m->heading), {}});
    }
    for (; next < placed.size(); ++next) plan.push_back(NewBody(*placed[next].second));
    return plan;
  }

  TPlannedBody NewBody(const TNewMethod& m) const {
    return {nullptr, NewMethodBody(source_, source_.Style(), typeIndex_, m.Heading)};
  }

  const TUnitSource& source_;
  const pascal::Unit& unit_;
  std::size_t typeIndex_;
  const pascal::TypeDecl& type_;
  std::vector<TNewMethod> added_;
};

std::optional<std::size_t> ClassAt(const TUnitSource& source, int line) {
  const std::optional<std::size_t> type = TypeAtLine(source.Model(), line);
  if (type && !source.Model().types[*type].endKeyword) return std::nullopt;
  return type;
}

std::string JoinedNotes(const std::vector<std::string>& notes) {
  std::string out;
  for (const std::string& n : notes) out += (out.empty() ? "" : "; ") + n;
  return out;
}

// The result: the edit with the notes beside it, or, when there is nothing
// to add and something was not seen, a refusal naming what.
TCommandResult Result(const TClassAddition& addition, const std::vector<std::string>& notes, const std::string& none) {
  if (addition.Empty()) {
    if (notes.empty()) return {};
    return RefusedResult(TRefusalKind::Incomplete, none + ": " + JoinedNotes(notes));
  }
  TCommandResult result = addition.Write();
  result.Note = JoinedNotes(notes);
  return result;
}

}  // namespace

TCommandResult OverrideAbstractMethods(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  const std::optional<std::size_t> typeIndex = ClassAt(source, line);
  if (!typeIndex)
    return RefusedResult(TRefusalKind::NothingOnLine, "No class or object is declared around " + LineName(line) +
                                                          " (Override Abstract Methods needs the cursor in a class)");
  const pascal::TypeDecl& type = unit.types[*typeIndex];
  if (type.kind != pascal::TypeKind::Class && type.kind != pascal::TypeKind::Object)
    return RefusedResult(TRefusalKind::Unsupported, type.name + " (" + LineName(type.range.begin.line) +
                                                        ") is not a class or object: it has no ancestors to override");
  const TChain chain = ChainOf(source, {{&unit, *typeIndex, {}}, {}});
  // An object redeclares a virtual method `virtual`; a class says `override`.
  const std::string overriding = type.kind == pascal::TypeKind::Object ? "virtual" : "override";
  // Nearest ancestor first: a method that a nearer type declares (the class
  // itself or an ancestor between) is overridden there, abstract or not.
  std::vector<const pascal::TypeDecl*> nearer{&type};
  std::vector<std::vector<TNewMethod>> byAncestor;
  for (const TLink& link : chain.Links) {
    const pascal::TypeDecl& ancestor = link.Type();
    std::vector<TNewMethod>& found = byAncestor.emplace_back();
    for (const pascal::Method* m : MethodsInOrder(ancestor)) {
      if (!m->heading.Has("abstract") || m->heading.nameParts.size() != 1) continue;
      TNewMethod method = Inherit(source, *typeIndex, ancestor, *m, link.Args, overriding,
                                  ancestor.sections[static_cast<std::size_t>(m->section)].visibility);
      if (std::none_of(nearer.begin(), nearer.end(), [&](const pascal::TypeDecl* t) { return Declares(*t, method.Heading); }))
        found.push_back(std::move(method));
    }
    nearer.push_back(&ancestor);
  }
  // The farthest ancestor's methods first, each ancestor's in its order.
  TClassAddition addition(source, *typeIndex);
  for (auto it = byAncestor.rbegin(); it != byAncestor.rend(); ++it)
    for (TNewMethod& m : *it) addition.Add(std::move(m));
  std::vector<std::string> notes;
  if (!chain.Unseen.empty() && !pascal::SameName(ParseTypeRef(chain.Unseen).Name, "TObject"))
    notes.push_back(UnseenNote(unit, chain.Unseen, "its abstract methods"));
  return Result(addition, notes,
                "No abstract method of the ancestors of " + type.name + " (" + LineName(type.range.begin.line) +
                    ") is seen");
}

TCommandResult ImplementInterfaces(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  const std::optional<std::size_t> typeIndex = ClassAt(source, line);
  if (!typeIndex)
    return RefusedResult(TRefusalKind::NothingOnLine, "No class is declared around " + LineName(line) +
                                                          " (Implement Interfaces needs the cursor in a class)");
  const pascal::TypeDecl& type = unit.types[*typeIndex];
  if (type.kind != pascal::TypeKind::Class)
    return RefusedResult(TRefusalKind::Unsupported, type.name + " (" + LineName(type.range.begin.line) +
                                                        ") is not a class: it implements no interfaces");
  // The class and its ancestor classes here: what they declare is implemented.
  std::vector<const pascal::TypeDecl*> classes{&type};
  for (const TTypeAt& a : AncestorsAcrossUnits(source, *typeIndex, nullptr)) classes.push_back(&a.Type());
  const std::vector<std::pair<std::string, std::string>> resolved = ResolvedMethods(source, type);
  const auto isResolved = [&](const std::string& iface, const std::string& method) {
    return std::any_of(resolved.begin(), resolved.end(), [&](const auto& r) {
      return pascal::SameName(r.first, iface) && pascal::SameName(r.second, method);
    });
  };
  const bool hasAncestorClass = !type.ancestors.empty() && !LooksLikeInterface(ParseTypeRef(type.ancestors.front()).Name);
  TClassAddition addition(source, *typeIndex);
  std::vector<std::string> notes;
  for (std::size_t i = 0; i < type.ancestors.size(); ++i) {
    const TTypeRef ref = ParseTypeRef(type.ancestors[i]);
    std::optional<TTypeAt> iface;
    for (std::size_t candidate : unit.FindTypes(ref.Name)) {
      const pascal::TypeDecl& t = unit.types[candidate];
      if (t.kind == pascal::TypeKind::Interface && t.hasBody && !t.isForward) iface = TTypeAt{&unit, candidate, {}};
    }
    const bool classHere = !unit.FindTypes(ref.Name).empty();
    if (!iface && !classHere)
      iface = FindTypeFrom(source, TTypeAt{&unit, *typeIndex, {}}, ref.Name, ref.Unit, pascal::TypeKind::Interface);
    if (!iface) {
      // The first name may be the ancestor class; a name of the I... form is taken for an interface.
      const bool looksInterface = LooksLikeInterface(ref.Name);
      const bool classSeen =
          classHere || FindTypeFrom(source, TTypeAt{&unit, *typeIndex, {}}, ref.Name, ref.Unit, std::nullopt);
      if ((i > 0 || looksInterface) && !classSeen && !(IsInterfaceBase(ref.Name) && hasAncestorClass))
        notes.push_back(UnseenNote(unit, type.ancestors[i], "its methods"));
      continue;
    }
    const TLink start{*iface, ArgsOf(iface->Type(), ref, {})};
    TChain chain = ChainOf(source, start);
    chain.Links.insert(chain.Links.begin(), start);
    // The interface's own methods after its ancestors'.
    for (auto link = chain.Links.rbegin(); link != chain.Links.rend(); ++link) {
      const pascal::TypeDecl& owner = link->Type();
      for (const pascal::Method* m : MethodsInOrder(owner)) {
        TNewMethod method = Inherit(source, *typeIndex, owner, *m, link->Args, "", pascal::Visibility::Public);
        const bool done = isResolved(ref.Name, m->heading.Name()) ||
                          std::any_of(classes.begin(), classes.end(),
                                      [&](const pascal::TypeDecl* c) { return Declares(*c, method.Heading); });
        if (!done && !addition.Has(method.Heading)) addition.Add(std::move(method));
      }
    }
    const std::string unseen = ParseTypeRef(chain.Unseen).Name;
    if (!chain.Unseen.empty() && !(IsInterfaceBase(unseen) && hasAncestorClass))
      notes.push_back(UnseenNote(unit, chain.Unseen, "its methods"));
  }
  return Result(addition, notes,
                "No method of the interfaces of " + type.name + " (" + LineName(type.range.begin.line) + ") is seen");
}

}  // namespace classtools
