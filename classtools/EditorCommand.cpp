#include "classtools/EditorCommand.h"

#include <optional>

#include "classtools/EditorBuffer.h"
#include "vcl/SysUtils.h"

void RunEditorCommand(classtools::TCommand command, TUnitReads& reads) {
  std::optional<TEditorBuffer> buffer = TEditorBuffer::OfActiveEditor();
  if (!buffer) return;
  const std::string& text = buffer->Text();
  const classtools::TCommandResult result = classtools::RunCommand(
      command, [&]() -> const classtools::TUnitSource& { return reads.Read(text); }, buffer->CursorLine());
  if (result.Refused()) throw Exception(result.Refusal);
  buffer->Write(result.Edit);
}
