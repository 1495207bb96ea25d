#pragma once
// Writing an editor buffer through a host writer, which goes forward through
// the old text: CopyTo keeps it up to an offset, DeleteTo drops it up to one,
// Insert adds a zero-terminated text at the place reached. The host applies
// nothing of a writer after one of its operations failed, so each operation
// here raises Exception when the host refuses it: the buffer stays as it was
// and the user learns why.
//
//   CheckWritable(text);                        // before the first write
//   WriterCopyTo(*writer, offset);
//   WriterInsert(*writer, text);
//   writer.Reset();                             // completes the edit
//
//   WriteUndoableEdit(*editor, splices);        // the same, as one undo step

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ota/EditIntf.h"

/// One change of the old text: keep up to Offset, drop up to End, insert Text.
struct TEditorSplice {
  std::size_t Offset = 0;
  std::size_t End = 0;
  std::string Text;
};

/// Raises Exception ("Cannot change the editor buffer: the text holds a NUL
/// character") for a text that a writer would cut short at a NUL. Called
/// before the first write, since what a writer did so far is applied when it
/// is released.
void CheckWritable(std::string_view text);

/// CopyTo, DeleteTo and Insert of `writer`, each raising Exception ("Cannot
/// change the editor buffer: keeping the text up to offset 9 failed",
/// "... removing the text up to offset 9 failed", "... inserting 3
/// characters failed") when the host refuses it.
void WriterCopyTo(TIEditWriter& writer, std::int32_t offset);
void WriterDeleteTo(TIEditWriter& writer, std::int32_t offset);
void WriterInsert(TIEditWriter& writer, const std::string& text);

/// Writes `splices` (ascending, not overlapping) as one undoable edit of
/// `editor`: checks every text (CheckWritable), takes one undoable writer,
/// and per splice copies up to Offset, deletes up to End when that is past
/// Offset and inserts Text when there is one; releasing the writer completes
/// the edit. Raises Exception ("Cannot change the editor buffer: the editor
/// gives no writer") without a writer, or as the operations above; the host
/// then keeps the buffer as it was.
void WriteUndoableEdit(TIEditorInterface& editor, std::span<const TEditorSplice> splices);
