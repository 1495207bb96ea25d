/*
 * Looks for the first thing in a unit that still needs a given member, so that a caller can refuse
 * to remove it. FindUse marks the member's type and its descendants, then runs three scans over
 * one shared state: declarations, interfaces, and finally the code tokens. Each scan reports
 * through Take, which keeps the use earliest in the text. The declaration scan must come before
 * the code scan, as it collects the name offsets that the latter must not count as uses. Included
 * files are searched only when the unit itself has no use. The remaining functions find bodies and
 * includes that the unit's model does not account for, and word the messages.
 */
#include "classtools/engine/NameUses.h"

#include <algorithm>
#include <unordered_set>

#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// State of one search, filled by position in FindUse: the order of the fields matters there. It
// holds references only, so source and query must outlive it.
struct TUseScan {
  const TUnitSource& Source;
  const pascal::Unit& Unit;
  const TUseQuery& Query;
  std::vector<bool> Descends;                  // by type index: the member's type or a descendant of it
  std::unordered_set<std::size_t> Declaring;   // offsets of names that declarations and bodies declare
  std::optional<TNameUse> Found;               // the earliest use met so far
  std::size_t FoundAt = 0;

  void Take(std::size_t offset, int line, std::string what) {
    // On equal offsets the use taken first stays. The scans don't report in text order, hence the
    // comparison.
    if (Found && FoundAt <= offset) return;
    Found = TNameUse{std::move(what), line};
    FoundAt = offset;
  }

  void Declares(const pascal::RoutineHeading& heading) {
    // Only the last name part is marked: in TFoo.Run the offset of Run is a declaration's, while
    // TFoo stays an ordinary name.
    if (!heading.nameParts.empty()) Declaring.insert(heading.nameParts.back().range.begin.offset);
  }

  void DeclaresRoutines(const std::vector<pascal::Routine>& routines) {
    for (const pascal::Routine& r : routines) {
      Declares(r.heading);
      // Nested routines may bear the member's name too, and their headings are no uses either.
      DeclaresRoutines(r.nested);
    }
  }

  std::string Qualified(std::size_t typeIndex, const std::string& name) const {
    return QualifiedMemberName(Unit, typeIndex, name);
  }

  // The declarations of the unit: their names are no uses, but an override
  // in a descendant (a property redeclared there) is.
  void ScanDeclarations() {
    for (std::size_t t = 0; t < Unit.types.size(); ++t) {
      const pascal::TypeDecl& type = Unit.types[t];
      // The member's own type is left out here, as its declarations cannot override or redeclare
      // the member.
      const bool descendant = Descends[t] && t != Query.TypeIndex;
      for (const pascal::Method& m : type.methods) {
        const pascal::NamePart& name = m.heading.nameParts.back();
        // With AddressOnly an override further down is no obstacle, so its name is marked as a
        // declaration instead of being taken as a use.
        if (descendant && Query.IsMethod && !Query.AddressOnly && m.heading.Has("override") &&
            pascal::SameName(name.name, Query.Name))
          Take(name.range.begin.offset, name.range.begin.line, "overridden by " + Qualified(t, name.name));
        else
          Declaring.insert(name.range.begin.offset);
      }
      for (const pascal::Property& p : type.properties) {
        if (descendant && !Query.IsMethod && pascal::SameName(p.name, Query.Name))
          Take(p.nameRange.begin.offset, p.nameRange.begin.line, "redeclared in " + Qualified(t, p.name));
        else
          Declaring.insert(p.nameRange.begin.offset);
      }
      // Field names of the other types are marked, so that a field spelled like the member is not
      // taken for a use of it.
      if (t == Query.TypeIndex) continue;
      for (const pascal::Field& f : type.fields)
        for (const pascal::Range& r : f.nameRanges) Declaring.insert(r.begin.offset);
    }
    for (const pascal::RoutineHeading& h : Unit.declarations) Declares(h);
    DeclaresRoutines(Unit.routines);
  }

  // A method of a class implements the interface methods of its name.
  void ScanInterfaces() {
    const pascal::TypeDecl& type = Unit.types[Query.TypeIndex];
    // Only classes implement interfaces, and with AddressOnly the inherited method is there to
    // take over.
    if (!Query.IsMethod || Query.AddressOnly || type.kind != pascal::TypeKind::Class) return;
    // The interfaces: every name after a class's first ancestor, and the
    // ancestors of those interfaces.
    std::vector<std::string> names;
    // The class and its ancestors in the unit, since an interface named by an ancestor binds the
    // class's method as well.
    std::vector<std::size_t> owners{Query.TypeIndex};
    for (std::size_t a : AncestorsInUnit(Unit, Query.TypeIndex)) owners.push_back(a);
    for (std::size_t o : owners)
      if (Unit.types[o].ancestors.size() > 1)
        names.insert(names.end(), Unit.types[o].ancestors.begin() + 1, Unit.types[o].ancestors.end());
    // An interface the class names but the unit does not declare may have a
    // method of this name; the ancestors outside the unit of the unit's own
    // interfaces are the language's base interfaces, whose methods the
    // class's ancestor implements.
    const std::size_t named = names.size();
    // Keeps each interface from being expanded twice, which also ends the loop should interfaces
    // name each other in a circle.
    std::vector<bool> seen(Unit.types.size(), false);
    // The list grows inside the loop as interfaces add their ancestors, so it is walked by index;
    // iterators would not survive the inserts. Entries from `named` on are such additions.
    for (std::size_t n = 0; n < names.size(); ++n) {
      // A copy, because names may reallocate below and the message needs the name as written.
      std::string name = names[n];
      // Reduces the name to what FindTypes looks up: "specialize IList<Integer>" loses its first
      // 11 characters and becomes "IList<Integer>", then "IList". The generic arguments go before
      // the last dot is sought, so that a dot inside them is not found.
      if (name.rfind("specialize ", 0) == 0) name = name.substr(11);
      name = name.substr(0, name.find('<'));
      if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      const std::vector<std::size_t> found = Unit.FindTypes(name);
      // Only names written in a class heading count as unknown interfaces. The use is placed at
      // the class's heading, as there is no method to point to.
      if (found.empty() && n < named)
        Take(type.headerRange.begin.offset, type.headerRange.begin.line,
             "where " + type.name + " names " + names[n] +
                 ", an interface the unit does not declare, whose methods it may implement");
      for (std::size_t i : found) {
        const pascal::TypeDecl& intf = Unit.types[i];
        if (seen[i] || (intf.kind != pascal::TypeKind::Interface && intf.kind != pascal::TypeKind::DispInterface))
          continue;
        seen[i] = true;
        names.insert(names.end(), intf.ancestors.begin(), intf.ancestors.end());
        for (const pascal::Method& m : intf.methods)
          if (pascal::SameName(m.heading.Name(), Query.Name))
            Take(m.range.begin.offset, m.range.begin.line,
                 "declared by the interface " + intf.name + " that " + type.name + " implements");
      }
    }
  }

  bool Excluded(std::size_t offset) const {
    // Ranges are half-open: a name starting exactly at a range's end is not excluded.
    return std::any_of(Query.Excluded.begin(), Query.Excluded.end(),
                       [&](const pascal::Range& r) { return r.begin.offset <= offset && offset < r.end.offset; });
  }

  // `TOther.Name` with TOther a type of the unit that is neither the
  // member's type nor a descendant: another type's member.
  bool QualifiedByOtherType(const std::vector<pascal::Token>& tokens, std::size_t i) const {
    // Needs two tokens before the name, the type and the dot.
    if (i < 2 || !tokens[i - 1].Is(".") || tokens[i - 2].kind != pascal::TokenKind::Identifier) return false;
    const std::vector<std::size_t> types = Unit.FindTypes(tokens[i - 2].Name());
    // One type of that name among the member's type and its descendants is enough to keep the use.
    // A qualifier that names no type, such as a variable, keeps it too, as its type is not worked
    // out here.
    return !types.empty() && std::none_of(types.begin(), types.end(), [&](std::size_t t) { return Descends[t]; });
  }

  // `@Name`, `@Self.Name`, `@TFoo.Name`.
  static bool AddressTaken(const std::vector<pascal::Token>& tokens, std::size_t i) {
    while (i >= 2 && tokens[i - 1].Is(".") && tokens[i - 2].kind == pascal::TokenKind::Identifier) i -= 2;
    // The loop has stepped back over the qualifiers: for `@TFoo.Name` i now stands at TFoo, and
    // the token before it is the "@".
    return i >= 1 && tokens[i - 1].Is("@");
  }

  std::string Where(const pascal::Position& at) const {
    for (const pascal::Routine& r : Unit.routines)
      if (r.range.Contains(at)) return "in " + r.heading.QualifiedName();
    // Later types overwrite earlier ones, so the last type in the unit's order whose range holds
    // the position is named.
    std::optional<std::size_t> inside;
    for (std::size_t t = 0; t < Unit.types.size(); ++t)
      if (Unit.types[t].range.Contains(at)) inside = t;
    if (!inside) return "in the unit's code";
    std::string path;
    for (const std::string& part : Unit.TypePath(*inside)) path += (path.empty() ? "" : ".") + part;
    return "in the declaration of " + path;
  }

  // Whether the text of a macro definition `{$define M := ...}` names the
  // member as a word: its uses stand wherever the macro does.
  bool InMacro(const pascal::Token& t) const {
    if (t.kind != pascal::TokenKind::Directive || pascal::DirectiveName(t) != "define" ||
        t.text.find(":=") == std::string_view::npos)
      return false;
    const auto isWord = [](char c) {
      // Setting bit 0x20 turns an ASCII capital into its small letter, so one range check covers
      // both cases.
      return c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    };
    const std::string text = LowerCase(t.text), name = LowerCase(Query.Name);
    // Goes on one character after a failed hit. For Run in `{$define M := Rerun + Run}` the hit
    // inside "rerun" fails, as an "e" stands before it, and the next one has a blank and a "}"
    // around it.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
      if ((at == 0 || !isWord(text[at - 1])) && (at + name.size() == text.size() || !isWord(text[at + name.size()])))
        return true;
    return false;
  }

  void ScanCode() {
    const std::vector<pascal::Token>& tokens = Source.Tokens();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const pascal::Token& t = tokens[i];
      // Tokens come in text order, so nothing from here on can be earlier than the use already
      // found. This also ends the loop after the Take at its foot.
      if (Found && t.range.begin.offset >= FoundAt) break;
      // A macro counts even with AddressOnly, because its text is not examined for an "@".
      if (InMacro(t)) {
        Take(t.range.begin.offset, t.range.begin.line, "in a macro defined there");
        break;
      }
      if (t.kind != pascal::TokenKind::Identifier || !pascal::SameName(t.Name(), Query.Name)) continue;
      if (Query.AddressOnly && !AddressTaken(tokens, i)) continue;
      // Offsets tell a declaring name from a use of the same spelling, so the names themselves
      // need no further analysis.
      if (Declaring.count(t.range.begin.offset) || Excluded(t.range.begin.offset) || QualifiedByOtherType(tokens, i))
        continue;
      Take(t.range.begin.offset, t.range.begin.line, Where(t.range.begin));
    }
  }
};

}  // namespace

// A use of `name` in the include files the unit brings in: any identifier of
// that name, as their declarations are not told apart here; a file that does
// not tokenize may hold one too.
std::optional<TNameUse> UseInIncludedFiles(const TUnitSource& source, const std::string& name) {
  for (const pascal::IncludedFile& file : source.Model().includes) {
    // A file without a path, or whose text cannot be had, is passed over and gives no use.
    if (file.path.empty()) continue;
    const std::optional<std::string_view> text = SharedSourceFiles().TextOf(file.path);
    if (!text) continue;
    const std::string where = "in the include file " + file.name;
    try {
      // The reported line is that of the include directive in the unit; the line inside the file
      // goes into the text only.
      for (const pascal::Token& t : pascal::Tokenize(*text))
        if (t.kind == pascal::TokenKind::Identifier && pascal::SameName(t.Name(), name))
          return TNameUse{where + " (its " + LineName(t.range.begin.line) + ")", file.directive.begin.line};
    } catch (const pascal::ReadError&) {
      // A file that cannot be read through counts as a use, so the member is kept rather than
      // removed on a guess.
      return TNameUse{where + ", which may use it", file.directive.begin.line};
    }
  }
  return std::nullopt;
}

std::optional<TNameUse> FindUse(const TUnitSource& source, const TUseQuery& query) {
  const pascal::Unit& unit = source.Model();
  // Values follow the order of the fields: the two empty braces are Declaring and Found, the 0 is
  // FoundAt.
  TUseScan scan{source, unit, query, std::vector<bool>(unit.types.size(), false), {}, {}, 0};
  scan.Descends[query.TypeIndex] = true;
  for (std::size_t d : DescendantsInUnit(unit, query.TypeIndex)) scan.Descends[d] = true;
  scan.ScanDeclarations();
  scan.ScanInterfaces();
  scan.ScanCode();
  // Offsets in another file cannot be compared with FoundAt, so included files come in only as a
  // last resort.
  if (!scan.Found) scan.Found = UseInIncludedFiles(source, query.Name);
  return scan.Found;
}

int UnreadBodyHeading(const TUnitSource& source, std::size_t typeIndex, const std::string& name) {
  const pascal::Unit& unit = source.Model();
  // Offsets of the routine names the model holds. A heading among the tokens whose name is not
  // here is one that the model lacks.
  std::unordered_set<std::size_t> read;
  for (const pascal::Routine& r : unit.routines)
    if (!r.heading.nameParts.empty()) read.insert(r.heading.nameParts.back().range.begin.offset);
  const std::string& typeName = unit.types[typeIndex].name;
  const std::vector<pascal::Token>& tokens = source.Tokens();
  // Starts at 2, as the dot and the type name must stand before the method's name.
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    const pascal::Token& t = tokens[i];
    if (t.kind != pascal::TokenKind::Identifier || !pascal::SameName(t.Name(), name) || !tokens[i - 1].Is(".") ||
        read.count(t.range.begin.offset))
      continue;
    // Back over the type's generic arguments and the qualified name to the routine's keyword.
    std::size_t at = i - 2;
    // For `TFoo<T>.Run` the token before the dot is ">", so the walk goes back to "<" and one
    // more, to TFoo.
    if (tokens[at].Is(">")) {
      while (at > 0 && !tokens[at].Is("<")) --at;
      if (at == 0) continue;
      --at;
    }
    // Compares the type's simple name only, so a type of the same name nested elsewhere matches as
    // well.
    if (!pascal::SameName(tokens[at].Name(), typeName)) continue;
    while (at >= 2 && tokens[at - 1].Is(".") && tokens[at - 2].kind == pascal::TokenKind::Identifier) at -= 2;
    if (at == 0) continue;
    // Only a routine keyword directly before the qualified name makes it a heading; a call such as
    // `TFoo.Run` in a statement is passed over.
    const pascal::Token& keyword = tokens[at - 1];
    if (keyword.Is("procedure") || keyword.Is("function") || keyword.Is("constructor") || keyword.Is("destructor") ||
        keyword.Is("operator"))
      return keyword.range.begin.line;
  }
  return -1;
}

int IncludeInImplementation(const TUnitSource& source) {
  if (!source.MayIncludeFiles()) return -1;
  const pascal::Unit& unit = source.Model();
  // Without an implementation keyword the whole text is searched.
  const std::size_t from = unit.implementationKeyword ? unit.implementationKeyword->begin.offset : 0;
  for (const pascal::Token& t : source.Tokens()) {
    if (t.range.begin.offset < from || t.kind != pascal::TokenKind::Directive) continue;
    const std::string name = pascal::DirectiveName(t);
    const std::string_view argument = pascal::DirectiveArgument(t);
    // `{$I+}` and `{$I-}` switch I/O checking and include nothing.
    if ((name == "i" || name == "include") && argument != "+" && argument != "-") return t.range.begin.line;
  }
  return -1;
}

std::string QualifiedMemberName(const pascal::Unit& unit, std::size_t typeIndex, const std::string& name) {
  std::string out;
  // Each part brings its own dot, so TOuter, TInner and Run give "TOuter.TInner.Run", in the
  // spelling of the declarations.
  for (const std::string& part : unit.TypePath(typeIndex)) out += part + ".";
  return out + name;
}

std::string UseText(const TNameUse& use) { return "used on " + LineName(use.Line) + ", " + use.What; }

}  // namespace classtools
