#include "classtools/EditorCommand.h"

#include <optional>
#include <utility>

#include "classtools/EditorBuffer.h"
#include "vcl/SysUtils.h"

void RunEditorCommand(classtools::TCommand command, TUnitReads& reads) {
  std::optional<TEditorBuffer> buffer = TEditorBuffer::OfActiveEditor();
  if (!buffer) return;
  const std::string& text = buffer->Text();
  const auto read = [&]() -> const classtools::TUnitSource& { return reads.Read(text); };
  buffer->Write(EditOrRaise(command, read, buffer->CursorLine()));
}

classtools::TLineEdit EditOrRaise(classtools::TCommand command,
                                  const std::function<const classtools::TUnitSource&()>& read, int line) {
  classtools::TCommandResult result = classtools::RunCommand(command, read, line);
  if (result.Refused()) throw Exception(result.Refusal);
  // A note beside an edit never stops it; alone, it says why nothing changed.
  if (result.Edit.empty() && !result.Note.empty()) throw Exception(result.Note);
  return std::move(result.Edit);
}
