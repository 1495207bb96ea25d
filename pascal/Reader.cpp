#include "pascal/Reader.h"

#include <new>
#include <utility>

#include "pascal/AddressSpace.h"
#include "pascal/PartedRead.h"
#include "pascal/WholeRead.h"

namespace pascal {

namespace {

// A large text in parts when it can be, else in one go; `trail`, when
// given, gets its checkpoints, directives and lines.
Unit Read(std::string_view text, const ReadOptions& options, ReadTrail* trail) {
  TakeExceptionState();
  try {
    LineIndex lines(text);
    if (!options.findInclude && !options.interfaceOnly) {
      ReadTrail parted;
      if (auto unit = ReadInParts(text, options, lines, trail ? *trail : parted)) {
        if (trail) trail->lines = std::move(lines);
        return std::move(*unit);
      }
    }
    return ReadWhole(text, options, std::move(lines), trail);
  } catch (const std::bad_alloc&) {
    if (trail) trail->usable = false;
    throw ReadMemoryError(text.size());
  }
}

}  // namespace

Unit ReadUnit(std::string_view text, const ReadOptions& options) { return Read(text, options, nullptr); }

Unit ReadUnit(std::string_view text, const ReadOptions& options, ReadTrail& trail) {
  return Read(text, options, &trail);
}

}  // namespace pascal
