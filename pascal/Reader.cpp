#include "pascal/Reader.h"

#include "pascal/Parser.h"
#include "pascal/Preprocessor.h"

namespace pascal {

std::set<std::string> DefaultDefines() {
  return {"FPC", "VER3", "VER3_2", "VER3_2_2", "UNIX", "LINUX", "CPU64", "CPUX86_64", "CPUAMD64", "CPUX64",
          "ENDIAN_LITTLE", "FPC_LITTLE_ENDIAN", "CPUINTEL", "FPC_HAS_TYPE_EXTENDED", "FPC_HAS_TYPE_DOUBLE",
          "FPC_HAS_TYPE_SINGLE", "FPC_HAS_TYPE_COMP", "FPC_LINK_DYNAMIC", "FPC_PIC"};
}

Unit ReadUnit(std::string_view text, const ReadOptions& options) {
  ActiveText active = ReadActiveTokens(text, options);
  Unit unit;
  unit.mode = active.mode;
  unit.modeName = std::move(active.modeName);
  unit.modeDirective = active.modeDirective;
  unit.modeSwitches = std::move(active.modeSwitches);
  // Tokens end where reading stopped; the parser then fails at that place
  // (or earlier, with an error of its own, which comes first).
  Parser parser(active.tokens, active.stop, unit);
  try {
    parser.ReadUnit();
  } catch (const ReadError& e) {
    if (active.pending && e.where.offset >= active.pending->where.offset) throw *active.pending;
    throw;
  }
  // The compiler checks that every {$if} read before the final `end.` is closed.
  if (active.openConditional && unit.endKeyword && active.openConditional->where < unit.endKeyword->begin)
    throw *active.openConditional;
  return unit;
}

}  // namespace pascal
