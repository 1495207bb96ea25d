#include "classtools/engine/UnitCompletion.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/BodyPlacement.h"
#include "classtools/engine/MethodCompletion.h"
#include "classtools/engine/TypeLookup.h"
#include "classtools/engine/UnitStyle.h"

namespace classtools {

namespace {

// Whether a routine declared so has a body elsewhere: not one the compiler
// supplies (`[INTERNPROC: ...]`) or a library holds (`external`, also as an
// item of a `[...]` list).
bool NeedsRoutineBody(const pascal::RoutineHeading& heading) {
  if (heading.nameParts.size() != 1) return false;
  for (const char* word : {"external", "weakexternal", "forward", "internproc", "internconst", "syscall"})
    if (heading.Has(word)) return false;
  for (const pascal::RoutineDirective& d : heading.directives) {
    if (d.name != "[") continue;
    const std::string list = LowerCase(d.argument);
    for (std::size_t at = 0; at < list.size();) {
      while (at < list.size() && (list[at] == ' ' || list[at] == ',')) ++at;
      for (std::string_view word : {"external", "internproc", "internconst"})
        if (list.compare(at, word.size(), word) == 0) return false;
      const std::size_t comma = list.find(',', at);
      at = comma == std::string::npos ? list.size() : comma;
    }
  }
  return true;
}

// Whether `r` is a body, or an `external` routine of the implementation part
// (which gives an interface routine its code as a body would), named as
// `heading`.
bool SameRoutineName(const pascal::Routine& r, const pascal::RoutineHeading& heading) {
  return (r.hasBody || r.isExternal) && r.heading.nameParts.size() == 1 &&
         pascal::SameName(r.heading.Name(), heading.Name());
}

// The type that a name of the compiler's own types stands for on this
// platform (`Integer` for `LongInt` in the ObjFPC and Delphi modes). Every
// string type stands for `string`, which is one or the other as {$H} says.
std::string_view BaseTypeName(std::string_view type, pascal::Mode mode) {
  static const std::pair<std::string_view, std::string_view> kAliases[] = {
      {"cardinal", "longword"},  {"dword", "longword"},   {"ansistring", "string"}, {"shortstring", "string"},
      {"pchar", "pansichar"},    {"char", "ansichar"},    {"ptrint", "int64"},      {"nativeint", "int64"},
      {"sizeint", "int64"},      {"ptruint", "qword"},    {"nativeuint", "qword"},  {"sizeuint", "qword"},
      {"real", "double"}};
  if (type == "integer") {
    const bool wide = mode == pascal::Mode::ObjFpc || mode == pascal::Mode::Delphi ||
                      mode == pascal::Mode::DelphiUnicode || mode == pascal::Mode::MacPas;
    return wide ? "longint" : "smallint";
  }
  for (const auto& [alias, base] : kAliases)
    if (type == alias) return base;
  return type;
}

// ParameterKey with each type's name written as the type it stands for;
// with `shape`, each type only as there or not (an untyped `var X`).
std::string BaseParameterKey(const pascal::RoutineHeading& heading, pascal::Mode mode, bool shape = false) {
  const std::string key = LowerCase(ParameterKey(heading));
  std::string out;
  for (std::size_t at = 0; at <= key.size();) {
    std::size_t end = key.find(';', at);
    if (end == std::string::npos) end = key.size();
    const std::string_view item = std::string_view(key).substr(at, end - at);
    const std::size_t colon = item.find(':');
    if (!out.empty() || at > 0) out += ';';
    if (colon == std::string_view::npos) {
      out += item;
    } else {
      out += item.substr(0, colon + 1);
      const std::string_view type = item.substr(colon + 1);
      if (shape) out += type.empty() ? "" : "T";
      else out += BaseTypeName(type, mode);
    }
    at = end + 1;
  }
  return out;
}

// The one body named as `heading` whose key `keyOf` gives is the
// declaration's, when no other declaration of the name has that key and no
// declaration has the body's own parameter types; nullptr otherwise.
template <class KeyOf>
const pascal::Routine* OnlyBodyWithKey(const pascal::Unit& unit, const pascal::RoutineHeading& heading,
                                       const KeyOf& keyOf) {
  const std::string key = keyOf(heading);
  int declared = 0;
  for (const pascal::RoutineHeading& d : unit.declarations)
    declared += pascal::SameName(d.Name(), heading.Name()) && keyOf(d) == key;
  if (declared != 1) return nullptr;
  const pascal::Routine* found = nullptr;
  for (const pascal::Routine& r : unit.routines) {
    if (!SameRoutineName(r, heading) || !r.heading.hasParamList || keyOf(r.heading) != key) continue;
    const std::string bodyKey = ParameterKey(r.heading);
    const bool taken = std::any_of(unit.declarations.begin(), unit.declarations.end(), [&](const pascal::RoutineHeading& d) {
      return pascal::SameName(d.Name(), heading.Name()) && ParameterKey(d) == bodyKey;
    });
    if (taken) continue;
    if (found) return nullptr;
    found = &r;
  }
  return found;
}

// Among the declarations of the name with the parameter modifiers of
// `heading` (untyped ones apart) that no body takes by its types, and the
// bodies of the name with those modifiers that no declaration takes: when
// there are as many bodies as declarations, or more, every declaration has
// one (their types are spelt otherwise, `LongInt` for `THandle`); the one in
// the same place among the bodies is the declaration's.
const pascal::Routine* BodyByElimination(const pascal::Unit& unit, const pascal::RoutineHeading& heading) {
  const auto shape = [&](const pascal::RoutineHeading& h) { return BaseParameterKey(h, unit.mode, true); };
  const std::string wanted = shape(heading);
  const auto declaredSo = [&](const std::string& key) {
    return std::any_of(unit.declarations.begin(), unit.declarations.end(), [&](const pascal::RoutineHeading& d) {
      return pascal::SameName(d.Name(), heading.Name()) && ParameterKey(d) == key;
    });
  };
  std::vector<const pascal::Routine*> bodies;
  for (const pascal::Routine& r : unit.routines)
    if (SameRoutineName(r, heading) && r.heading.hasParamList && shape(r.heading) == wanted &&
        !declaredSo(ParameterKey(r.heading)))
      bodies.push_back(&r);
  std::size_t place = 0, declarations = 0;
  for (const pascal::RoutineHeading& d : unit.declarations) {
    if (!pascal::SameName(d.Name(), heading.Name()) || shape(d) != wanted) continue;
    const std::string key = ParameterKey(d);
    const bool bodied = std::any_of(unit.routines.begin(), unit.routines.end(), [&](const pascal::Routine& r) {
      return SameRoutineName(r, heading) && ParameterKey(r.heading) == key;
    });
    if (bodied) continue;
    if (&d == &heading) place = declarations;
    ++declarations;
  }
  if (bodies.empty() || bodies.size() < declarations) return nullptr;
  return bodies[std::min(place, bodies.size() - 1)];
}

// The body of routine `heading` among the unit's top-level routines, or
// nullptr: the one with its parameter types; else, when it is the one
// declaration of its name, the one body of that name without a parameter
// list; else one body that no other declaration takes and whose types are
// spelt differently: the same types by other names (`LongInt` for
// `Integer`), bodies enough for the declarations with those parameter
// modifiers, or any types when the declaration is the one of its name with
// that many parameters.
const pascal::Routine* RoutineBody(const pascal::Unit& unit, const pascal::RoutineHeading& heading) {
  const std::string key = ParameterKey(heading);
  const pascal::Routine* unlisted = nullptr;
  for (const pascal::Routine& r : unit.routines) {
    if (!SameRoutineName(r, heading)) continue;
    if (ParameterKey(r.heading) == key) return &r;
    if (!r.heading.hasParamList && !unlisted) unlisted = &r;
  }
  if (unlisted) {
    int named = 0;
    for (const pascal::RoutineHeading& d : unit.declarations) named += pascal::SameName(d.Name(), heading.Name());
    return named == 1 ? unlisted : nullptr;
  }
  const auto baseKey = [&](const pascal::RoutineHeading& h) { return BaseParameterKey(h, unit.mode); };
  if (const pascal::Routine* body = OnlyBodyWithKey(unit, heading, baseKey)) return body;
  if (const pascal::Routine* body = BodyByElimination(unit, heading)) return body;
  const auto count = [](const pascal::RoutineHeading& h) { return std::to_string(ParameterCount(h)); };
  return OnlyBodyWithKey(unit, heading, count);
}

// The interface part's routine declarations in order, each with its body or
// the body it is to get (only `wanted` gets one; all when null).
std::vector<TPlannedBody> PlanDeclarations(const TUnitSource& source, const pascal::RoutineHeading* wanted) {
  const pascal::Unit& unit = source.Model();
  std::vector<TPlannedBody> plan;
  for (const pascal::RoutineHeading& d : unit.declarations) {
    TPlannedBody entry;
    entry.Existing = RoutineBody(unit, d);
    if (!entry.Existing && (!wanted || wanted == &d) && NeedsRoutineBody(d))
      entry.NewLines = BodyLines(source.Style(), RoutineBodyHeading(d), {});
    plan.push_back(std::move(entry));
  }
  return plan;
}

// The forward declaration's body, placed after it (nothing when one follows:
// later in the routines' order, which is the text's, include files too).
void CompleteForward(const TUnitSource& source, const pascal::Routine& forward, TInsertions& out) {
  const pascal::Unit& unit = source.Model();
  bool after = false;
  for (const pascal::Routine& r : unit.routines) {
    if (&r == &forward) after = true;
    if (after && r.hasBody && r.heading.nameParts.size() == 1 &&
        pascal::SameName(r.heading.Name(), forward.heading.Name()) &&
        (!r.heading.hasParamList || ParameterKey(r.heading) == ParameterKey(forward.heading)))
      return;
  }
  PlaceBodies(source, source.Style(), {{nullptr, BodyLines(source.Style(), RoutineBodyHeading(forward.heading), {})}},
              forward.range.end.line + 1, out);
}

}  // namespace

TCommandResult CompleteUnit(const TUnitSource& source, int) {
  const pascal::Unit& unit = source.Model();
  TInsertions out;
  for (std::size_t t = 0; t < unit.types.size(); ++t)
    if (unit.types[t].enclosing < 0 && unit.types[t].hasBody && !unit.types[t].isForward) CompleteTypeBodies(source, t, out);
  PlaceBodies(source, source.Style(), PlanDeclarations(source, nullptr), 0, out);
  for (const pascal::Routine& r : unit.routines)
    if (r.isForward) CompleteForward(source, r, out);
  if (out.Empty()) return NotedResult({}, "The unit is complete: every method and routine it declares has a body");
  return InsertionsResult(out);
}

std::optional<TCommandResult> CompleteRoutine(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  for (const pascal::RoutineHeading& d : unit.declarations) {
    if (!d.range.CoversLine(line)) continue;
    if (!NeedsRoutineBody(d)) return NotedResult({}, d.Name() + " takes no body (it is external)");
    if (const pascal::Routine* body = RoutineBody(unit, d))
      return NotedResult({}, d.Name() + " has a body already (" + LineName(body->headingRange.begin.line) + ")");
    TInsertions out;
    PlaceBodies(source, source.Style(), PlanDeclarations(source, &d), 0, out);
    return InsertionsResult(out);
  }
  for (const pascal::Routine& r : unit.routines) {
    if (!r.isForward || !r.range.CoversLine(line)) continue;
    TInsertions out;
    CompleteForward(source, r, out);
    return InsertionsResult(out);
  }
  return std::nullopt;
}

}  // namespace classtools
