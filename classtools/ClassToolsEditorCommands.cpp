#include "classtools/ClassToolsEditorCommands.h"

#include <cstdint>

#include "classtools/ClassToolsModule.h"
#include "classtools/EditorCommand.h"
#include "classtools/engine/Commands.h"
#include "ota/EditorCommandIntf.h"
#include "pascal/ReadError.h"
#include "toolkit/WexEditorCommand.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace {

using classtools::TCommand;

// The editor asks each command in turn about the same lines. The host's
// stamp of the lines (EditorLinesStamp) tells the checks after the first
// that the lines are those read last, so the text is compared with the
// cache's once per text rather than once per command, and no copy of the
// lines is kept.
struct TStampedRead {
  std::uint64_t Stamp = 0;  // the lines last read; 0: none named
  std::size_t Reads = 0;    // the cache's Reads() then
};

TStampedRead& LastRead() {
  static TStampedRead last;
  return last;
}

// The unit of `lines`, the buffer's without their line ends; the engine
// reads the text as the buffer holds it, every line followed by CR LF.
const classtools::TUnitSource& ReadLines(const TStrings& lines) {
  classtools::TParsedUnitCache& cache = PackageUnitCache();
  TStampedRead& last = LastRead();
  const std::uint64_t stamp = EditorLinesStamp(lines);
  if (stamp != 0 && stamp == last.Stamp && cache.Reads() == last.Reads && cache.HasLast()) return cache.Last();
  last = {};
  try {
    const classtools::TUnitSource& source = cache.ReadLines(
        static_cast<std::size_t>(lines.Count()), [&lines](std::size_t i) { return lines.View(static_cast<int>(i)); });
    last = {stamp, cache.Reads()};
    return source;
  } catch (const pascal::ReadError&) {
    last = {stamp, cache.Reads()};  // the refusal is kept for these lines too
    throw;
  }
}

TWexEditorCheck Changes(TCommand command) {
  return [command](const TStrings& lines, int line) {
    const auto read = [&]() -> const classtools::TUnitSource& { return ReadLines(lines); };
    const classtools::TCommandResult r = classtools::RunCommand(command, read, line);
    if (r.Refused()) throw Exception(r.Refusal);
    return !r.Edit.empty();
  };
}

void Declare(const TWexMenuItem* item, TCommand command) {
  if (item) RegisterWexEditorCommand(*item, Changes(command));
}

}  // namespace

void RegisterWithEditorCommands() {
  Register();
  const TClassToolsModule* module = ClassTools;
  if (!module) return;
  Declare(module->CompleteMethod, TCommand::CompleteMethod);
  Declare(module->CompleteClass, TCommand::CompleteClass);
  Declare(module->PropertyGetSet, TCommand::PropertyGetSet);
  Declare(module->PropertyFieldSetter, TCommand::PropertyFieldSetter);
  Declare(module->PropertyGetter, TCommand::PropertyGetter);
  Declare(module->PropertyField, TCommand::PropertyField);
  Declare(module->PropertyFieldReadOnly, TCommand::PropertyFieldReadOnly);
}
