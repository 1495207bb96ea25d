#pragma once
// Which body belongs to which method declaration, name by name: the pairs
// the body index finds (BodyIndex.h), and what is left on either side. Sync
// Signature, Declare Method and Complete Class decide from what is left:
//
//   TFoo = class procedure Run(A: Integer); end;   // no body
//   procedure TFoo.Run(A, B: Integer); ...          // no declaration
//
// is one declaration without a body and one body without a declaration of
// the same qualified name: a stale pairing. Bodies and declarations of
// different names are never paired.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "classtools/engine/UnitSource.h"

namespace classtools {

/// The methods of one type named alike, and the bodies of that qualified name.
struct TNamePairing {
  std::vector<std::size_t> Declarations;            ///< method indices of the type, in declaration order
  std::vector<const pascal::Routine*> BodyOf;       ///< per declaration: its body, or nullptr
  std::vector<const pascal::Routine*> Bodies;       ///< every body of the name, in text order
  std::vector<const pascal::Routine*> Unmatched;    ///< bodies that no declaration takes
  std::vector<std::size_t> Bodiless;                ///< declarations (method indices) that take a body and have none

  /// The declaration (method index) whose body is `body`.
  std::optional<std::size_t> DeclarationOf(const pascal::Routine* body) const;
};

class TMethodPairs {
 public:
  explicit TMethodPairs(const TUnitSource& source);

  /// The type a method body's qualified name names, when the unit declares it.
  std::optional<std::size_t> TypeOf(const pascal::Routine& body) const;
  /// The pairing of type `typeIndex`'s methods named `name`.
  TNamePairing Pair(std::size_t typeIndex, std::string_view name) const;
  /// Whether a body of type `typeIndex`'s methods is named `name`.
  bool HasBodiesNamed(std::size_t typeIndex, std::string_view name) const;
  /// The bodies of type `typeIndex`'s methods, in text order.
  const std::vector<const pascal::Routine*>& BodiesOf(std::size_t typeIndex) const;
  /// The bodies of type `typeIndex` that no declaration takes, in text order.
  std::vector<const pascal::Routine*> Orphans(std::size_t typeIndex) const;

 private:
  const TUnitSource& source_;
  std::unordered_map<std::string, std::size_t> typeByPath_;                        // "touter.tinner" -> type
  std::unordered_map<std::string, std::vector<const pascal::Routine*>> byName_;    // "touter.tinner.run" -> bodies
  std::unordered_map<std::size_t, std::vector<const pascal::Routine*>> byType_;
};

/// The method body whose heading covers `line`, or nullptr.
const pascal::Routine* BodyHeadingAtLine(const TUnitSource& source, int line);

/// "TFoo<T>.Run" for a body: its qualified name as written.
std::string BodyName(const pascal::Routine& body);

/// "lines 12, 20 and 31" for 0-based lines.
std::string LinesName(const std::vector<int>& lines);

}  // namespace classtools
