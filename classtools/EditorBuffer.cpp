/*
 * Takes a snapshot of a file's editor buffer and later writes line edits back to it. Write turns
 * the edit into offsets in the snapshot's text, so the edit must have been computed from that same
 * text.
 */
#include "classtools/EditorBuffer.h"

#include <vector>

#include "classtools/engine/TextSplices.h"
#include "ota/ToolServices.h"
#include "toolkit/editor/EditorText.h"

std::optional<TEditorBuffer> TEditorBuffer::OfActiveEditor() {
  std::optional<TEditorSnapshot> snapshot = TEditorSnapshot::OfActiveEditor();
  if (!snapshot) return std::nullopt;
  return TEditorBuffer(std::move(*snapshot));
}

std::optional<TEditorBuffer> TEditorBuffer::OfFile(const std::string& fileName) {
  if (!ToolServices) return std::nullopt;
  TEditorSnapshot snapshot;
  // Each object comes from the one before it, so the order is fixed, and the first one the host
  // does not give ends the attempt. The cursor is not filled in on this path.
  snapshot.Chain.Module = Ref<TIModuleInterface>::Adopt(ToolServices->OpenModule(fileName));
  if (!snapshot.Chain.Module) return std::nullopt;
  snapshot.Chain.Editor = Ref<TIEditorInterface>::Adopt(snapshot.Chain.Module->GetEditorInterface());
  if (!snapshot.Chain.Editor) return std::nullopt;
  snapshot.Chain.View = Ref<TIEditView>::Adopt(snapshot.Chain.Editor->GetView(0));
  if (!snapshot.Chain.View) return std::nullopt;
  const std::int32_t size = EditorTextSize(*snapshot.Chain.Editor, *snapshot.Chain.View);
  Ref<TIEditReader> reader = Ref<TIEditReader>::Adopt(snapshot.Chain.Editor->CreateReader());
  if (!reader) return std::nullopt;
  // An empty file skips the read and still gives a buffer, with empty text.
  if (size > 0) ReadBufferText(*reader, snapshot.Text, size);
  return TEditorBuffer(std::move(snapshot));
}

void TEditorBuffer::Write(const classtools::TLineEdit& edit) {
  if (edit.empty()) return;
  std::vector<classtools::TTextSplice> splices = classtools::ToTextSplices(snapshot_.Text, edit);
  std::vector<TEditorSplice> writes;
  writes.reserve(splices.size());
  for (classtools::TTextSplice& s : splices) writes.push_back({s.Offset, s.End, std::move(s.Text)});
  snapshot_.Write(writes);
}

std::string TEditorBuffer::FileName() const { return snapshot_.Chain.Module->FileName(); }
