#include "toolkit/editor/EditorSnapshot.h"

#include "toolkit/editor/EditorText.h"

TEditorCursor ReadEditorCursor(TIEditView& view) {
  TEditorCursor cursor;
  cursor.Pos = view.GetPos(0);
  if (cursor.Pos.Line >= 1) cursor.Converted = view.ConvertPos(true, cursor.Pos, cursor.CharPos);
  return cursor;
}

std::optional<TEditorSnapshot> TEditorSnapshot::OfActiveEditor() {
  if (!ToolServices) return std::nullopt;
  TEditorSnapshot snapshot;
  snapshot.Chain = OpenActiveEditorChain(*ToolServices);
  if (!snapshot.Chain.View) return std::nullopt;
  snapshot.Cursor = ReadEditorCursor(*snapshot.Chain.View);
  const std::int32_t size = EditorTextSize(*snapshot.Chain.Editor, *snapshot.Chain.View);
  Ref<TIEditReader> reader = Ref<TIEditReader>::Adopt(snapshot.Chain.Editor->CreateReader());
  if (!reader) return std::nullopt;
  // An empty buffer has nothing to read: the reader is not asked for text.
  if (size > 0) ReadBufferText(*reader, snapshot.Text, size);
  return snapshot;
}
