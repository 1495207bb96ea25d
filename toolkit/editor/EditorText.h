#pragma once
// An editor buffer's characters, read through a host reader.
//
//   std::string text;
//   ReadBufferText(*reader, text, EditorTextSize(*editor, *view));

#include <cstddef>
#include <cstdint>
#include <string>

#include "ota/EditIntf.h"

/// The most characters that ReadBufferText asks a reader for in one call.
inline constexpr std::int32_t kEditorReadChunk = 30000;

/// The buffer's size: the offset (CharPosToPos) of the line after its last
/// one (LinesInBuffer + 1), which the host answers with the end of the buffer.
std::int32_t EditorTextSize(TIEditorInterface& editor, TIEditView& view);

/// Fills `text` with the first `size` characters of the buffer that `reader`
/// reads: reserves `size` + `room` characters once, then asks GetText for at
/// most kEditorReadChunk characters per call, at least once (a size of 0
/// makes one call with count 0). A call that copies fewer characters is
/// followed by one from where it stopped; a call that copies none before the
/// end raises Exception ("Cannot read the editor buffer: ..."). A negative
/// size counts as 0.
void ReadBufferText(TIEditReader& reader, std::string& text, std::int32_t size, std::size_t room = 0);
