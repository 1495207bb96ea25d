#include "stavik/classcopy_commands.h"

#include <memory>
#include <string>

#include "stavik/EditorItems.h"

namespace {

// The level a command needs: module, editor, view and undoable writer.
constexpr std::int32_t kWriterLevel = 4;

// The host applies nothing of a writer after one of its operations failed, so
// raising here leaves the buffer as it was; the user learns why.
void CheckWrite(bool ok, const std::string& what) {
  if (!ok) throw Exception("Cannot change the editor buffer: " + what + " failed");
}

void CopyUpTo(TIEditWriter& writer, std::int32_t offset) {
  CheckWrite(writer.CopyTo(offset), "keeping the text up to offset " + std::to_string(offset));
}

void DeleteUpTo(TIEditWriter& writer, std::int32_t offset) {
  CheckWrite(writer.DeleteTo(offset), "removing the text up to offset " + std::to_string(offset));
}

// The writer takes a zero-terminated text: a NUL inside would cut it short
// and lose the rest. Such a text is refused before the first write, since
// what the writer did so far would be applied when it is released.
void CheckInsertable(const std::string& text) {
  if (text.find('\0') != std::string::npos)
    throw Exception("Cannot change the editor buffer: the text holds a NUL character");
}

void InsertText(TIEditWriter& writer, const std::string& text) {
  CheckWrite(writer.Insert(text.c_str()), "inserting " + std::to_string(text.size()) + " characters");
}

// The cursor's line-list index: host lines count from 1. A view that reports
// no cursor line gives -1, which the engine refuses with the list's index error.
std::int32_t CursorLineIndex(const TEditorItems& items) { return items.CursorCharPos.Line - 1; }

}  // namespace

void RunCopyMethod() {
  // The holder is the guard: the snapshot goes on every way out.
  std::unique_ptr<TEditorItems> items = TEditorItems::CreateN(kWriterLevel, true);
  if (!items) return;

  const TNewMethod method = GetNewClassMethod(*items->Lines, CursorLineIndex(*items), "");
  if (method.Text.empty()) return;

  CheckInsertable(method.Text);
  const std::int32_t offset = items->BytePos(method.InsertLine + 1);
  CopyUpTo(*items->Writer, offset);
  InsertText(*items->Writer, method.Text);
}

void RunAddProperty(TAddPropertySet Kinds) {
  std::unique_ptr<TEditorItems> items = TEditorItems::CreateN(kWriterLevel, true);
  if (!items) return;

  if (!AddPropertyUnder(*items->Lines, CursorLineIndex(*items), Kinds)) return;

  // Every line followed by CR LF. The new text is all the rest needs: it is
  // built in the storage of the snapshot's copy of the buffer, and the line
  // list goes with it, so neither is held while the host takes the rewrite in.
  const std::string text = items->Lines->TakeText(items->Text);
  CheckInsertable(text);
  // A new writer stands at offset 0: this removes all the snapshot read,
  // which is the whole buffer.
  DeleteUpTo(*items->Writer, items->EndBytePos);
  InsertText(*items->Writer, text);
}
