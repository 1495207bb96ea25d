#pragma once
// Reading a unit again after an edit, from the top-level declaration the
// edit starts in.
//
// A read keeps a trail: where each top-level declaration starts (a
// checkpoint: the loop that reads it, the unit part, the model's sizes
// there), every directive it passed and the text's lines. ReadEdited finds
// the one span in which the edited text differs from the text read, goes
// back to the last checkpoint before it and reads from there, with the
// directive state the directives before it leave. Once it stands at a
// checkpoint past the span that the earlier read stood at too, in the same
// loop and with the same directives passed between, everything after it
// reads as before, moved: the model's later declarations are kept and their
// positions shifted. The result is the model ReadUnit gives for the edited
// text, position for position, and an edited text it refuses raises the
// error ReadUnit raises; where that cannot be made sure (a text with macros,
// an edit before the first declaration), ReadEdited declines and the caller
// reads the whole text.
//
//   pascal::ReadTrail trail;
//   pascal::Unit unit = pascal::ReadUnit(before, {}, trail);
//   if (!pascal::ReadEdited(unit, trail, before, after, {})) unit = pascal::ReadUnit(after, {}, trail);

#include <cstdint>
#include <string_view>
#include <vector>

#include "pascal/Declarations.h"
#include "pascal/Position.h"
#include "pascal/Reader.h"

namespace pascal {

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
  std::uint32_t types = 0;
  std::uint32_t routines = 0;
  std::uint32_t declarations = 0;
  std::uint32_t uses = 0;

  friend bool operator==(const ReadCheckpoint&, const ReadCheckpoint&) = default;
};

/// What a read keeps for reading its text again after an edit.
struct ReadTrail {
  std::vector<ReadCheckpoint> checkpoints;  // in text order
  std::vector<Range> directives;            // every directive passed, in text order
  LineIndex lines{std::string_view{}};      // of the text read
  bool usable = false;                      // false: read the whole text again
};

/// ReadUnit, keeping in `trail` what ReadEdited needs (left unusable when the
/// read fails).
Unit ReadUnit(std::string_view text, const ReadOptions& options, ReadTrail& trail);

/// Makes `unit` and `trail`, a read of `before` with `options`, the read of
/// `after`; raises the ReadError that ReadUnit(after) raises when `after`
/// does not read (changing neither). False, changing neither, when it
/// cannot tell: ReadUnit(after) then says what the text is.
bool ReadEdited(Unit& unit, ReadTrail& trail, std::string_view before, std::string_view after,
                const ReadOptions& options);

}  // namespace pascal
