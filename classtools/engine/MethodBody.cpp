#include "classtools/engine/MethodBody.h"

#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/OtherUnits.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// The ancestor, as written, where the chain of type `typeIndex` leaves the
// unit ("TComponent" for a class of TComponent or of one declared here that
// is); empty when none is named.
std::string AncestorOutsideUnit(const pascal::Unit& unit, std::size_t typeIndex) {
  const std::vector<std::size_t> chain = AncestorsInUnit(unit, typeIndex);
  const pascal::TypeDecl& last = unit.types[chain.empty() ? typeIndex : chain.back()];
  return last.ancestors.empty() ? std::string() : LowerCase(last.ancestors.front());
}

// Whether the unit's own body of the same constructor (same name and number of
// parameters) in another type whose chain leaves the unit at the same ancestor
// starts by calling the inherited one. Only that body knows the ancestor's
// constructor has a body: a sibling overload or another ancestor says nothing.
bool UnitCallsSameInheritedConstructor(const TUnitSource& source, std::size_t typeIndex,
                                       const pascal::RoutineHeading& heading) {
  const pascal::Unit& unit = source.Model();
  const std::string ancestor = AncestorOutsideUnit(unit, typeIndex);
  if (ancestor.empty()) return false;
  for (const pascal::Routine& r : unit.routines) {
    if (r.heading.kind != pascal::RoutineKind::Constructor || !r.beginKeyword || !r.endKeyword) continue;
    if (r.heading.nameParts.size() < 2 || !pascal::SameName(r.heading.Name(), heading.Name()) ||
        r.heading.params.size() != heading.params.size())
      continue;
    const std::string& owner = r.heading.nameParts[r.heading.nameParts.size() - 2].name;
    bool sameAncestor = false;
    for (std::size_t t = 0; t < unit.types.size() && !sameAncestor; ++t)
      sameAncestor = t != typeIndex && pascal::SameName(unit.types[t].name, owner) &&
                     AncestorOutsideUnit(unit, t) == ancestor;
    if (!sameAncestor) continue;
    const std::vector<const pascal::Token*> tokens = source.CodeTokensIn({r.beginKeyword->end, r.endKeyword->begin});
    if (!tokens.empty() && tokens.front()->Is("inherited")) return true;
  }
  return false;
}

// The method of an ancestor that `heading` overrides, in the unit or in the
// units it uses: the nearest one of that name with the same parameter types,
// else with as many parameters; nullptr when no ancestor at hand declares one.
const pascal::Method* OverriddenMethod(const TUnitSource& source, std::size_t typeIndex,
                                       const pascal::RoutineHeading& heading) {
  const std::string key = ParameterKey(heading);
  for (const TTypeAt& ancestor : AncestorsAcrossUnits(source, typeIndex, nullptr)) {
    const pascal::Method* sameCount = nullptr;
    for (const pascal::Method& m : ancestor.Type().methods) {
      if (!pascal::SameName(m.heading.Name(), heading.Name())) continue;
      if (ParameterKey(m.heading) == key) return &m;
      if (!sameCount && m.heading.params.size() == heading.params.size()) sameCount = &m;
    }
    if (sameCount) return sameCount;
  }
  return nullptr;
}

// Calling the inherited constructor or destructor compiles when the method
// overrides one that is not abstract. An ancestor declared in the unit, or
// in a unit it uses, says so itself. Otherwise a destructor overrides
// TObject's chain, which has a body; a constructor's ancestor not seen may
// be abstract, so the body calls it only when the unit's own body of that
// constructor over the same ancestor does.
bool CallsInherited(const TUnitSource& source, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  const pascal::Unit& unit = source.Model();
  if (heading.isClass || !heading.Has("override")) return false;
  if (heading.kind != pascal::RoutineKind::Constructor && heading.kind != pascal::RoutineKind::Destructor) return false;
  for (std::size_t ancestor : AncestorsInUnit(unit, typeIndex))
    for (const pascal::Method& m : unit.types[ancestor].methods)
      if (pascal::SameName(m.heading.Name(), heading.Name()) && m.heading.params.size() == heading.params.size())
        return !m.heading.Has("abstract");
  if (const pascal::Method* overridden = OverriddenMethod(source, typeIndex, heading))
    return !overridden->heading.Has("abstract");
  return heading.kind == pascal::RoutineKind::Destructor || UnitCallsSameInheritedConstructor(source, typeIndex, heading);
}

// Whether a call `inherited Name(...)` from type `typeIndex` reaches
// `overridden`: the compiler looks for the name in the nearest ancestor that
// declares it, and goes on to the ones before only when a declaration there
// is an overload (marked so, or overriding a method that is).
bool CallReaches(const TUnitSource& source, std::size_t typeIndex, const pascal::RoutineHeading& heading,
                 const pascal::Method& overridden) {
  const std::vector<TTypeAt> chain = AncestorsAcrossUnits(source, typeIndex, nullptr);
  const auto named = [&](const pascal::Method& m) { return pascal::SameName(m.heading.Name(), heading.Name()); };
  // Whether method `m` of chain[at] is an overload.
  const auto overload = [&](const pascal::Method& m, std::size_t at) {
    if (m.heading.Has("overload")) return true;
    if (!m.heading.Has("override")) return false;
    const std::string key = ParameterKey(m.heading);
    for (std::size_t i = at + 1; i < chain.size(); ++i)
      for (const pascal::Method& before : chain[i].Type().methods)
        if (named(before) && ParameterKey(before.heading) == key) {
          if (before.heading.Has("overload")) return true;
          if (!before.heading.Has("override")) return false;
        }
    return false;
  };
  for (std::size_t at = 0; at < chain.size(); ++at) {
    bool declares = false, overloaded = false;
    for (const pascal::Method& m : chain[at].Type().methods) {
      if (!named(m)) continue;
      if (&m == &overridden) return true;
      declares = true;
      overloaded = overloaded || overload(m, at);
    }
    if (declares && !overloaded) return false;
  }
  return true;
}

// The call of the overridden method that a new overriding body starts with:
// `inherited Run(N);`, `Result := inherited Calc(A);`. Only where the unit
// or a unit it uses shows the ancestor's method and it has a body: an
// abstract one cannot be called, and one not seen may be abstract.
std::vector<std::string> InheritedCall(const TUnitSource& source, std::size_t typeIndex,
                                       const pascal::RoutineHeading& heading) {
  if (!heading.Has("override") || heading.nameParts.size() != 1) return {};
  const pascal::Method* overridden = OverriddenMethod(source, typeIndex, heading);
  if (!overridden || overridden->heading.Has("abstract") || !CallReaches(source, typeIndex, heading, *overridden))
    return {};
  std::string arguments;
  for (const pascal::ParameterGroup& g : heading.params)
    for (const std::string& name : g.names) arguments += (arguments.empty() ? "" : ", ") + EscapedName(name);
  std::string call = "inherited " + EscapedName(heading.Name()) + (arguments.empty() ? "" : "(" + arguments + ")");
  if (heading.kind == pascal::RoutineKind::Function)
    call = (source.HasResult() ? std::string("Result") : EscapedName(heading.Name())) + " := " + call;
  return {call + ";"};
}

}  // namespace

std::string NoBodyReason(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  if (!HasMethodBodies(unit.types[typeIndex].kind)) return "the methods of " + unit.types[typeIndex].name + " have none";
  if (heading.nameParts.size() != 1) return "it maps an interface's method to another";
  if (heading.Has("abstract")) return "it is abstract";
  if (heading.Has("external")) return "it is external";
  return "";
}

bool NeedsBody(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  if (!HasMethodBodies(unit.types[typeIndex].kind)) return false;
  if (heading.nameParts.size() != 1) return false;  // an interface method's resolution clause
  return !heading.Has("abstract") && !heading.Has("external");
}

std::vector<std::string> NewMethodBody(const TUnitSource& source, const TUnitStyle& style, std::size_t typeIndex,
                                       const pascal::RoutineHeading& heading) {
  std::vector<std::string> statements;
  if (heading.kind == pascal::RoutineKind::Constructor || heading.kind == pascal::RoutineKind::Destructor) {
    if (CallsInherited(source, typeIndex, heading)) statements.push_back("inherited;");
  } else if (!heading.isClass || heading.Has("override")) {
    statements = InheritedCall(source, typeIndex, heading);
  }
  return BodyLines(style, BodyHeading(source.Model(), typeIndex, heading), statements);
}

}  // namespace classtools
