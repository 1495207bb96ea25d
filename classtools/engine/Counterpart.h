#pragma once
// The other half of a routine: the body of a method or routine declaration,
// the declaration of a body. Bodies are paired with declarations as Complete
// Method pairs them (BodyIndex.h): by qualified name and parameter types, so
// that overloads go to their own counterparts.
//
//   TCounterparts c = FindCounterparts(source, 14);
//   if (c.Found()) jumpTo(c.OnBody ? *c.Declaration : *c.Body);
//   else show(c.Message);
//
// A method of a class, object, record or helper is declared in its type; a
// routine in the interface part or by a `forward` heading.

#include <optional>
#include <string>

#include "classtools/engine/UnitSource.h"

namespace classtools {

struct TCounterparts {
  std::optional<pascal::Position> Declaration;  ///< the declared name
  std::optional<pascal::Position> Body;         ///< the name in the body's heading
  std::string BodyFile;                         ///< the include file the body stands in (Body is there); "" for the unit
  bool OnBody = false;                          ///< the line is the body's heading
  std::string Message;                          ///< why one is missing ("" when both are found)

  /// Whether the counterpart of the line exists.
  bool Found() const { return OnBody ? Declaration.has_value() : Body.has_value(); }
  /// The counterpart of the line (Found() only).
  const pascal::Position& Counterpart() const { return OnBody ? *Declaration : *Body; }
};

/// The declaration and the body of the routine whose declaration or body
/// heading covers `line` (from 0). Neither, with Message, when the line holds
/// no such heading. One pass over the unit's types and routines.
TCounterparts FindCounterparts(const TUnitSource& source, int line);

}  // namespace classtools
