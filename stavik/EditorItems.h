#pragma once
// Unit classcopy: the snapshot of the IDE's active editor buffer.
//
// A command makes one TEditorItems when it starts and destroys it when it
// ends. Construction walks a fixed chain of host objects, from the IDE's
// current file to its editor buffer:
//
//   ToolServices -> Module -> Editor -> View (index 0) -> [Reader] -> Writer
//
// `Level` says how far the chain got: 1 with Module, 2 with Editor, 3 with
// View, 4 with an undoable Writer. A host step that answers none stops the
// chain there; the snapshot is still complete and can be destroyed. With
// `ReadText`, the whole buffer is read (in chunks of at most 30000
// characters) into `Text` and split into `Lines` before the writer is asked
// for, so that reading and writing never overlap.
//
// Ownership: the snapshot owns `Lines` and holds one reference on each host
// object in its fields. Destroying it frees `Lines`, then releases Writer,
// Reader, View, Editor and Module, in this order. Releasing the writer is
// what completes the edit written through it (one undo step).
//
//   std::unique_ptr<TEditorItems> items = TEditorItems::CreateN(4, true);
//   if (!items) return;                        // no editor, view or writer
//   int line = items->CursorCharPos.Line - 1;  // line-list index of the cursor
//   items->Writer->CopyTo(items->BytePos(line + 1));

#include <cstdint>
#include <memory>
#include <string>

#include "ota/EditIntf.h"
#include "ota/Interface.h"
#include "ota/Types.h"
#include "vcl/Classes.h"

class TEditorItems : public TObject {
  WEX_CLASS(TEditorItems, TObject)

  /// Builds the snapshot (the chain above). With `ReadText` false, `Text` and
  /// `Lines` stay empty. An exception raised by the host during construction
  /// releases everything acquired so far and passes on.
  explicit TEditorItems(bool ReadText);

  /// A snapshot whose Level is at least `MinLevel`, or none: a snapshot that
  /// falls short is destroyed (releasing all it acquired) without a message.
  static std::unique_ptr<TEditorItems> CreateN(std::int32_t MinLevel, bool ReadText);

  /// Frees `Lines`, then releases Writer, Reader, View, Editor, Module.
  ~TEditorItems() override;

  TEditorItems(const TEditorItems&) = delete;
  TEditorItems& operator=(const TEditorItems&) = delete;

  /// Makes sure a reader is held, releasing the writer first (which
  /// completes what was written through it). False without an editor or
  /// when the host gives no reader. Level does not change.
  bool GetReader();
  /// Makes sure an undoable writer is held, releasing the reader first.
  /// False without an editor or when the host gives no writer.
  bool GetWriter();

  /// Buffer offset of the first character of line-list line `LineIndex`
  /// (host line LineIndex + 1); 0 when no view is held. A line past the
  /// buffer's last line gives the end of the buffer (the host's answer).
  std::int32_t BytePos(std::int32_t LineIndex) const;

  // The snapshot, in declaration order. Every field starts zero, none or empty.
  std::string Text;             ///< the buffer's characters [0, EndBytePos) when read; Lines view it, so it stays unchanged
  std::int32_t Level = 0;       ///< links of the chain acquired: 0 to 4
  Ref<TIModuleInterface> Module;  ///< held when Level >= 1
  Ref<TIEditorInterface> Editor;  ///< held when Level >= 2
  Ref<TIEditView> View;           ///< held when Level >= 3
  Ref<TIEditReader> Reader;       ///< none once construction ends; only GetReader sets it
  Ref<TIEditWriter> Writer;       ///< the undoable writer (Level 4)
  std::int32_t BlockStartPos = 0;  ///< offset of the block start
  std::int32_t BlockAfterPos = 0;  ///< offset just after the block
  std::int32_t CursorBytePos = 0;  ///< offset of the cursor; 0 for a cursor line below 1
  TEditPos CursorPos{0, 0};        ///< the cursor in edit (screen) coordinates
  TCharPos CursorCharPos{0, 0};    ///< the cursor in character coordinates; {0, 0} when not converted
  TCharPos EndCharPos{0, 0};       ///< character index 1000 on the buffer's last line
  std::int32_t EndBytePos = 0;     ///< the buffer's size: the number of characters in Text
  std::unique_ptr<TStringList> Lines;  ///< Text split into lines; exists whenever ToolServices did

 private:
  void Build(bool ReadText);
  void ReleaseAll();
};

/// Fills `text` with the first `Size` characters of the buffer that `reader`
/// reads: reserves its storage once, then asks GetText for at most 30000
/// characters per call, at least once (a Size of 0 makes one call with count
/// 0). A call that copies fewer characters is followed by one from where it
/// stopped; a call that copies none before the end raises Exception ("Cannot
/// read the editor buffer: ..."). A negative Size counts as 0.
void ReadEditorText(TIEditReader& reader, std::string& text, std::int32_t Size);
