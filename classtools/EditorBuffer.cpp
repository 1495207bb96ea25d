#include "classtools/EditorBuffer.h"

#include <algorithm>
#include <cstring>

#include "classtools/engine/TextSplices.h"
#include "ota/ToolServices.h"
#include "vcl/SysUtils.h"

namespace {

// The most characters the host reader is asked for in one call.
constexpr int kReadChunk = 30000;

// Reads the first `size` characters in chunks straight into the string,
// whose length is set once. A reader that copies nothing before the end
// would leave the text short and the edit would hit the wrong places.
std::string ReadAll(TIEditReader& reader, int size) {
  std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
  int position = 0;
  while (position < size) {
    const int chunk = std::min(kReadChunk, size - position);
    const int got = std::clamp(reader.GetText(position, text.data() + position, chunk), 0, chunk);
    if (got == 0)
      throw Exception("Cannot read the editor buffer: it gave " + std::to_string(position) + " of " +
                      std::to_string(size) + " characters");
    position += got;
  }
  return text;
}

void Check(bool ok, const std::string& what) {
  if (!ok) throw Exception("Cannot change the editor buffer: " + what + " failed");
}

int Offset(std::size_t offset) { return static_cast<int>(offset); }

}  // namespace

std::optional<TEditorBuffer> TEditorBuffer::OfActiveEditor() {
  if (!ToolServices) return std::nullopt;
  TEditorBuffer buffer;
  buffer.module_ = Ref<TIModuleInterface>::Adopt(ToolServices->GetModuleInterface(ToolServices->GetCurrentFile()));
  if (!buffer.module_) return std::nullopt;
  buffer.editor_ = Ref<TIEditorInterface>::Adopt(buffer.module_->GetEditorInterface());
  if (!buffer.editor_) return std::nullopt;
  buffer.view_ = Ref<TIEditView>::Adopt(buffer.editor_->GetView(0));
  if (!buffer.view_) return std::nullopt;

  TEditPos cursor = buffer.view_->GetPos(0);
  TCharPos charPos{0, 0};
  if (cursor.Line >= 1 && buffer.view_->ConvertPos(true, cursor, charPos)) buffer.cursorLine_ = charPos.Line - 1;

  // A line past the last one gives the end of the buffer: its size.
  const int size = buffer.view_->CharPosToPos(TCharPos{0, buffer.editor_->LinesInBuffer() + 1});
  Ref<TIEditReader> reader = Ref<TIEditReader>::Adopt(buffer.editor_->CreateReader());
  if (!reader) return std::nullopt;
  buffer.text_ = ReadAll(*reader, size);
  return buffer;
}

void TEditorBuffer::Write(const classtools::TLineEdit& edit) {
  if (edit.empty()) return;
  const std::vector<classtools::TTextSplice> splices = classtools::ToTextSplices(text_, edit);
  // The writer takes zero-terminated texts; a NUL would cut one short.
  for (const classtools::TTextSplice& s : splices)
    if (s.Text.find('\0') != std::string::npos)
      throw Exception("Cannot change the editor buffer: the text holds a NUL character");

  Ref<TIEditWriter> writer = Ref<TIEditWriter>::Adopt(editor_->CreateUndoableWriter());
  if (!writer) throw Exception("Cannot change the editor buffer: the editor gives no writer");
  for (const classtools::TTextSplice& s : splices) {
    Check(writer->CopyTo(Offset(s.Offset)), "keeping the text up to offset " + std::to_string(s.Offset));
    if (s.End > s.Offset)
      Check(writer->DeleteTo(Offset(s.End)), "removing the text up to offset " + std::to_string(s.End));
    if (!s.Text.empty()) Check(writer->Insert(s.Text.c_str()), "inserting " + std::to_string(s.Text.size()) + " characters");
  }
  // Releasing the writer completes the edit as one undo step.
}
