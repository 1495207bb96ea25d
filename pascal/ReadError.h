#pragma once
// The one error of the reader: a text it cannot follow.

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

}  // namespace pascal
