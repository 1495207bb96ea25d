#include "classtools/engine/UnitCompletion.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The bodies of the unit's top-level routines outside any type (and its
// `external` routines, SameRoutineName), by name and parameter types, so
// that finding one costs the same however many overloads a name has. Names
// are keyed in lower case (SameName); "after" counts in the routines' order,
// which is the text's, include files too (their routines stand at one
// directive's offset).
class TRoutineBodies {
 public:
  explicit TRoutineBodies(const pascal::Unit& unit) {
    for (std::size_t i = 0; i < unit.routines.size(); ++i) {
      const pascal::Routine& r = unit.routines[i];
      if (!(r.hasBody || r.isExternal) || r.heading.nameParts.size() != 1) continue;
      const std::string name = LowerCase(r.heading.Name());
      byParameters_.try_emplace(name + '\x01' + ParameterKey(r.heading), &r);
      TNamed& named = byName_[name];
      if (!r.heading.hasParamList && !named.FirstUnlisted) named.FirstUnlisted = &r;
      if (!r.hasBody) continue;  // an external routine gives no forward one its body
      if (!r.heading.hasParamList) named.LastUnlistedBody = i + 1;
      lastByParameters_[name + '\x01' + ParameterKey(r.heading)] = i;
    }
    for (const pascal::RoutineHeading& d : unit.declarations) ++byName_[LowerCase(d.Name())].Declarations;
  }

  /// The body of routine `heading`: the first with its parameter types, else
  /// the first without a parameter list when only one declaration has that
  /// name; or nullptr.
  const pascal::Routine* BodyOf(const pascal::RoutineHeading& heading) const {
    const std::string name = LowerCase(heading.Name());
    if (const auto same = byParameters_.find(name + '\x01' + ParameterKey(heading)); same != byParameters_.end())
      return same->second;
    const auto named = byName_.find(name);
    if (named == byName_.end() || !named->second.FirstUnlisted) return nullptr;
    return named->second.Declarations == 1 ? named->second.FirstUnlisted : nullptr;
  }

  /// Whether a routine without a parameter list is named as `heading`.
  bool HasUnlisted(const pascal::RoutineHeading& heading) const {
    const auto named = byName_.find(LowerCase(heading.Name()));
    return named != byName_.end() && named->second.FirstUnlisted;
  }

  /// Whether a body after routine `after` (its index in the unit's
  /// routines) implements `heading`: its name, and its parameter types or no
  /// parameter list.
  bool BodyAfter(const pascal::RoutineHeading& heading, std::size_t after) const {
    const std::string name = LowerCase(heading.Name());
    const auto same = lastByParameters_.find(name + '\x01' + ParameterKey(heading));
    if (same != lastByParameters_.end() && same->second > after) return true;
    const auto named = byName_.find(name);
    return named != byName_.end() && named->second.LastUnlistedBody > after + 1;
  }

 private:
  struct TNamed {
    const pascal::Routine* FirstUnlisted = nullptr;
    std::size_t LastUnlistedBody = 0;  // the last body without a parameter list: its routine index + 1, 0 for none
    int Declarations = 0;  // interface declarations of the name
  };
  std::unordered_map<std::string, const pascal::Routine*> byParameters_;  // the first body of name and types
  std::unordered_map<std::string, std::size_t> lastByParameters_;        // the last body of them (routine index)
  std::unordered_map<std::string, TNamed> byName_;
};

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
// (The first two through `bodies`, at the cost of a lookup however many
// overloads a name has; the others, looked for only where those find none,
// pass over the name's routines.)
const pascal::Routine* RoutineBody(const pascal::Unit& unit, const TRoutineBodies& bodies,
                                   const pascal::RoutineHeading& heading) {
  if (const pascal::Routine* body = bodies.BodyOf(heading)) return body;
  if (bodies.HasUnlisted(heading)) return nullptr;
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
  const TRoutineBodies bodies(unit);
  std::vector<TPlannedBody> plan;
  for (const pascal::RoutineHeading& d : unit.declarations) {
    TPlannedBody entry;
    entry.Existing = RoutineBody(unit, bodies, d);
    if (!entry.Existing && (!wanted || wanted == &d) && NeedsRoutineBody(d))
      entry.NewLines = BodyLines(source.Style(), RoutineBodyHeading(d), {});
    plan.push_back(std::move(entry));
  }
  return plan;
}

// The forward declaration's body, placed after it (nothing when one follows:
// later in the routines' order, which is the text's, include files too).
void CompleteForward(const TUnitSource& source, const TRoutineBodies& bodies, const pascal::Routine& forward,
                     TInsertions& out) {
  const std::size_t index = static_cast<std::size_t>(&forward - source.Model().routines.data());
  if (bodies.BodyAfter(forward.heading, index)) return;
  PlaceBodies(source, source.Style(), {{nullptr, BodyLines(source.Style(), RoutineBodyHeading(forward.heading), {})}},
              forward.range.end.line + 1, out);
}

void CompleteForward(const TUnitSource& source, const pascal::Routine& forward, TInsertions& out) {
  CompleteForward(source, TRoutineBodies(source.Model()), forward, out);
}

}  // namespace

TCommandResult CompleteUnit(const TUnitSource& source, int) {
  const pascal::Unit& unit = source.Model();
  TInsertions out;
  for (std::size_t t = 0; t < unit.types.size(); ++t)
    if (unit.types[t].enclosing < 0 && unit.types[t].hasBody && !unit.types[t].isForward) CompleteTypeBodies(source, t, out);
  PlaceBodies(source, source.Style(), PlanDeclarations(source, nullptr), 0, out);
  const TRoutineBodies bodies(unit);
  for (const pascal::Routine& r : unit.routines)
    if (r.isForward) CompleteForward(source, bodies, r, out);
  if (out.Empty()) return NotedResult({}, "The unit is complete: every method and routine it declares has a body");
  return InsertionsResult(out);
}

std::optional<TCommandResult> CompleteRoutine(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  for (const pascal::RoutineHeading& d : unit.declarations) {
    if (!d.range.CoversLine(line)) continue;
    if (!NeedsRoutineBody(d)) return NotedResult({}, d.Name() + " takes no body (it is external)");
    if (const pascal::Routine* body = RoutineBody(unit, TRoutineBodies(unit), d))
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
