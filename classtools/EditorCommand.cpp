#include "classtools/EditorCommand.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "classtools/EditorBuffer.h"
#include "ota/ToolServices.h"
#include "text/LineIndex.h"
#include "vcl/SysUtils.h"

namespace {

// Whether two texts hold the same lines, whatever their line ends: the host
// keeps a file's lines with CR LF, the file on disk may have others.
bool SameLines(std::string_view a, std::string_view b) {
  const text::LineIndex left(a), right(b);
  if (left.LineCount() != right.LineCount()) return false;
  for (int i = 0; i < left.LineCount(); ++i) {
    const std::string_view x = a.substr(left.LineStart(i), left.LineEnd(i) - left.LineStart(i));
    const std::string_view y = b.substr(right.LineStart(i), right.LineEnd(i) - right.LineStart(i));
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void RunEditorCommand(classtools::TCommand command, TUnitReads& reads) {
  std::optional<TEditorBuffer> buffer = TEditorBuffer::OfActiveEditor();
  if (!buffer) return;
  const std::string& text = buffer->Text();
  const auto read = [&]() -> const classtools::TUnitSource& { return reads.Read(text, buffer->FileName()); };
  classtools::TCommandResult result = classtools::RunCommand(command, read, buffer->CursorLine());
  if (result.Refused()) throw Exception(result.Refusal);
  // Every other file is opened and checked before anything is written: an
  // include file whose buffer differs from the text the edit was made for
  // (changed in the editor and not saved) stops the whole command.
  std::vector<TEditorBuffer> others;
  for (const classtools::TFileEdit& e : result.FileEdits) {
    std::optional<TEditorBuffer> other = TEditorBuffer::OfFile(e.Path);
    if (!other) throw Exception("Cannot open " + e.Path + ", where the new bodies go");
    if (!SameLines(other->Text(), e.Text))
      throw Exception(e.Path + " has changes that are not saved: save it, then run the command again");
    others.push_back(std::move(*other));
  }
  buffer->Write(result.Edit);
  for (std::size_t i = 0; i < others.size(); ++i) others[i].Write(result.FileEdits[i].Edit);
  // What the command left alone, or why it changed nothing: told, not raised.
  if (!result.Note.empty()) ShowNotice(result.Note);
}

classtools::TLineEdit EditOrRaise(classtools::TCommand command,
                                  const std::function<const classtools::TUnitSource&()>& read, int line) {
  classtools::TCommandResult result = classtools::RunCommand(command, read, line);
  if (result.Refused()) throw Exception(result.Refusal);
  return std::move(result.Edit);
}
