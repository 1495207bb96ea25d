#pragma once
// The errors of the reader: a text it cannot follow, and no memory to read one.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "pascal/Position.h"

namespace pascal {

/// Raised by Tokenize and ReadUnit for a text they cannot follow. what() is
/// "line L, column C: <reason>" with L and C 1-based, e.g.
/// "line 12, column 5: expected 'end'". `where` holds the same place 0-based
/// like every other position of the reader; line() and column() give the
/// 1-based numbers of the message.
class ReadError : public std::runtime_error {
 public:
  ReadError(const Position& where, const std::string& reason);

  Position where;
  std::string reason;

  int line() const { return where.line + 1; }
  int column() const { return where.column + 1; }
};

/// Raised by ReadUnit and ReadEdited in place of std::bad_alloc: there was
/// not the memory to read the text, which says nothing of the text. what()
/// is "not enough memory to read a unit of N bytes".
class ReadMemoryError : public std::runtime_error {
 public:
  explicit ReadMemoryError(std::size_t textBytes);
};

}  // namespace pascal
