#pragma once
// What a read keeps for reading its text again after an edit (see
// EditedRead.h): where each top-level declaration starts, every directive it
// passed and the text's lines.

#include <cstdint>
#include <vector>

#include "pascal/Declarations.h"
#include "pascal/Position.h"

namespace pascal {

/// The sizes of the model's lists that a read appends to, one declaration at
/// a time: where a declaration's entries start in each.
struct ModelSizes {
  std::uint32_t types = 0;
  std::uint32_t routines = 0;
  std::uint32_t declarations = 0;
  std::uint32_t uses = 0;

  static ModelSizes Of(const Unit& unit) {
    return {static_cast<std::uint32_t>(unit.types.size()), static_cast<std::uint32_t>(unit.routines.size()),
            static_cast<std::uint32_t>(unit.declarations.size()), static_cast<std::uint32_t>(unit.uses.size())};
  }
  friend ModelSizes operator+(const ModelSizes& a, const ModelSizes& b) {
    return {a.types + b.types, a.routines + b.routines, a.declarations + b.declarations, a.uses + b.uses};
  }
  /// Each size of `a` less that of `b` (wrapping: a sum that adds the
  /// difference back gives the exact size).
  friend ModelSizes operator-(const ModelSizes& a, const ModelSizes& b) {
    return {a.types - b.types, a.routines - b.routines, a.declarations - b.declarations, a.uses - b.uses};
  }
  friend bool operator==(const ModelSizes&, const ModelSizes&) = default;
};

/// The loop a top-level declaration is read in.
enum class ReadLoop : std::uint8_t { Declarations, TypeSection };

/// Where a read stood at the start of a top-level declaration: the offset of
/// its first token, how far the reader had looked to get there, and the
/// sizes of the model's lists before it.
struct ReadCheckpoint {
  std::uint32_t offset = 0;
  /// The end of the last token the reader had taken from the text there (it
  /// may have looked past the declaration's first token to end the one
  /// before): an edit from there on may change what the reader did before.
  std::uint32_t seen = 0;
  ReadLoop loop = ReadLoop::Declarations;
  UnitPart part = UnitPart::Interface;
  ModelSizes sizes;

  friend bool operator==(const ReadCheckpoint&, const ReadCheckpoint&) = default;
};

/// What a read keeps for reading its text again after an edit.
struct ReadTrail {
  std::vector<ReadCheckpoint> checkpoints;  // in text order
  std::vector<Range> directives;            // every directive passed, in text order
  LineIndex lines;                          // of the text read
  bool usable = false;                      // false: read the whole text again
};

}  // namespace pascal
