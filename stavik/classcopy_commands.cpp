#include "stavik/classcopy_commands.h"

#include <memory>
#include <string>

#include "stavik/EditorItems.h"
#include "toolkit/editor/EditorWrite.h"

namespace {

// The level a command needs: module, editor, view and undoable writer.
constexpr std::int32_t kWriterLevel = 4;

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

  CheckWritable(method.Text);
  const std::int32_t offset = items->BytePos(method.InsertLine + 1);
  WriterCopyTo(*items->Writer, offset);
  WriterInsert(*items->Writer, method.Text);
}

void RunAddProperty(TAddPropertySet Kinds) {
  std::unique_ptr<TEditorItems> items = TEditorItems::CreateN(kWriterLevel, true);
  if (!items) return;

  if (!AddPropertyUnder(*items->Lines, CursorLineIndex(*items), Kinds)) return;

  // Every line followed by CR LF. The new text is all the rest needs: it is
  // built in the storage of the snapshot's copy of the buffer, and the line
  // list goes with it, so neither is held while the host takes the rewrite in.
  const std::string text = items->Lines->TakeText(items->Text);
  CheckWritable(text);
  // A new writer stands at offset 0: this removes all the snapshot read,
  // which is the whole buffer.
  WriterDeleteTo(*items->Writer, items->EndBytePos);
  WriterInsert(*items->Writer, text);
}
