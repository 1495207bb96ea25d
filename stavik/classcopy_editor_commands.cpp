#include "stavik/classcopy_editor_commands.h"

#include <string_view>

#include "stavik/classcopy.h"
#include "stavik/stexp.h"
#include "toolkit/WexEditorCommand.h"

namespace {

// Letters, digits and _, and the bytes of UTF-8 sequences, which the commands
// take into a name as they stand.
bool IsIdentifierChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || u >= 0x80;
}

// Whether the line declares one field whose name starts with F: `FName : T;`
// after indentation. The property commands take the line's first F as the
// field's; offered on a method, property or multi-field line they would write
// a property of the wrong name, so an editor is offered them on field lines only.
bool DeclaresOneFField(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != 'F') return false;
  while (++i < line.size() && IsIdentifierChar(line[i])) {
  }
  i = line.find_first_not_of(" \t", i);
  return i != std::string_view::npos && line[i] == ':' && (i + 1 == line.size() || line[i + 1] != '=');
}

bool CopyMethodChanges(const TStrings& lines, int line) { return !GetNewClassMethod(lines, line, "").Text.empty(); }

// Copy Method is about the lines it takes for a method's (the click refuses
// any other with "Must be over method line"), and not about an include file,
// which is no unit of its own: the implementation a copied method goes to
// lies in the unit that includes it.
bool AboutCopyMethod(const TStrings& lines, int line) {
  if (EditorLinesInIncludeFile(lines)) return false;
  return line < 0 || line >= lines.Count() || IsMethod(lines[line]) != 0;
}

// The access kinds are those the item's click handler passes (classcopy_module.cpp).
TWexEditorCheck AddPropertyChanges(TAddPropertySet kinds) {
  return [kinds](const TStrings& lines, int line) {
    if (line >= 0 && line < lines.Count() && !DeclaresOneFField(lines.View(line))) return false;
    // Most lines fail before the engine edits: only a line that passes its
    // first tests costs a copy of the lines.
    CheckPropertyField(lines, line);
    TStringList copy;
    copy.Assign(lines);
    return AddPropertyUnder(copy, line, kinds);
  };
}

void Declare(const TWexMenuItem* item, TWexEditorCheck check, TWexEditorAbout about = {}) {
  if (item) RegisterWexEditorCommand(*item, std::move(check), std::move(about));
}

}  // namespace

void RegisterWithEditorCommands() {
  Register();
  const TWexAddClass* module = WexAddClass;
  if (!module) return;
  Declare(module->CopyMethod, CopyMethodChanges, AboutCopyMethod);
  Declare(module->PropertyReadWrite, AddPropertyChanges({proWrite, ProRead}));
  Declare(module->Property_readWrite, AddPropertyChanges({proWrite, proFRead}));
  Declare(module->PropertyRead, AddPropertyChanges({ProRead}));
  Declare(module->Property_read_write, AddPropertyChanges({proFRead, proFWrite}));
  Declare(module->Property_read, AddPropertyChanges({proFRead}));
}
