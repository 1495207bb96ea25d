#include "classtools/EditorCommand.h"

#include <optional>
#include <utility>

#include "classtools/EditorBuffer.h"
#include "ota/ToolServices.h"
#include "vcl/SysUtils.h"

void RunEditorCommand(classtools::TCommand command, TUnitReads& reads) {
  std::optional<TEditorBuffer> buffer = TEditorBuffer::OfActiveEditor();
  if (!buffer) return;
  const std::string& text = buffer->Text();
  const auto read = [&]() -> const classtools::TUnitSource& { return reads.Read(text, buffer->FileName()); };
  classtools::TCommandResult result = classtools::RunCommand(command, read, buffer->CursorLine());
  if (result.Refused()) throw Exception(result.Refusal);
  buffer->Write(result.Edit);
  // What the command left alone, or why it changed nothing: told, not raised.
  if (!result.Note.empty()) ShowNotice(result.Note);
}

classtools::TLineEdit EditOrRaise(classtools::TCommand command,
                                  const std::function<const classtools::TUnitSource&()>& read, int line) {
  classtools::TCommandResult result = classtools::RunCommand(command, read, line);
  if (result.Refused()) throw Exception(result.Refusal);
  return std::move(result.Edit);
}
