#include "classtools/EditorBuffer.h"

#include <vector>

#include "classtools/engine/TextSplices.h"

std::optional<TEditorBuffer> TEditorBuffer::OfActiveEditor() {
  std::optional<TEditorSnapshot> snapshot = TEditorSnapshot::OfActiveEditor();
  if (!snapshot) return std::nullopt;
  return TEditorBuffer(std::move(*snapshot));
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
