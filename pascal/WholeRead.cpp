#include "pascal/WholeRead.h"

#include <utility>
#include <vector>

#include "pascal/Parser.h"
#include "pascal/Preprocessor.h"

namespace pascal {

Unit ReadWhole(std::string_view text, const ReadOptions& options, LineIndex lines, ReadTrail* trail) {
  ActiveTokens source(text, options);
  Unit unit;
  // Sized once for a text of common density (a routine in 256 characters or
  // more, a type in 512 or more): a large unit's lists are then not moved to
  // blocks twice their size as they fill, each move a copy into fresh pages.
  // What stays unused is never touched, so it costs no memory.
  unit.routines.reserve(text.size() / 256);
  unit.types.reserve(text.size() / 512);
  Parser parser(source, lines, unit);
  if (options.interfaceOnly) parser.StopAtImplementation();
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
    trail->usable = !source.definedMacros && !source.metIncludes;
  }
  return unit;
}

}  // namespace pascal
