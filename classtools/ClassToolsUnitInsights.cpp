/*
 * Turns one parsed unit into findings for the host's check and into a tree of symbols for its
 * outline. Both entry points take the editor's lines, leave include files alone and read through
 * the same TUnitReads. TFindings first walks the types and collects the bodies that matched a
 * method, then reports bodies left over, so the second pass depends on the first being complete.
 * TOutline starts from the top-level types and the routines and recurses into what is nested in
 * them.
 */
#include "classtools/ClassToolsUnitInsights.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/MethodBody.h"
#include "classtools/engine/NameClash.h"
#include "classtools/engine/OtherUnits.h"
#include "classtools/engine/TypeLookup.h"
#include "classtools/engine/UnitSource.h"
#include "ota/EditorCommandIntf.h"
#include "ota/UnitInsightIntf.h"
#include "pascal/ReadError.h"

namespace {

using classtools::LowerCase;

TUnitTextRange RangeOf(const pascal::Range& r) { return {r.begin.line, r.begin.column, r.end.line, r.end.column}; }

// The dot goes in only once there is text before it: `TOuter` and `TInner` give `TOuter.TInner`,
// and no parts give an empty string.
std::string Joined(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& p : parts) joined += (joined.empty() ? "" : ".") + p;
  return joined;
}

// Takes ASCII letters, digits and underscores, with no digit first. A name such as `FPoint.X`
// fails, and MissingMembers then passes over that specifier.
bool IsIdentifier(std::string_view s) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (s.empty() || !letter(s[0])) return false;
  return std::all_of(s.begin(), s.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Types whose properties Complete Property gives members.
bool CompletesProperties(pascal::TypeKind kind) {
  return kind == pascal::TypeKind::Class || kind == pascal::TypeKind::Object || kind == pascal::TypeKind::Record;
}

// --- The check ---------------------------------------------------------------

class TFindings {
 public:
  TFindings(const classtools::TUnitSource& source, std::vector<TUnitFinding>& out)
      : source_(source), unit_(source.Model()), out_(out) {}

  // `declared` holds the addresses of routines in the body index, and UndeclaredBodies looks them
  // up by address. It has to be filled from the types before that call, or bodies with a proper
  // declaration would be reported.
  void Run() {
    const classtools::TBodyIndex& bodies = source_.Bodies();
    std::unordered_set<const pascal::Routine*> declared;
    for (std::size_t t = 0; t < unit_.types.size(); ++t) {
      const pascal::TypeDecl& type = unit_.types[t];
      if (type.isForward || !type.hasBody) continue;
      for (const pascal::Method& m : type.methods) {
        // What an include file declares is found in that file: told there, not at its directive.
        if (type.include >= 0) {
          // The body is still marked as declared, because it may stand in this file even though
          // its declaration does not; UndeclaredBodies would otherwise report it.
          if (const pascal::Routine* body = bodies.Find(t, m.heading)) declared.insert(body);
          continue;
        }
        const pascal::Routine* body = bodies.Find(t, m.heading);
        if (body) declared.insert(body);
        else if (classtools::NeedsBody(unit_, t, m.heading)) MissingBody(t, m);
      }
      if (CompletesProperties(type.kind) && type.include < 0)
        for (const pascal::Property& p : type.properties) MissingMembers(t, p);
    }
    UndeclaredBodies(declared);
  }

 private:
  std::string NameOf(std::size_t typeIndex, const std::string& member) const {
    return Joined(unit_.TypePath(typeIndex)) + "." + member;
  }

  // Marks the method's own name, the last part of the heading, and falls back to the whole
  // declaration when the heading has no name parts.
  void MissingBody(std::size_t t, const pascal::Method& m) {
    const pascal::Range& name = m.heading.nameParts.empty() ? m.range : m.heading.nameParts.back().range;
    out_.push_back({RangeOf(name), fsWarning, "`" + NameOf(t, m.heading.Name()) + "` is declared but has no body",
                    {"CompleteMethod", "CompleteClass"}});
  }

  // Each specifier is judged by itself, so one property can give several findings: `property Size:
  // Integer read GetSize write SetSize` with neither member declared gives two.
  void MissingMembers(std::size_t t, const pascal::Property& p) {
    if (p.type.empty()) return;  // an inherited property made visible
    for (const char* specifier : {"read", "write", "stored"}) {
      const std::string* name = p.Specifier(specifier);
      if (!name || !IsIdentifier(*name)) continue;
      // In `stored True` and `stored False` the word is a Boolean constant, so no member of that
      // name is to be expected.
      if (std::string_view(specifier) == "stored" &&
          (pascal::SameName(*name, "True") || pascal::SameName(*name, "False")))
        continue;
      // Either lookup is enough to accept the name. InheritedFromElsewhere takes the whole source
      // rather than the unit alone, and is asked only about names FindMember did not find.
      if (classtools::FindMember(unit_, t, *name) || classtools::InheritedFromElsewhere(source_, t, *name)) continue;
      const auto spec = std::find_if(p.specifiers.begin(), p.specifiers.end(),
                                     [&](const pascal::PropertySpecifier& s) { return s.name == specifier; });
      // The search above compares names exactly with the lowercase word; when it finds nothing,
      // the finding falls on the property's name instead.
      const pascal::Range& where = spec != p.specifiers.end() ? spec->range : p.nameRange;
      const std::string_view verb = std::string_view(specifier) == "read"    ? "reads"
                                    : std::string_view(specifier) == "write" ? "writes"
                                                                              : "is stored by";
      out_.push_back({RangeOf(where), fsWarning,
                      "The property `" + NameOf(t, p.name) + "` " + std::string(verb) + " `" + *name +
                          "`, which is not declared",
                      {"CompleteProperty"}});
    }
  }

  // A body named after a type of the unit that matched no method of it.
  void UndeclaredBodies(const std::unordered_set<const pascal::Routine*>& declared) {
    // The keys are lowercase dotted paths because Pascal ignores case in names: a body written
    // `touter.tinner.Run` still finds `TOuter.TInner`. If two types share a path, emplace keeps
    // the first.
    std::unordered_map<std::string, std::size_t> types;
    for (std::size_t t = 0; t < unit_.types.size(); ++t)
      if (!unit_.types[t].isForward && unit_.types[t].hasBody && classtools::HasMethodBodies(unit_.types[t].kind))
        types.emplace(LowerCase(Joined(unit_.TypePath(t))), t);
    for (const pascal::Routine* body : source_.Bodies().Bodies()) {
      const std::vector<pascal::NamePart>& parts = body->heading.nameParts;
      // A heading with one name part is a plain routine, not a method. Bodies from an include file
      // are left out by the same rule as declarations in Run.
      if (parts.size() < 2 || declared.count(body) || body->include >= 0) continue;
      std::vector<std::string> path;
      for (std::size_t i = 0; i + 1 < parts.size(); ++i) path.push_back(parts[i].name);
      const auto type = types.find(LowerCase(Joined(path)));
      // For `TFoo.TBar.Run` the path is `TFoo.TBar`. When it names no type collected above,
      // nothing here can tell whether the method is declared, so the body is left alone.
      if (type == types.end()) continue;
      out_.push_back({RangeOf(parts.back().range), fsWarning,
                      "`" + NameOf(type->second, body->heading.Name()) + "` has a body but no declaration",
                      {"DeclareMethod", "RemoveMethod"}});
    }
  }

  const classtools::TUnitSource& source_;
  const pascal::Unit& unit_;
  std::vector<TUnitFinding>& out_;
};

class TClassToolsCheck : public TIUnitCheck {
 public:
  explicit TClassToolsCheck(TUnitReads& reads) : reads_(reads) {}
  void Check(const TStrings& lines, std::vector<TUnitFinding>& findings) override {
    if (EditorLinesInIncludeFile(lines)) return;  // a part of a unit, which reads only within it
    try {
      TFindings(reads_.ReadLines(lines), findings).Run();
    } catch (const pascal::ReadError& e) {
      // std::clamp needs its upper bound to be no less than its lower one, and an empty buffer
      // would give -1, hence the inner max.
      const int line = std::clamp(e.where.line, 0, std::max(lines.Count() - 1, 0));
      const int width = line < lines.Count() ? static_cast<int>(lines.View(line).size()) : 0;
      const int column = std::clamp(e.where.column, 0, width);
      // Marks one character, or an empty span at the line's end: on a line of 10 characters,
      // column 4 gives 4 to 5 and column 10 gives 10 to 10.
      findings.push_back({{line, column, line, std::min(column + 1, width)}, fsError, e.what(), {}});
    }
  }

 private:
  TUnitReads& reads_;
};

// --- The outline -------------------------------------------------------------

TUnitSymbolKind KindOf(pascal::TypeKind kind) {
  // A helper is shown as the kind it helps, and kinds without a case of their own become skType.
  switch (kind) {
    case pascal::TypeKind::Class:
    case pascal::TypeKind::ClassHelper:
      return skClass;
    case pascal::TypeKind::Record:
    case pascal::TypeKind::RecordHelper:
      return skRecord;
    case pascal::TypeKind::Interface:
    case pascal::TypeKind::DispInterface:
      return skInterface;
    case pascal::TypeKind::Object:
      return skObject;
    default:
      return skType;
  }
}

// `method` matters only to functions and the default case; constructors and destructors keep their
// own symbol kinds either way.
TUnitSymbolKind KindOf(const pascal::RoutineHeading& heading, bool method) {
  switch (heading.kind) {
    case pascal::RoutineKind::Constructor:
      return skConstructor;
    case pascal::RoutineKind::Destructor:
      return skDestructor;
    case pascal::RoutineKind::Function:
      return method ? skMethod : skFunction;
    default:
      return method ? skMethod : skProcedure;
  }
}

// Folds each run of spaces, tabs and line breaks into one space, so that a heading spread over
// several lines reads as one. The space is written only when another character follows, which
// drops trailing blanks, and leading ones are ignored while `detail` is empty.
std::string HeadingText(std::string_view text, const pascal::Range& range) {
  std::string detail;
  bool blank = false;
  for (char c : text.substr(range.begin.offset, range.end.offset - range.begin.offset)) {
    const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (space) blank = !detail.empty();
    else {
      if (blank) detail += ' ';
      blank = false;
      detail += c;
    }
  }
  return detail;
}

class TOutline {
 public:
  explicit TOutline(const classtools::TUnitSource& source) : source_(source), unit_(source.Model()) {}

  void Run(std::vector<TUnitSymbol>& out) const {
    // Nested types are left to Type, which puts them under their enclosing type; listing them here
    // as well would show them twice.
    for (std::size_t t = 0; t < unit_.types.size(); ++t)
      if (unit_.types[t].enclosing < 0 && !unit_.types[t].isForward) out.push_back(Type(t));
    for (const pascal::Routine& r : unit_.routines) out.push_back(Routine(r));
  }

 private:
  TUnitSymbol Type(std::size_t t) const {
    const pascal::TypeDecl& type = unit_.types[t];
    TUnitSymbol symbol{type.name, "", KindOf(type.kind), RangeOf(type.range), RangeOf(type.nameRange), {}};
    for (const pascal::Member& member : type.members) {
      switch (member.kind) {
        case pascal::MemberKind::Field: {
          const pascal::Field& f = type.fields[member.index];
          // `X, Y: Integer` is one field with two names and gives two symbols, which share the
          // full range but have their own name ranges. The second bound keeps the index inside
          // nameRanges should it be the shorter list.
          for (std::size_t n = 0; n < f.names.size() && n < f.nameRanges.size(); ++n)
            symbol.Children.push_back({f.names[n], f.type, skField, RangeOf(f.range), RangeOf(f.nameRanges[n]), {}});
          break;
        }
        case pascal::MemberKind::Method: {
          const pascal::Method& m = type.methods[member.index];
          const pascal::Range& name = m.heading.nameParts.empty() ? m.range : m.heading.nameParts.back().range;
          symbol.Children.push_back({m.heading.Name(), HeadingText(source_.Text(), m.range), KindOf(m.heading, true),
                                     RangeOf(m.range), RangeOf(name), {}});
          break;
        }
        case pascal::MemberKind::Property: {
          const pascal::Property& p = type.properties[member.index];
          symbol.Children.push_back({p.name, p.type, skProperty, RangeOf(p.range), RangeOf(p.nameRange), {}});
          break;
        }
        case pascal::MemberKind::Constant: {
          const pascal::Constant& c = type.constants[member.index];
          symbol.Children.push_back({c.name, c.value, skConstant, RangeOf(c.range), RangeOf(c.range), {}});
          break;
        }
        case pascal::MemberKind::Type:
          // For a nested type the index counts in the unit's list of types, not in a list of this
          // type as in the cases above.
          if (member.index < unit_.types.size() && !unit_.types[member.index].isForward)
            symbol.Children.push_back(Type(member.index));
          break;
        case pascal::MemberKind::VariantPart:
          break;
      }
    }
    return symbol;
  }

  // A method body keeps its dotted name, as in `TFoo.Run`, and counts as a method because it has
  // more than one part; a lone `Run` becomes a procedure or function. Local routines go through
  // the same steps and become children.
  TUnitSymbol Routine(const pascal::Routine& r) const {
    const pascal::Range& name = r.heading.nameParts.empty() ? r.headingRange : r.heading.nameParts.back().range;
    std::vector<std::string> parts;
    for (const pascal::NamePart& p : r.heading.nameParts) parts.push_back(p.name);
    TUnitSymbol symbol{Joined(parts), HeadingText(source_.Text(), r.headingRange),
                       KindOf(r.heading, parts.size() > 1), RangeOf(r.range), RangeOf(name), {}};
    for (const pascal::Routine& nested : r.nested) symbol.Children.push_back(Routine(nested));
    return symbol;
  }

  const classtools::TUnitSource& source_;
  const pascal::Unit& unit_;
};

class TClassToolsOutline : public TIUnitOutline {
 public:
  explicit TClassToolsOutline(TUnitReads& reads) : reads_(reads) {}
  // A pascal::ReadError goes on to the caller here, whereas Check turns it into a finding.
  // `symbols` is untouched in that case, since the read comes before Run.
  void Outline(const TStrings& lines, std::vector<TUnitSymbol>& symbols) override {
    if (EditorLinesInIncludeFile(lines)) return;
    TOutline(reads_.ReadLines(lines)).Run(symbols);  // a unit that does not read has no outline
  }

 private:
  TUnitReads& reads_;
};

}  // namespace

// Both objects hold `reads` by reference and keep no unit between calls, so neither depends on the
// other having run first.
void DeclareClassToolsUnitInsights(TUnitReads& reads) {
  RegisterUnitCheck("ClassTools", new TClassToolsCheck(reads));
  RegisterUnitOutline("ClassTools", new TClassToolsOutline(reads));
}
