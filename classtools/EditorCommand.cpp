#include "classtools/EditorCommand.h"

#include <optional>

#include "classtools/EditorBuffer.h"
#include "vcl/SysUtils.h"

void RunEditorCommand(classtools::TCommand command) {
  std::optional<TEditorBuffer> buffer = TEditorBuffer::OfActiveEditor();
  if (!buffer) return;
  const classtools::TCommandResult result = classtools::RunCommand(command, buffer->Text(), buffer->CursorLine());
  if (!result.Refusal.empty()) throw Exception(result.Refusal);
  buffer->Write(result.Edit);
}
