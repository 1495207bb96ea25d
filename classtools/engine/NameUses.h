#pragma once
// Where a unit still uses a member that a command would remove: any plain
// use of its name in code, a property's specifier or an interface method
// resolution clause, `@Name`, `inherited Name`, an override of it in a
// descendant (or a redeclaration of a property there), the text of a macro
// `{$define M := ...}` naming it, and for a method of
// a class, a method of that name in an interface the class names. Names
// qualified by another type of the unit (`TOther.Create`) and the names
// that other declarations and bodies declare are not uses; every other
// occurrence is, as the unit cannot tell overloads or scopes apart without
// compiling it.

#include <optional>
#include <string>
#include <vector>

#include "classtools/engine/UnitSource.h"

namespace classtools {

struct TNameUse {
  std::string What;  ///< "in TFoo.Start", "overridden by TBar.Run"
  int Line = 0;      ///< 0-based
};

struct TUseQuery {
  std::string Name;                     ///< the member's name
  std::size_t TypeIndex = 0;            ///< its type
  bool IsMethod = true;                 ///< a method (else a field or property)
  std::vector<pascal::Range> Excluded;  ///< text being removed: what stands there is no use
  /// Only `@Name` counts: the method overrides one whose calls and
  /// overrides stay good, but whose address may not be taken (abstract).
  bool AddressOnly = false;
};

/// The first use of the member in the unit, or nullopt when there is none.
/// A method of a class that names an interface not declared in the unit
/// may implement one of its methods: that is a use too.
std::optional<TNameUse> FindUse(const TUnitSource& source, const TUseQuery& query);

/// The line of a body heading of method `name` of type `typeIndex` that the
/// reader did not read (in a conditional branch it skips, which the
/// compiler may take with other defines), or -1 when there is none.
int UnreadBodyHeading(const TUnitSource& source, std::size_t typeIndex, const std::string& name);

/// The line of the first include directive ({$i file}) from the start of
/// the implementation part on, where a body may stand unread; -1 when none.
int IncludeInImplementation(const TUnitSource& source);

/// "TOuter.TInner.Run": member `name` of type `typeIndex` with the type's path.
std::string QualifiedMemberName(const pascal::Unit& unit, std::size_t typeIndex, const std::string& name);

/// "used on line 12, in TFoo.Start" style text for a use.
std::string UseText(const TNameUse& use);

}  // namespace classtools
