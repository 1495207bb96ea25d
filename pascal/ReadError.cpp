/*
 * Composes each error's full what() text once, at construction.
 */
#include "pascal/ReadError.h"

namespace pascal {

namespace {

std::string Message(const Position& where, const std::string& reason) {
  return "line " + std::to_string(where.line + 1) + ", column " + std::to_string(where.column + 1) + ": " + reason;
}

}  // namespace

// The base is built before the members, so the message must come from the parameters `at` and
// `why`.
ReadError::ReadError(const Position& at, const std::string& why)
    : std::runtime_error(Message(at, why)), where(at), reason(why) {}

ReadMemoryError::ReadMemoryError(std::size_t textBytes)
    : std::runtime_error("not enough memory to read a unit of " + std::to_string(textBytes) + " bytes") {}

}  // namespace pascal
