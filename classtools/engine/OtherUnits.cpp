/*
 * Finds the declaration behind a type name, in the edited unit or in the units it uses, and walks
 * ancestor chains across them. FindTypeFrom does one lookup from one unit; AncestorsAcrossUnits
 * repeats it, each time from the unit where the last ancestor was found, because that unit's own
 * uses clauses decide what the next name means. The inherited-member queries and UnseenAncestor
 * then work on the finished chain. An empty File marks the edited unit throughout, and with it the
 * right to see implementation parts.
 */
#include "classtools/engine/OtherUnits.h"

#include <algorithm>

#include "pascal/Tokens.h"

namespace classtools {

namespace {

// "specialize A.TList<T>" -> {"A", "TList"}.
std::pair<std::string, std::string> QualifiedName(std::string text) {
  // 11 is the length of the word with its blank, so `specialize TList<T>` goes on as `TList<T>`.
  if (text.rfind("specialize ", 0) == 0) text = text.substr(11);
  // The arguments go before the dot is looked for: in `TList<B.TItem>` the dot belongs to the
  // argument, and the result must be {"", "TList"}.
  text = text.substr(0, text.find('<'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // The last dot splits, as a unit's name may have dots itself: `System.Classes.TList` gives
  // {"System.Classes", "TList"}.
  const std::size_t dot = text.rfind('.');
  if (dot == std::string::npos) return {"", text};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

// A declaration that an ancestor or an interface can be: one with a body
// (not a forward one), outside any other type.
std::optional<std::size_t> DeclaredIn(const pascal::Unit& unit, const std::string& name, bool interfaceOnly,
                                      std::optional<pascal::TypeKind> kind, std::optional<std::size_t> besides) {
  std::optional<std::size_t> found;
  for (std::size_t i : unit.FindTypes(name)) {
    const pascal::TypeDecl& t = unit.types[i];
    // `besides` leaves out one declaration by index, so that a type is not found as its own
    // ancestor.
    if (t.enclosing >= 0 || t.isForward || !t.hasBody || (besides && i == *besides)) continue;
    // What a used unit declares in its implementation part is invisible to the units that use it.
    if (interfaceOnly && t.part != pascal::UnitPart::Interface) continue;
    if (kind && t.kind != *kind) continue;
    found = i;  // the last one, as the nearest declaration before its use
  }
  return found;
}

// The used units that `unit` shows: every clause of the unit being edited,
// the interface's of another one.
std::vector<const pascal::UsedUnit*> VisibleUses(const pascal::Unit& unit, bool own) {
  // The pointers lead into `unit.uses`, so they are good only as long as the unit is.
  std::vector<const pascal::UsedUnit*> out;
  for (const pascal::UsesClause& clause : unit.uses) {
    if (!own && clause.part == pascal::UnitPart::Implementation) continue;
    for (const pascal::UsedUnit& used : clause.units) out.push_back(&used);
  }
  return out;
}

// Lets a short qualifier match a dotted unit name: `Classes` fits `System.Classes`.
std::string LastPart(const std::string& dotted) {
  const std::size_t dot = dotted.rfind('.');
  return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

}  // namespace

std::optional<TTypeAt> FindTypeFrom(const TUnitSource& source, const TTypeAt& from, const std::string& name,
                                    const std::string& qualifier, std::optional<pascal::TypeKind> kind) {
  const pascal::Unit& unit = *from.Unit;
  const bool own = from.InSource();
  const bool qualifiedHere =
      !qualifier.empty() && (pascal::SameName(qualifier, unit.name) || pascal::SameName(qualifier, LastPart(unit.name)));
  // A qualifier that names another unit skips the unit's own types, even one of the same name.
  if (qualifier.empty() || qualifiedHere)
    if (const auto here = DeclaredIn(unit, name, !own, kind, std::nullopt))
      return TTypeAt{&unit, *here, from.File};
  std::vector<const pascal::UsedUnit*> uses = VisibleUses(unit, own);
  // Backwards, so that the unit named last in the clauses wins when two declare the name.
  for (auto it = uses.rbegin(); it != uses.rend(); ++it) {
    const pascal::UsedUnit& used = **it;
    if (!qualifier.empty() && !pascal::SameName(qualifier, used.name) && !pascal::SameName(qualifier, LastPart(used.name)))
      continue;
    // The unit is looked for relative to the file that names it, not to the edited one; one that
    // is not found is passed over.
    const auto found = source.UsedUnit(used, from.File);
    if (!found) continue;
    if (const auto there = DeclaredIn(*found->model, name, true, kind, std::nullopt))
      return TTypeAt{found->model, *there, found->path};
  }
  return std::nullopt;
}

std::vector<TTypeAt> AncestorsAcrossUnits(const TUnitSource& source, const TTypeAt& start, std::string* unseen) {
  std::vector<TTypeAt> chain;
  if (unseen) unseen->clear();
  TTypeAt at = start;
  // A chain is short; the bound ends a cycle that spans units.
  for (int step = 0; step < 64; ++step) {
    // The walk also ends on an unknown ancestor, a repeated type or the step bound; only the
    // unknown ancestor fills `unseen`.
    const pascal::TypeDecl& type = at.Type();
    if (type.ancestors.empty()) break;
    const auto [qualifier, name] = QualifiedName(type.ancestors.front());
    // The type itself may be named alike in its own unit (`TFoo = class(Other.TFoo)`).
    const pascal::Unit& unit = *at.Unit;
    TTypeAt found;
    if (qualifier.empty() || pascal::SameName(qualifier, unit.name))
      if (const auto here = DeclaredIn(unit, name, !at.InSource(), type.kind, at.Index)) found = {&unit, *here, at.File};
    // A lookup that leads back to the type itself counts as not found. For `TFoo =
    // class(Other.TFoo)` the qualifier rules out the first lookup, and this one goes on to Other.
    if (!found.Unit)
      if (const auto there = FindTypeFrom(source, at, name, qualifier, type.kind))
        if (there->Unit != at.Unit || there->Index != at.Index) found = *there;
    if (!found.Unit) {
      if (unseen) *unseen = type.ancestors.front();
      break;
    }
    const bool seen = std::any_of(chain.begin(), chain.end(), [&](const TTypeAt& t) {
      return t.Unit == found.Unit && t.Index == found.Index;
    });
    // `start` is not in the chain, so a cycle back to it needs its own test. What was gathered so
    // far is still returned.
    if (seen || (found.Unit == start.Unit && found.Index == start.Index)) break;
    chain.push_back(found);
    at = found;
  }
  return chain;
}

namespace {

// The members named `name` that ancestors of type `typeIndex` declared in
// other units show it, nearest first; `methods` (when given) gets those
// that are methods, and is emptied when another member has the name.
bool FindInheritedFromElsewhere(const TUnitSource& source, std::size_t typeIndex, const std::string& name,
                                std::vector<const pascal::Method*>* methods) {
  if (!source.Place()) return false;
  const auto named = [&](const std::string& n) { return pascal::SameName(n, name); };
  bool found = false;
  for (const TTypeAt& at : AncestorsAcrossUnits(source, typeIndex, nullptr)) {
    // Skipped, but not the end of the walk: behind TFoo and a TBase of this unit there may be a
    // TComponent of another.
    if (at.InSource()) continue;
    const pascal::TypeDecl& t = at.Type();
    // Another unit's private members are not seen from this one.
    const auto seen = [&](int section) {
      const pascal::Visibility v = t.sections[static_cast<std::size_t>(section)].visibility;
      return v != pascal::Visibility::Private && v != pascal::Visibility::StrictPrivate;
    };
    const bool other = std::any_of(t.fields.begin(), t.fields.end(), [&](const pascal::Field& f) {
                         return seen(f.section) && std::any_of(f.names.begin(), f.names.end(), named);
                       }) ||
                       std::any_of(t.properties.begin(), t.properties.end(),
                                   [&](const pascal::Property& p) { return seen(p.section) && named(p.name); }) ||
                       std::any_of(t.constants.begin(), t.constants.end(),
                                   [&](const pascal::Constant& c) { return seen(c.section) && named(c.name); });
    // A field, property or constant outweighs methods already gathered from nearer ancestors: true
    // with an empty list tells the caller that the name is no plain method.
    if (other) {
      if (methods) methods->clear();
      return true;
    }
    for (const pascal::Method& m : t.methods)
      if (seen(m.section) && named(m.heading.Name())) {
        // Without a list the first hit answers the question; with one the walk goes on, to gather
        // overloads and the methods of farther ancestors.
        if (!methods) return true;
        methods->push_back(&m);
        found = true;
      }
  }
  return found;
}

}  // namespace

bool InheritedFromElsewhere(const TUnitSource& source, std::size_t typeIndex, const std::string& name) {
  return FindInheritedFromElsewhere(source, typeIndex, name, nullptr);
}

std::optional<std::vector<const pascal::Method*>> MethodsInheritedFromElsewhere(const TUnitSource& source,
                                                                               std::size_t typeIndex,
                                                                               const std::string& name) {
  std::vector<const pascal::Method*> methods;
  // Both tests are needed, since a member that is no method gives true and an empty list.
  if (!FindInheritedFromElsewhere(source, typeIndex, name, &methods) || methods.empty()) return std::nullopt;
  return methods;
}

std::string UnseenAncestor(const TUnitSource& source, std::size_t typeIndex) {
  if (!source.Place()) return {};
  std::string unseen;
  const std::vector<TTypeAt> chain = AncestorsAcrossUnits(source, typeIndex, &unseen);
  // Empty also when a cycle or the step bound ended the chain, so nothing is reported then.
  if (unseen.empty()) return {};
  const auto [qualifier, name] = QualifiedName(unseen);
  if (pascal::SameName(name, "TObject") || pascal::SameName(name, "IInterface") || pascal::SameName(name, "IUnknown"))
    return {};
  // With an empty chain the type itself is where the search stopped. The uses listed below must be
  // those of the last type reached, not always the edited unit's.
  const TTypeAt& last = chain.empty() ? TTypeAt{&source.Model(), typeIndex, {}} : chain.back();
  // Each name is added with ", " before it, so `substr(2)` below drops the first separator: ",
  // Classes, SysUtils" becomes "Classes, SysUtils".
  std::string seen, missing;
  for (const pascal::UsedUnit* used : VisibleUses(*last.Unit, last.InSource()))
    (source.UsedUnit(*used, last.File) ? seen : missing) += std::string(", ") + used->name;
  std::string out = name + ", an ancestor of " + source.Model().types[typeIndex].name + ", is declared in none of " +
                    (seen.empty() ? std::string("the units at hand") : "the units read (" + seen.substr(2) + ")");
  if (!missing.empty()) out += "; not found: " + missing.substr(2);
  return out;
}

std::vector<TTypeAt> AncestorsAcrossUnits(const TUnitSource& source, std::size_t typeIndex, std::string* unseen) {
  return AncestorsAcrossUnits(source, TTypeAt{&source.Model(), typeIndex, {}}, unseen);
}

}  // namespace classtools
