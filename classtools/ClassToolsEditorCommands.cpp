#include "classtools/ClassToolsEditorCommands.h"

#include "classtools/ClassToolsModule.h"
#include "classtools/EditorCommand.h"
#include "classtools/engine/Commands.h"
#include "pascal/ReadError.h"
#include "toolkit/WexEditorCommand.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace {

using classtools::TCommand;

// The editor asks each command in turn about the same lines. A copy of the
// lines last read shares their storage and keeps it alive, so a line whose
// view is the copy's own (same address, same size) holds the same bytes:
// the next check compares addresses instead of the text, and only a line
// stored apart is compared byte by byte.
struct TCheckedLines {
  TStringList Lines;
  std::size_t Reads = 0;  // the cache's Reads() when Lines were read
  bool Valid = false;

  // Whether `lines` hold the text of Lines; `sharesStorage` tells whether
  // every line was found at the copy's own address.
  bool Same(const TStrings& lines, const classtools::TParsedUnitCache& cache, bool& sharesStorage) const {
    sharesStorage = false;
    if (!Valid || cache.Reads() != Reads || !cache.HasLast() || lines.Count() != Lines.Count()) return false;
    bool shares = true;
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string_view a = lines.View(i), b = Lines.View(i);
      if (a.size() != b.size()) return false;
      if (a.data() == b.data()) continue;
      if (a != b) return false;
      shares = false;
    }
    sharesStorage = shares;
    return true;
  }
  void Remember(const TStrings& lines, const classtools::TParsedUnitCache& cache) {
    Valid = false;
    Lines.Assign(lines);
    Reads = cache.Reads();
    Valid = true;
  }
};

TCheckedLines& CheckedLines() {
  static TCheckedLines checked;
  return checked;
}

// The unit of `lines`, the buffer's without their line ends; the engine
// reads the text as the buffer holds it, every line followed by CR LF.
const classtools::TUnitSource& ReadLines(const TStrings& lines) {
  classtools::TParsedUnitCache& cache = PackageUnitCache();
  TCheckedLines& checked = CheckedLines();
  bool sharesStorage = false;
  if (checked.Same(lines, cache, sharesStorage)) {
    // The same text in other storage (a new revision with the text of the
    // last): keep this storage, so the next check compares addresses only.
    if (!sharesStorage) checked.Remember(lines, cache);
    return cache.Last();
  }
  try {
    const classtools::TUnitSource& source = cache.ReadLines(
        static_cast<std::size_t>(lines.Count()), [&lines](std::size_t i) { return lines.View(static_cast<int>(i)); });
    checked.Remember(lines, cache);
    return source;
  } catch (const pascal::ReadError&) {
    checked.Remember(lines, cache);  // the refusal is kept for these lines too
    throw;
  }
}

TWexEditorCheck Changes(TCommand command) {
  return [command](const TStrings& lines, int line) {
    const auto read = [&]() -> const classtools::TUnitSource& { return ReadLines(lines); };
    const classtools::TCommandResult r = classtools::RunCommand(command, read, line);
    if (!r.Refusal.empty()) throw Exception(r.Refusal);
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
