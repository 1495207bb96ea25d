#pragma once
// Finding the body of a method declaration among the unit's routines: by the
// qualified name and the parameter types, without regard to letter case,
// spacing or the generic arguments written in the name, so that overloads
// are told apart.
//
// A body is also taken as the method's when the names agree and the body
// cannot be told from it otherwise: a body that omits its parameter list
// (allowed in Delphi's syntax), or one whose types are spelt differently
// (`SysUtils.TBytes` for `TBytes`) when only one declaration of that name
// has that many parameters.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pascal/Declarations.h"

namespace classtools {

/// "toutertinner.run" style key of a method: the enclosing type names and the
/// method's name in lower case, without generic arguments.
std::string MethodNameKey(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading);

/// The parameter types as a key: "const:integer;var:;:array of byte".
std::string ParameterKey(const pascal::RoutineHeading& heading);

class TBodyIndex {
 public:
  explicit TBodyIndex(const pascal::Unit& unit);

  /// The body of method `heading` of type `typeIndex`, or nullptr.
  const pascal::Routine* Find(std::size_t typeIndex, const pascal::RoutineHeading& heading) const;

  /// Every top-level routine with a body, in text order.
  const std::vector<const pascal::Routine*>& Bodies() const { return bodies_; }

 private:
  // A key's characters in keys_, [Start, Start + Length).
  struct TKey {
    std::size_t Start = 0, Length = 0;
  };
  // One routine filed under a key, `Order` its place in text order.
  struct TEntry {
    std::size_t Hash = 0;
    std::size_t Order = 0;
    TKey Key;
    const pascal::Routine* Body = nullptr;
  };
  // The entries of one key: how many, the first and the last in text order.
  struct TGroup {
    std::size_t Hash = 0;
    TKey Key;
    std::size_t Count = 0;
    const pascal::Routine* First = nullptr;
    const pascal::Routine* Last = nullptr;
  };
  // Groups sorted by the hash of their key, then by the key: a lookup takes
  // the groups of its key's hash and passes over those of another key with
  // the same hash, so that it costs the same however many overloads a name has.
  using TGroups = std::vector<TGroup>;

  std::string_view KeyText(TKey key) const { return std::string_view(keys_).substr(key.Start, key.Length); }
  // Files `body` (nullptr for a declaration) under the key `append` writes.
  template <class Append>
  void Add(std::vector<TEntry>& entries, const Append& append, const pascal::Routine* body) const;
  TGroups Grouped(std::vector<TEntry>& entries) const;
  const TGroup* Lookup(const TGroups& groups, std::string_view key) const;
  // The method declarations by name, and by name and parameter count,
  // indexed on first need: a lookup that finds the body by its parameters
  // never asks for them.
  void IndexDeclarations() const;

  const pascal::Unit& unit_;
  std::vector<const pascal::Routine*> bodies_;
  // Every key one after another, so that the index allocates a few blocks
  // rather than a string and a tree node per routine.
  mutable std::string keys_;
  TGroups byParameters_;  // method bodies by name and parameter types: "tfoo.run\x01" + ParameterKey
  TGroups byCount_;       // method bodies by name and parameter count: "tfoo.run\x02" + count
  TGroups unlisted_;      // method bodies without a parameter list, by name
  mutable TGroups declaredByName_;
  mutable TGroups declaredByCount_;
  mutable bool declared_ = false;
};

/// The number of parameters (names, not groups).
std::size_t ParameterCount(const pascal::RoutineHeading& heading);

}  // namespace classtools
