#include "stavik/classcopy_editor_commands.h"

#include "stavik/classcopy.h"
#include "stavik/stexp.h"
#include "toolkit/WexEditorCommand.h"

namespace {

bool CopyMethodChanges(const TStrings& lines, int line) { return !GetNewClassMethod(lines, line, "").Text.empty(); }

// The access kinds are those the item's click handler passes (classcopy_module.cpp).
TWexEditorCheck AddPropertyChanges(TAddPropertySet kinds) {
  return [kinds](const TStrings& lines, int line) {
    // Most lines fail before the engine edits: only a line that passes its
    // first tests costs a copy of the lines.
    CheckPropertyField(lines, line);
    TStringList copy;
    copy.Assign(lines);
    return AddPropertyUnder(copy, line, kinds);
  };
}

void Declare(const TWexMenuItem* item, TWexEditorCheck check) {
  if (item) RegisterWexEditorCommand(*item, std::move(check));
}

}  // namespace

void RegisterWithEditorCommands() {
  Register();
  const TWexAddClass* module = WexAddClass;
  if (!module) return;
  Declare(module->CopyMethod, CopyMethodChanges);
  Declare(module->PropertyReadWrite, AddPropertyChanges({proWrite, ProRead}));
  Declare(module->Property_readWrite, AddPropertyChanges({proWrite, proFRead}));
  Declare(module->PropertyRead, AddPropertyChanges({ProRead}));
  Declare(module->Property_read_write, AddPropertyChanges({proFRead, proFWrite}));
  Declare(module->Property_read, AddPropertyChanges({proFRead}));
}
