/*
 * Runs the menu commands of loaded packages inside this process, on buffers backed by empty
 * scratch files. The name that OpenBuffer returns is the key for the other buffer calls. Text goes
 * in through the tools API writer and is read back from the host. Run clicks an item, keeps the
 * resulting text and then undoes the change, so the buffer is ready for the next command.
 */
#include "lsp/StavikHost.h"

#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "ota/ToolsAPI.h"

namespace {

std::string MakeScratchDirectory() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
  // real directory name.
  std::string pattern = (base / "wexlsp-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw EIdeError("Cannot create a scratch directory in " + base.string());
  return pattern;
}

// Searches depth first and answers a pointer into the given tree, valid only while that tree
// lives.
const TMenuNodeInfo* FindNode(const TMenuNodeInfo& node, std::string_view name) {
  if (node.Name == name) return &node;
  for (const TMenuNodeInfo& child : node.Children)
    if (const TMenuNodeInfo* found = FindNode(child, name)) return found;
  return nullptr;
}

}  // namespace

TStavikHost::TStavikHost(const std::vector<std::string>& packages) {
  scratch_ = MakeScratchDirectory();
  // A constructor that throws gets no destructor call, so the catch block repeats the destructor's
  // cleanup before passing the exception on.
  try {
    THostOptions options;
    options.WorkDirectory = scratch_;
    host_.Start(options);
    for (const std::string& package : packages) host_.LoadPackage(package);
  } catch (...) {
    host_.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
    throw;
  }
}

TStavikHost::~TStavikHost() {
  host_.Stop();
  std::error_code ignored;
  std::filesystem::remove_all(scratch_, ignored);
}

std::string TStavikHost::OpenBuffer(std::string_view baseName) {
  // A folder per buffer, so that documents with the same name never share one.
  const std::filesystem::path folder = std::filesystem::path(scratch_) / std::to_string(++buffers_);
  std::filesystem::create_directory(folder);
  std::string name(baseName);
  // Such names would leave the folder or name no file in it. The explicit length 2 keeps the NUL
  // in the searched set.
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    name = "Unit.pas";
  const std::filesystem::path file = folder / name;
  std::ofstream(file, std::ios::binary).close();
  return host_.OpenFile(file.string());
}

void TStavikHost::CloseBuffer(const std::string& file) {
  host_.Close(file);
  std::error_code ignored;
  // Deletes the whole parent folder, so `file` must be a name that OpenBuffer returned.
  std::filesystem::remove_all(std::filesystem::path(file).parent_path(), ignored);
}

void TStavikHost::SetBufferText(const std::string& file, std::string_view text) {
  // Insert gets a C string, which would end at the first NUL and lose the rest.
  if (text.find('\0') != std::string_view::npos)
    throw Exception("The document holds a NUL character; Stavik commands cannot edit it");
  const std::size_t size = host_.BufferView(file).size();
  Ref<TIModuleInterface> module = Ref<TIModuleInterface>::Adopt(ToolServices->GetModuleInterface(file));
  Ref<TIEditorInterface> editor;
  // Each step runs only if the one before gave an object, so a null anywhere ends in the single
  // throw below.
  if (module) editor = Ref<TIEditorInterface>::Adopt(module->GetEditorInterface());
  Ref<TIEditWriter> writer;
  if (editor) writer = Ref<TIEditWriter>::Adopt(editor->CreateWriter());
  if (!writer) throw Exception("The host gives no writer for " + file);
  const std::string copy(text);  // the writer takes a zero-terminated text
  // The old size makes the deletion cover the whole previous text; if that is refused, nothing is
  // inserted.
  if (!writer->DeleteTo(static_cast<int>(size)) || !writer->Insert(copy.c_str()))
    throw Exception("The host refused to write " + file);
  writer.Reset();  // completes the edit
}

std::string TStavikHost::BufferText(const std::string& file) const { return host_.BufferText(file); }

std::vector<TStavikMenuItem> TStavikHost::StavikMenu() const {
  std::vector<TStavikMenuItem> items;
  // Keeps the menu tree alive, since `menu` points into it.
  const TMenuNodeInfo bar = host_.MainMenu();
  const TMenuNodeInfo* menu = FindNode(bar, "StavikMenu");
  if (!menu) return items;
  for (const TMenuNodeInfo& child : menu->Children)
    items.push_back({child.Name, child.Caption, child.Flags.Contains(mfEnabled)});
  return items;
}

TStavikRun TStavikHost::Run(const std::string& file, int line, const std::string& itemName, bool& restored) {
  restored = true;
  host_.SetCurrentFile(file);
  // The host counts lines from 1; the last int line is past any buffer's end
  // either way, and stays representable.
  host_.SetCursor(file, line < INT_MAX ? line + 1 : INT_MAX, 1);
  const std::string before = host_.BufferText(file);
  const TClickResult click = host_.Click(itemName);
  TStavikRun run;
  // Read before the undo, so it holds the command's result, even when the command raised.
  run.Text = host_.BufferText(file);
  if (!click.Found) {
    run.Raised = true;
    run.Message = click.Message.empty() ? "Cannot find menu item: " + itemName : click.Message;
  } else if (click.Raised) {
    run.Raised = true;
    run.Message = click.Message;
  }
  // An unchanged text needs no undo and leaves `restored` true. Otherwise one undo must succeed
  // and give back exactly `before`.
  if (run.Text != before) restored = host_.Undo(file) && host_.BufferText(file) == before;
  return run;
}
