#include "pascal/Reader.h"

#include "pascal/EditedRead.h"
#include "pascal/Parser.h"
#include "pascal/PartedRead.h"
#include "pascal/Preprocessor.h"

namespace pascal {

std::set<std::string> DefaultDefines() {
  return {"FPC", "VER3", "VER3_2", "VER3_2_2", "UNIX", "LINUX", "CPU64", "CPUX86_64", "CPUAMD64", "CPUX64",
          "ENDIAN_LITTLE", "FPC_LITTLE_ENDIAN", "CPUINTEL", "FPC_HAS_TYPE_EXTENDED", "FPC_HAS_TYPE_DOUBLE",
          "FPC_HAS_TYPE_SINGLE", "FPC_HAS_TYPE_COMP", "FPC_LINK_DYNAMIC", "FPC_PIC"};
}

namespace {

// One read of the whole text; `trail`, when given, gets its checkpoints,
// directives and lines.
Unit Read(std::string_view text, const ReadOptions& options, ReadTrail* trail) {
  LineIndex lines(text);
  {
    ReadTrail parted;
    if (auto unit = ReadInParts(text, options, lines, trail ? *trail : parted)) {
      if (trail) trail->lines = std::move(lines);
      return std::move(*unit);
    }
  }
  ActiveTokens source(text, options);
  Unit unit;
  // Sized once for a text of common density (a routine in 256 characters or
  // more, a type in 512 or more): a large unit's lists are then not moved to
  // blocks twice their size as they fill, each move a copy into fresh pages.
  // What stays unused is never touched, so it costs no memory.
  unit.routines.reserve(text.size() / 256);
  unit.types.reserve(text.size() / 512);
  Parser parser(source, lines, unit);
  std::vector<ReadCheckpoint> checkpoints;
  if (trail) {
    *trail = {};
    parser.RecordCheckpoints(checkpoints);
  }
  try {
    parser.ReadUnit();
  } catch (const ReadError& e) {
    // Tokens end where the lexer had to stop; the parser then fails at that
    // place (or earlier, with an error of its own, which comes first).
    throw source.ErrorFor(e);
  }
  // The compiler checks that every {$if} read before the final `end.` is closed.
  if (const auto open = source.OpenConditionalBefore(unit.endKeyword)) throw *open;
  source.GiveModeTo(unit);
  if (trail) {
    trail->checkpoints = std::move(checkpoints);
    trail->directives = std::move(source.directives);
    trail->lines = std::move(lines);
    trail->usable = !source.definedMacros;
  }
  return unit;
}

}  // namespace

Unit ReadUnit(std::string_view text, const ReadOptions& options) { return Read(text, options, nullptr); }

Unit ReadUnit(std::string_view text, const ReadOptions& options, ReadTrail& trail) {
  return Read(text, options, &trail);
}

}  // namespace pascal
