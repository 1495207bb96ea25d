#pragma once
// Types that the unit names but does not declare, found in the units it
// uses (and those units' own), as the compiler would see them: a name is
// looked up in the unit itself, then in its used units, the last one first
// (a later unit's name hides an earlier one's); a unit qualifier
// (`Classes.TComponent`) names the unit to look in. A used unit shows only
// its interface part. Used units are read only when a lookup needs them
// (TUnitSource::UsedUnit).

#include <optional>
#include <string>
#include <vector>

#include "classtools/engine/UnitSource.h"

namespace classtools {

/// A type declaration in the unit or in a unit it reaches through `uses`.
struct TTypeAt {
  const pascal::Unit* Unit = nullptr;
  std::size_t Index = 0;
  std::string File;  ///< the unit's file; empty for the unit being edited

  const pascal::TypeDecl& Type() const { return Unit->types[Index]; }
  bool InSource() const { return File.empty(); }
};

/// The type named `name` (its name as written, without generic arguments)
/// with `qualifier` (a unit's name, or empty) as seen from `from`'s unit,
/// of kind `kind` when given. Types of the unit itself come first.
std::optional<TTypeAt> FindTypeFrom(const TUnitSource& source, const TTypeAt& from, const std::string& name,
                                    const std::string& qualifier, std::optional<pascal::TypeKind> kind);

/// The ancestors of type `typeIndex` of the source, nearest first, across
/// units; `unseen` gets the first ancestor as written that no unit at hand
/// declares (empty when the chain ends in a type with no ancestor).
std::vector<TTypeAt> AncestorsAcrossUnits(const TUnitSource& source, std::size_t typeIndex, std::string* unseen);

/// Whether an ancestor of type `typeIndex` that another unit declares has a
/// member (field, method, property, constant) named `name`.
bool InheritedFromElsewhere(const TUnitSource& source, std::size_t typeIndex, const std::string& name);

/// The methods named `name` that ancestors declared in other units show
/// type `typeIndex`, nearest first; nullopt when none does, or when such an
/// ancestor's member of that name is no method.
std::optional<std::vector<const pascal::Method*>> MethodsInheritedFromElsewhere(const TUnitSource& source,
                                                                               std::size_t typeIndex,
                                                                               const std::string& name);

/// Where the chain of type `typeIndex` leaves what the unit and the units
/// it reaches declare (TObject aside, which every class reaches): "TBase,
/// an ancestor of TFoo, is declared in none of the units read (Classes);
/// not found: Mine"; empty when the chain is seen to its end or the source
/// has no place to look from.
std::string UnseenAncestor(const TUnitSource& source, std::size_t typeIndex);

/// The same from any type of the chain.
std::vector<TTypeAt> AncestorsAcrossUnits(const TUnitSource& source, const TTypeAt& start, std::string* unseen);

}  // namespace classtools
