#include "classtools/ClassToolsEditorCommands.h"

#include "classtools/ClassToolsModule.h"
#include "classtools/ClassToolsNavigation.h"
#include "classtools/EditorCommand.h"
#include "classtools/UnitReads.h"
#include "classtools/engine/Commands.h"
#include "toolkit/WexEditorCommand.h"
#include "vcl/Strings.h"

namespace {

using classtools::TCommand;

// The check reads through the module's reads. The host releases a package's
// experts, the module with them, and then its editor commands, and calls no
// check in between: the module outlives every call of the check.
TWexEditorCheck Changes(TCommand command, TUnitReads& reads) {
  return [command, &reads](const TStrings& lines, int line) {
    const auto read = [&]() -> const classtools::TUnitSource& { return reads.ReadLines(lines); };
    return !EditOrRaise(command, read, line).empty();
  };
}

void Declare(const TWexMenuItem* item, TCommand command, TUnitReads& reads) {
  if (item) RegisterWexEditorCommand(*item, Changes(command, reads));
}

}  // namespace

void RegisterWithEditorCommands() {
  Register();
  TClassToolsModule* module = ClassTools;
  if (!module) return;
  TUnitReads& reads = module->Reads();
  Declare(module->CompleteMethod, TCommand::CompleteMethod, reads);
  Declare(module->CompleteClass, TCommand::CompleteClass, reads);
  Declare(module->CompleteProperty, TCommand::CompleteProperty, reads);
  Declare(module->CompleteUnit, TCommand::CompleteUnit, reads);
  Declare(module->SyncSignature, TCommand::SyncSignature, reads);
  Declare(module->DeclareMethod, TCommand::DeclareMethod, reads);
  Declare(module->RemoveMethod, TCommand::RemoveMethod, reads);
  Declare(module->RemoveProperty, TCommand::RemoveProperty, reads);
  Declare(module->OverrideMethods, TCommand::OverrideMethods, reads);
  Declare(module->ImplementInterfaces, TCommand::ImplementInterfaces, reads);
  Declare(module->ReorderBodies, TCommand::ReorderBodies, reads);
  Declare(module->PropertyGetSet, TCommand::PropertyGetSet, reads);
  Declare(module->PropertyFieldSetter, TCommand::PropertyFieldSetter, reads);
  Declare(module->PropertyGetter, TCommand::PropertyGetter, reads);
  Declare(module->PropertyField, TCommand::PropertyField, reads);
  Declare(module->PropertyFieldReadOnly, TCommand::PropertyFieldReadOnly, reads);
  // The host releases the provider after the module, as it does the checks.
  RegisterClassToolsNavigation(reads);
}
