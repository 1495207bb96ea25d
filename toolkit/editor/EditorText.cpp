#include "toolkit/editor/EditorText.h"

#include <algorithm>
#include <memory>

#include "vcl/LargeBlocks.h"
#include "vcl/SysUtils.h"

std::int32_t EditorTextSize(TIEditorInterface& editor, TIEditView& view) {
  return view.CharPosToPos(TCharPos{0, editor.LinesInBuffer() + 1});
}

void ReadBufferText(TIEditReader& reader, std::string& text, std::int32_t size, std::size_t room) {
  // The storage is reserved once and filled only by appending: the reader copies
  // into a chunk that stays in the cache, so the text's own storage is written
  // once instead of being zeroed first and then overwritten.
  size = std::max<std::int32_t>(size, 0);
  text.clear();
  ReserveLarge(text, static_cast<std::size_t>(size) + room);
  auto chunk =
      std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(std::min(kEditorReadChunk, std::max(size, 1))));
  std::int32_t position = 0;
  std::int32_t remaining = size;
  do {
    const std::int32_t ask = std::min(kEditorReadChunk, remaining);
    // A reader may copy fewer characters than asked for; the next call goes on
    // from where it stopped. One that copies nothing before the end leaves the
    // text short, and a command working on it would edit the wrong places, so
    // that is an error rather than a text taken as filled.
    const int got = reader.GetText(position, chunk.get(), ask);
    const std::int32_t advanced = std::clamp<std::int32_t>(got, 0, ask);
    if (advanced == 0 && remaining > 0)
      throw Exception("Cannot read the editor buffer: it gave " + std::to_string(position) + " of " +
                      std::to_string(size) + " characters");
    text.append(chunk.get(), static_cast<std::size_t>(advanced));
    position += advanced;
    remaining -= advanced;
  } while (remaining > 0);
}
