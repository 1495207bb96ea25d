#pragma once
// The active editor buffer as a ClassTools command sees it: its text, the
// cursor line, and one undoable writer for the edit. A thin user of the
// toolkit's snapshot (toolkit/editor/EditorSnapshot.h), which holds every host
// object through Ref, so each is released exactly once on every way out;
// releasing the writer completes the edit as one undo step.
//
//   std::optional<TEditorBuffer> buffer = TEditorBuffer::OfActiveEditor();
//   if (!buffer) return;                                  // no editor open
//   buffer->Write(edit);                                  // raises on a failed write

#include <optional>
#include <string>

#include "classtools/engine/LineEdit.h"
#include "toolkit/editor/EditorSnapshot.h"

class TEditorBuffer {
 public:
  /// The current file's editor with its first view and the buffer read in
  /// full; none when the host has no current module, editor, view or reader.
  static std::optional<TEditorBuffer> OfActiveEditor();
  /// The same for the file `fileName`, which the host opens (OpenModule)
  /// without making it current; none when it cannot.
  static std::optional<TEditorBuffer> OfFile(const std::string& fileName);

  const std::string& Text() const { return snapshot_.Text; }
  /// The file the buffer holds (its module's file name).
  std::string FileName() const;
  /// The cursor's line, from 0; -1 when the view reports none.
  int CursorLine() const { return snapshot_.Cursor.LineIndex(); }

  /// Writes `edit` through one undoable writer and releases it, completing
  /// the edit. Raises Exception when the host gives no writer or an
  /// operation fails; the host then keeps the buffer as it was.
  void Write(const classtools::TLineEdit& edit);

 private:
  explicit TEditorBuffer(TEditorSnapshot snapshot) : snapshot_(std::move(snapshot)) {}

  TEditorSnapshot snapshot_;
};
