#include "classtools/ClassToolsEditorCommands.h"

#include "classtools/ClassToolsModule.h"
#include "classtools/EditorCommand.h"
#include "classtools/engine/Commands.h"
#include "toolkit/WexEditorCommand.h"
#include "vcl/SysUtils.h"

namespace {

using classtools::TCommand;

// The lines are the buffer's without their line ends; the engine reads the
// text as the buffer holds it, every line followed by CR LF.
TWexEditorCheck Changes(TCommand command) {
  return [command](const TStrings& lines, int line) {
    const auto read = [&]() -> const classtools::TUnitSource& {
      return PackageUnitCache().ReadLines(static_cast<std::size_t>(lines.Count()),
                                          [&lines](std::size_t i) { return lines.View(static_cast<int>(i)); });
    };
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
