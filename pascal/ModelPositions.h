#pragma once
// Every position a part of the model holds, handed to `f` one by one (as
// Position&, or const Position& for a const model), and the type indices it
// holds. Moving a declaration's place in the text is a walk over its
// positions, moving it in the list of types one over its indices; a new
// field with a range or an index belongs here too.

#include <cstddef>
#include <optional>
#include <vector>

#include "pascal/Declarations.h"

namespace pascal::positions {

template <class R, class F>
void Each(R& range, F& f)
  requires requires { range.begin; range.end; }
{
  f(range.begin);
  f(range.end);
}
template <class R, class F>
void Each(std::optional<R>& range, F& f) {
  if (range) Each(*range, f);
}
template <class R, class F>
void Each(const std::optional<R>& range, F& f) {
  if (range) Each(*range, f);
}
template <class T, class F>
void EachRangeOf(std::vector<T>& items, F& f) {
  for (auto& item : items) Each(item.range, f);
}
template <class T, class F>
void EachRangeOf(const std::vector<T>& items, F& f) {
  for (const auto& item : items) Each(item.range, f);
}

template <class Heading, class F>
void EachOfHeading(Heading& h, F& f) {
  EachRangeOf(h.nameParts, f);
  EachRangeOf(h.params, f);
  EachRangeOf(h.directives, f);
  Each(h.range, f);
}

template <class TRoutine, class F>
void EachOfRoutine(TRoutine& r, F& f) {
  EachOfHeading(r.heading, f);
  Each(r.headingRange, f);
  Each(r.range, f);
  Each(r.beginKeyword, f);
  Each(r.endKeyword, f);
  for (auto& nested : r.nested) EachOfRoutine(nested, f);
}

template <class Type, class F>
void EachOfType(Type& t, F& f) {
  Each(t.nameRange, f);
  Each(t.range, f);
  Each(t.headerRange, f);
  f(t.bodyBegin);
  Each(t.endKeyword, f);
  Each(t.semicolon, f);
  for (auto& s : t.sections) {
    Each(s.keyword, f);
    Each(s.range, f);
  }
  for (auto& field : t.fields) {
    for (auto& r : field.nameRanges) Each(r, f);
    Each(field.range, f);
  }
  for (auto& m : t.methods) {
    EachOfHeading(m.heading, f);
    Each(m.range, f);
  }
  for (auto& p : t.properties) {
    Each(p.nameRange, f);
    EachRangeOf(p.indexParams, f);
    EachRangeOf(p.specifiers, f);
    EachRangeOf(p.hints, f);
    Each(p.range, f);
  }
  EachRangeOf(t.constants, f);
  EachRangeOf(t.variantParts, f);
}

template <class Uses, class F>
void EachOfUses(Uses& u, F& f) {
  EachRangeOf(u.units, f);
  Each(u.range, f);
}

/// Every position of the whole unit, in the order of its fields.
template <class TUnit, class F>
void EachOfUnit(TUnit& u, F& f) {
  Each(u.nameRange, f);
  Each(u.modeDirective, f);
  EachRangeOf(u.modeSwitches, f);
  for (auto keyword : kUnitKeywords) Each(u.*keyword, f);
  for (auto& uses : u.uses) EachOfUses(uses, f);
  for (auto& t : u.types) EachOfType(t, f);
  for (auto& r : u.routines) EachOfRoutine(r, f);
  for (auto& d : u.declarations) EachOfHeading(d, f);
}

}  // namespace pascal::positions

namespace pascal {

/// The indices into Unit::types that a type holds, moved by `by`: its list
/// of types gained or lost `by` entries before it.
inline void MoveTypeIndices(TypeDecl& t, std::ptrdiff_t by) {
  if (by == 0) return;
  const auto moved = [by](std::size_t index) {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(index) + by);
  };
  if (t.enclosing >= 0) t.enclosing = static_cast<int>(t.enclosing + by);
  for (std::size_t& n : t.nestedTypes) n = moved(n);
  for (Member& m : t.members)
    if (m.kind == MemberKind::Type) m.index = moved(m.index);
}

}  // namespace pascal
