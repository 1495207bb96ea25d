#include "stavik/EditorItems.h"

#include <algorithm>
#include <memory>

#include "ota/ToolServices.h"
#include "toolkit/editor/EditorChain.h"
#include "toolkit/editor/EditorSnapshot.h"
#include "toolkit/editor/EditorText.h"

WEX_DEFINE_CLASS(TEditorItems, TObject) {}

namespace {

// The character index used for the end of the last line, as the snapshot's
// EndCharPos records it.
constexpr std::int16_t kEndCharIndex = 1000;

// Room behind the text for the lines a property command adds, so that the
// command's rewrite can be built in the text's own storage. Only what is
// written is backed by memory.
constexpr std::size_t kTextRoom = 64 * 1024;

}  // namespace

TEditorItems::TEditorItems(bool ReadText) {
  // Construction is two steps so that a host exception can release, in the
  // destructor's order, whatever the chain had acquired before it passes on.
  try {
    Build(ReadText);
  } catch (...) {
    ReleaseAll();
    throw;
  }
}

void TEditorItems::Build(bool ReadText) {
  if (!ToolServices) return;
  Lines = std::make_unique<TStringList>();

  // The toolkit's chain, cursor and chunked read, in the snapshot's own order
  // of host calls: the block before the cursor, the cursor's offset and the
  // end of the last line before the read, the writer last.
  TEditorChain chain = OpenActiveEditorChain(*ToolServices);
  Level = chain.Level();
  Module = std::move(chain.Module);
  Editor = std::move(chain.Editor);
  View = std::move(chain.View);
  if (!View) return;

  BlockStartPos = View->CharPosToPos(Editor->GetBlockStart());
  BlockAfterPos = View->CharPosToPos(Editor->GetBlockAfter());

  // Whether ConvertPos succeeded is not looked at: the snapshot keeps what it gave.
  const TEditorCursor cursor = ReadEditorCursor(*View);
  CursorPos = cursor.Pos;
  if (CursorPos.Line >= 1) {
    CursorCharPos = cursor.CharPos;
    CursorBytePos = View->CharPosToPos(CursorCharPos);
  }

  // EndCharPos names index 1000 of the last line, but a last line may be
  // longer than that; a snapshot that stopped there would make a property
  // command drop or split the rest of that line. The host answers a line past
  // the last with the end of the buffer, so that offset is the buffer's size.
  // The larger of the two is kept, so a host that clamps a line past the end
  // differently still gives at least the offset of EndCharPos.
  const std::int32_t lastLine = Editor->LinesInBuffer();
  EndCharPos = TCharPos{kEndCharIndex, lastLine};
  const std::int32_t endOfLastLine = View->CharPosToPos(EndCharPos);
  const std::int32_t endOfBuffer = View->CharPosToPos(TCharPos{0, lastLine + 1});
  EndBytePos = std::max(endOfLastLine, endOfBuffer);

  if (ReadText) {
    Reader = Ref<TIEditReader>::Adopt(Editor->CreateReader());
    if (Reader) {
      ReadEditorText(*Reader, Text, EndBytePos);
      Reader.Reset();  // released before the writer is asked for
      // The lines view Text, which the snapshot keeps unchanged for as long
      // as Lines lives (ReleaseAll frees Lines first).
      Lines->SetTextView(Text, static_cast<std::size_t>(std::max(lastLine, 0)));
    }
  }

  Writer = Ref<TIEditWriter>::Adopt(Editor->CreateUndoableWriter());
  if (Writer) Level = 4;
}

std::unique_ptr<TEditorItems> TEditorItems::CreateN(std::int32_t MinLevel, bool ReadText) {
  auto items = std::make_unique<TEditorItems>(ReadText);
  if (items->Level < MinLevel) return nullptr;  // destroys the snapshot, releasing all it holds
  return items;
}

TEditorItems::~TEditorItems() { ReleaseAll(); }

void TEditorItems::ReleaseAll() {
  // This order matters: releasing the writer completes its edit, and it must
  // happen while the view, editor and module are still held.
  Lines.reset();
  Writer.Reset();
  Reader.Reset();
  View.Reset();
  Editor.Reset();
  Module.Reset();
}

bool TEditorItems::GetReader() {
  if (!Editor) return false;
  if (Reader) return true;
  Writer.Reset();
  Reader = Ref<TIEditReader>::Adopt(Editor->CreateReader());
  return static_cast<bool>(Reader);
}

bool TEditorItems::GetWriter() {
  if (!Editor) return false;
  if (Writer) return true;
  Reader.Reset();
  Writer = Ref<TIEditWriter>::Adopt(Editor->CreateUndoableWriter());
  return static_cast<bool>(Writer);
}

std::int32_t TEditorItems::BytePos(std::int32_t LineIndex) const {
  if (!View) return 0;
  return View->CharPosToPos(TCharPos{0, LineIndex + 1});
}

void ReadEditorText(TIEditReader& reader, std::string& text, std::int32_t Size) {
  ReadBufferText(reader, text, Size, kTextRoom);
}
