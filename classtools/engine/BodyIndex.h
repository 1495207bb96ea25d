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
  // Entries are sorted by the hash of their key, then by the order they were
  // added: integers to sort, where keys would be compared byte by byte, and
  // a name's entries stay in text order. A lookup takes the entries of its
  // key's hash and passes over those of another key with the same hash.
  struct TNamedBody {
    std::size_t Hash = 0;
    std::size_t Order = 0;
    TKey Key;
    const pascal::Routine* Body = nullptr;
  };
  struct TDeclaration {
    std::size_t Hash = 0;
    std::size_t Order = 0;
    TKey Key;
    std::size_t ParameterCount = 0;
  };

  std::string_view KeyText(TKey key) const { return std::string_view(keys_).substr(key.Start, key.Length); }
  template <class Entry, class Append>
  void Add(std::vector<Entry>& entries, const Append& append, Entry entry) const;
  // The entries of `sorted` whose key's hash is that of `key`.
  template <class Entry>
  std::pair<typename std::vector<Entry>::const_iterator, typename std::vector<Entry>::const_iterator> Named(
      const std::vector<Entry>& sorted, std::string_view key) const;
  // The method declarations, indexed on first need: a lookup that finds the
  // body by its parameters never asks for them.
  const std::vector<TDeclaration>& Declarations() const;

  const pascal::Unit& unit_;
  std::vector<const pascal::Routine*> bodies_;
  // Every name key one after another, so that the index allocates a few
  // blocks rather than a string and a tree node per routine.
  mutable std::string keys_;
  std::vector<TNamedBody> byName_;                      // method bodies
  mutable std::vector<TDeclaration> declarations_;      // method declarations, in type order when added
  mutable bool declared_ = false;
};

/// The number of parameters (names, not groups).
std::size_t ParameterCount(const pascal::RoutineHeading& heading);

}  // namespace classtools
