#pragma once
// Printable one-line descriptions of what the reader returns, so that case
// tables compare one string per row and a failure shows the whole model.

#include <string>
#include <tuple>
#include <vector>

#include "pascal/Reader.h"

namespace pascal_test {

/// "procedure Run(const A, B: Integer = 0; var C) [virtual; message WM_X]"
std::string Describe(const pascal::RoutineHeading& heading);
/// "class TFoo<T: class>(TBar, IFoo) sealed {public*: field A, B: Integer; private: method ...}"
std::string Describe(const pascal::Unit& unit, std::size_t typeIndex);
/// "TFoo.Run body[3-7] {nested: Local body[4-5]}" (lines 0-based)
std::string Describe(const pascal::Routine& routine);
/// "L:C" 0-based
std::string At(const pascal::Position& p);
/// "L:C-L:C" 0-based
std::string At(const pascal::Range& r);

/// Every position of the model (pascal/ModelPositions.h) or of the ranges
/// as {line, column, offset}, in order: a failure shows the first place
/// where two models differ.
using TPlace = std::tuple<int, int, std::size_t>;
std::vector<TPlace> PlacesOf(const pascal::Unit& unit);
std::vector<TPlace> PlacesOf(const std::vector<pascal::Range>& ranges);

/// Reads `text`, failing the test with the error's message when it raises.
pascal::Unit Read(const std::string& text);
/// The text of ReadError raised for `text`, or "no error".
std::string ErrorOf(const std::string& text);

}  // namespace pascal_test
