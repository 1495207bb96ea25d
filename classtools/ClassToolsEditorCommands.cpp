#include "classtools/ClassToolsEditorCommands.h"

#include "classtools/ClassToolsModule.h"
#include "classtools/ClassToolsNavigation.h"
#include "classtools/EditorCommand.h"
#include "classtools/ClassToolsUnitInsights.h"
#include "classtools/UnitReads.h"
#include "classtools/engine/Commands.h"
#include "ota/EditorCommandIntf.h"
#include "toolkit/WexMenuItem.h"
#include "vcl/Strings.h"

namespace {

using classtools::TCommand;

// The check reads through the module's reads. The host releases a package's
// experts, the module with them, and then its editor commands, and calls no
// check in between: the module outlives every call of the check. A line that
// holds nothing the command works on is not the command's kind of line.
class TCommandCheck : public TIEditorCommand {
 public:
  TCommandCheck(TCommand command, TUnitReads& reads) : command_(command), reads_(reads) {}
  TEditorCommandOutlook Check(const TStrings& lines, int line, std::string& message) override {
    const auto read = [&]() -> const classtools::TUnitSource& { return reads_.ReadLines(lines); };
    classtools::TCommandResult result = classtools::RunCommand(command_, read, line);
    if (!result.Refused()) return result.Edit.empty() ? coNoChange : coChanges;
    message = result.Refusal;
    return result.Kind == classtools::TRefusalKind::NothingOnLine ? coNotHere : coFails;
  }

 private:
  TCommand command_;
  TUnitReads& reads_;
};

void Declare(const TWexMenuItem* item, TCommand command, TUnitReads& reads) {
  if (item) RegisterEditorCommand(item->Name(), new TCommandCheck(command, reads));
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
  DeclareClassToolsUnitInsights(reads);
}
