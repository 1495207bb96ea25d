#pragma once
// The layout the unit's own routine bodies show, so that new bodies look
// like the ones around them: the heading's indentation, the statements'
// indentation and the blank lines between bodies.

#include <string>
#include <vector>

#include "classtools/engine/UnitSource.h"

namespace classtools {

struct TUnitStyle {
  std::string HeadingIndent;          ///< before `procedure`; "" by default
  std::string StatementIndent = "  "; ///< statements relative to `begin`
  int BlankLines = 1;                 ///< between two bodies

  /// The most common layout of the unit's bodies; the defaults where it has none.
  static TUnitStyle Of(const TUnitSource& source);
};

/// A body: the heading, `begin`, the statements, `end;`.
std::vector<std::string> BodyLines(const TUnitStyle& style, const std::string& heading,
                                   const std::vector<std::string>& statements);

}  // namespace classtools
