#pragma once
// The active editor as a command reads it when it starts: the chain to the
// current file's first view (EditorChain.h), the cursor, and the whole buffer
// read in chunks; and the command's result written back as one undoable edit.
// The snapshot holds the chain until it is destroyed; the reader is released
// as soon as the text is read.
//
//   std::optional<TEditorSnapshot> snapshot = TEditorSnapshot::OfActiveEditor();
//   if (!snapshot) return;                           // no editor open
//   int line = snapshot->Cursor.LineIndex();         // -1 without a cursor line
//   snapshot->Write(splices);                        // raises on a failed write

#include <optional>
#include <span>
#include <string>

#include "ota/EditIntf.h"
#include "ota/Types.h"
#include "toolkit/editor/EditorChain.h"
#include "toolkit/editor/EditorWrite.h"

/// A view's cursor, in edit (screen) and character coordinates.
struct TEditorCursor {
  TEditPos Pos{0, 0};       ///< GetPos(0); lines count from 1
  TCharPos CharPos{0, 0};   ///< what ConvertPos gave; {0, 0} when not asked
  bool Converted = false;   ///< a line of 1 or more, which ConvertPos converted

  /// The cursor's line-list index (from 0); -1 when not converted.
  int LineIndex() const { return Converted ? CharPos.Line - 1 : -1; }
};

/// The cursor of `view`: GetPos(0), then, for a line of 1 or more,
/// ConvertPos from the edit position to the character position.
TEditorCursor ReadEditorCursor(TIEditView& view);

struct TEditorSnapshot {
  /// The IDE's current file with its module, editor and first view, the
  /// cursor, and the buffer read in full (EditorTextSize characters, with
  /// ReadBufferText; an empty buffer is not asked for text). None outside the
  /// IDE or when the host gives no module, editor, view or reader. A host
  /// exception releases what was acquired and passes on.
  static std::optional<TEditorSnapshot> OfActiveEditor();

  /// Writes `splices` of Text as one undoable edit (WriteUndoableEdit).
  void Write(std::span<const TEditorSplice> splices) { WriteUndoableEdit(*Chain.Editor, splices); }

  TEditorChain Chain;     ///< Module, Editor and View all held
  TEditorCursor Cursor;
  std::string Text;
};
