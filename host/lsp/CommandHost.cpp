#include "lsp/CommandHost.h"

#include <algorithm>
#include <climits>

#include "ota/ToolsAPI.h"
#include "toolkit/editor/EditorChain.h"

namespace {
// The folder part of buffer names; it never exists, nothing is written there.
constexpr const char* kBufferFolder = "/wexlsp-documents/";

// A command's writer takes zero-terminated texts: a NUL would cut them short.
void RefuseNul(std::string_view text) {
  if (text.find('\0') != std::string_view::npos)
    throw Exception("The document holds a NUL character; editor commands cannot edit it");
}
}  // namespace

TCommandHost::TCommandHost(const std::vector<std::string>& packages) {
  try {
    host_.Start();
    for (const std::string& package : packages) host_.LoadPackage(package);
  } catch (...) {
    host_.Stop();
    throw;
  }
}

TCommandHost::~TCommandHost() { host_.Stop(); }

std::string TCommandHost::OpenBuffer(std::string_view baseName, std::string_view text) {
  RefuseNul(text);
  // A folder number per buffer, so that documents with the same name never share one.
  std::string name(baseName);
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    name = "Unit.pas";
  return host_.OpenText(kBufferFolder + std::to_string(++buffers_) + "/" + name, text);
}

std::string TCommandHost::OpenFileBuffer(const std::string& path, std::string_view text) {
  RefuseNul(text);
  if (host_.IsOpen(path)) return OpenBuffer(path.substr(path.rfind('/') + 1), text);
  return host_.OpenText(path, text);
}

void TCommandHost::CloseBuffer(const std::string& file) { host_.Close(file); }

void TCommandHost::SetBufferText(const std::string& file, const std::string& text) {
  RefuseNul(text);
  const std::size_t size = host_.BufferView(file).size();
  const TEditorChain chain = OpenEditorChain(*ToolServices, file, TEditorChainEnd::Editor);
  Ref<TIEditWriter> writer;
  if (chain.Editor) writer = Ref<TIEditWriter>::Adopt(chain.Editor->CreateWriter());
  if (!writer) throw Exception("The host gives no writer for " + file);
  if (!writer->DeleteTo(static_cast<int>(size)) || !writer->Insert(text.c_str()))
    throw Exception("The host refused to write " + file);
  writer.Reset();  // completes the edit
}

std::string TCommandHost::BufferText(const std::string& file) const { return host_.BufferText(file); }

TCommandRun TCommandHost::Run(const std::string& file, int line, const std::string& itemName,
                              std::string_view expected, bool& restored) {
  restored = true;
  host_.SetCurrentFile(file);
  // The host counts lines from 1; the last int line is past any buffer's end
  // either way, and stays representable.
  host_.SetCursor(file, line < INT_MAX ? line + 1 : INT_MAX, 1);
  // The text before the click, compared with twice below: the caller's when
  // the buffer holds it, a copy of the buffer's only otherwise.
  std::string copied;
  std::string_view before = expected;
  if (host_.BufferView(file) != expected) before = copied = host_.BufferText(file);
  const TClickResult click = host_.Click(itemName);
  TCommandRun run;
  run.Text = host_.BufferText(file);
  if (!click.Found) {
    run.Raised = true;
    run.Message = click.Message.empty() ? "Cannot find menu item: " + itemName : click.Message;
  } else if (click.Raised) {
    run.Raised = true;
    run.Message = click.Message;
  }
  if (!run.Raised)
    for (const std::string& other : click.ChangedFiles) {
      if (other == file || !host_.IsOpen(other)) continue;
      TOtherFileRun changed{other, host_.BufferText(other), std::nullopt};
      if (std::find(click.OpenedFiles.begin(), click.OpenedFiles.end(), other) != click.OpenedFiles.end()) {
        try {
          changed.Original = host_.FileBytes(other);
        } catch (const Exception& e) {
          run.Raised = true;
          run.Message = e.Message();
          run.Others.clear();
          break;
        }
      }
      run.Others.push_back(std::move(changed));
    }
  // One undo takes back the command in every buffer it changed.
  if (run.Text != before) {
    restored = host_.Undo(file) && host_.BufferView(file) == before;
  } else if (!click.ChangedFiles.empty() && click.ChangedFiles != std::vector<std::string>{file}) {
    for (const std::string& other : click.ChangedFiles)
      if (other != file && host_.IsOpen(other) && host_.CanUndo(other)) {
        host_.Undo(other);
        break;
      }
  }
  for (const std::string& opened : click.OpenedFiles)
    if (opened != file && host_.IsOpen(opened)) host_.Close(opened);
  return run;
}
