#include "toolkit/editor/EditorWrite.h"

#include "ota/Interface.h"
#include "vcl/SysUtils.h"

namespace {

void CheckWrite(bool ok, const std::string& what) {
  if (!ok) throw Exception("Cannot change the editor buffer: " + what + " failed");
}

}  // namespace

void CheckWritable(std::string_view text) {
  if (text.find('\0') != std::string_view::npos)
    throw Exception("Cannot change the editor buffer: the text holds a NUL character");
}

void WriterCopyTo(TIEditWriter& writer, std::int32_t offset) {
  CheckWrite(writer.CopyTo(offset), "keeping the text up to offset " + std::to_string(offset));
}

void WriterDeleteTo(TIEditWriter& writer, std::int32_t offset) {
  CheckWrite(writer.DeleteTo(offset), "removing the text up to offset " + std::to_string(offset));
}

void WriterInsert(TIEditWriter& writer, const std::string& text) {
  CheckWrite(writer.Insert(text.c_str()), "inserting " + std::to_string(text.size()) + " characters");
}

void WriteUndoableEdit(TIEditorInterface& editor, std::span<const TEditorSplice> splices) {
  for (const TEditorSplice& s : splices) CheckWritable(s.Text);
  Ref<TIEditWriter> writer = Ref<TIEditWriter>::Adopt(editor.CreateUndoableWriter());
  if (!writer) throw Exception("Cannot change the editor buffer: the editor gives no writer");
  for (const TEditorSplice& s : splices) {
    WriterCopyTo(*writer, static_cast<std::int32_t>(s.Offset));
    if (s.End > s.Offset) WriterDeleteTo(*writer, static_cast<std::int32_t>(s.End));
    if (!s.Text.empty()) WriterInsert(*writer, s.Text);
  }
  // Releasing the writer completes the edit as one undo step.
}
