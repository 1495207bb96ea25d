/*
 * Opens, tracks, saves and closes the modules of the running IDE, and undoes edits that span
 * several of them. modules_ owns the modules in opening order, while the current file and project
 * are weak references into it. Text enters through AddOpened with its line-end style noted, and
 * SavedBytes turns it back into that style for saving. The stamp taken when a file is read or
 * written travels with the module, and later reads and saves use it to compare with the disk. Edit
 * groups are numbered here, but their steps live in the buffers.
 */
#include "ide/Workspace.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <sys/stat.h>

#include "ide/LineEnds.h"

namespace fs = std::filesystem;

TWorkspace::TWorkspace(std::string workDirectory) : workDirectory_(std::move(workDirectory)) {
  menu_.BuildStandardMenu();
  BindStandardCommands();
}

// The few IDE commands that act on the current file. The menu is the
// workspace's own, so the handlers may hold the workspace plainly.
void TWorkspace::BindStandardCommands() {
  // Binds an action to a menu item, skipping items that the menu lacks. The current module is
  // looked up at each click, so the action follows later changes of the current file.
  auto onCurrent = [this](const char* item, auto action) {
    if (auto node = menu_.Find(item))
      node->OnClick = [this, action](TIMenuItemIntf*) {
        // `module` is a shared pointer, so the module outlives the action even when that action
        // closes it.
        if (auto module = Current()) action(*this, module);
      };
  };
  // File|Save fails with the very error that the host's SaveFile raises.
  onCurrent("FileSaveItem", [](TWorkspace& ws, const std::shared_ptr<TModuleData>& m) { ws.SaveChecked(*m, false); });
  onCurrent("FileCloseItem", [](TWorkspace& ws, const std::shared_ptr<TModuleData>& m) { ws.Close(m); });
  onCurrent("EditUndoItem", [](TWorkspace& ws, const std::shared_ptr<TModuleData>& m) { ws.Undo(*m); });
  onCurrent("EditRedoItem", [](TWorkspace& ws, const std::shared_ptr<TModuleData>& m) { ws.Redo(*m); });
}

void TWorkspace::Shutdown() {
  running_ = false;
  // Interface objects may still hold these modules after the list drops them; the flag tells them
  // that the module is closed.
  for (auto& m : modules_) m->Open = false;
  modules_.clear();
  menu_.Clear();
}

std::string TWorkspace::FullName(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  // Works on the name alone, so the file need not exist and links are not resolved:
  // "/a/./b/../c.pas" becomes "/a/c.pas". When no absolute path can be made, the given one is
  // normalized as it is.
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) p = fs::path(path);
  return p.lexically_normal().string();
}

std::string TWorkspace::InWorkDirectory(const std::string& fileName) const {
  fs::path dir = workDirectory_.empty() ? fs::path(".") : fs::path(workDirectory_);
  return FullName((dir / fileName).string());
}

std::shared_ptr<TModuleData> TWorkspace::Find(const std::string& fullName) const {
  for (const auto& m : modules_)
    if (m->FileName == fullName) return m;
  return nullptr;
}

std::shared_ptr<TModuleData> TWorkspace::ReadFile(const std::string& fullName, const std::string& shown) {
  // An open module is returned without touching the disk, so its unsaved edits stay, and its
  // earlier ShownName too.
  if (auto open = Find(fullName)) return open;
  TFileText file = ReadTextFile(fullName, shown);
  // A CR LF file's bytes become the buffer as they are, without a copy, and
  // its line index is the one found while reading them.
  TNormalizedText text = NormalizeLineEnds(std::move(file.Bytes), file.Breaks);
  text.LineStarts = std::move(file.LineStarts);
  auto module = AddOpened(fullName, std::move(text));
  module->ShownName = shown;
  module->Disk = file.Stamp;
  return module;
}

std::shared_ptr<TModuleData> TWorkspace::OpenFile(const std::string& fullName) {
  try {
    return ReadFile(fullName, fullName);
  } catch (const EFileError&) {
    // Only file errors turn into none; other exceptions pass through.
    return nullptr;
  }
}

std::shared_ptr<TModuleData> TWorkspace::OpenText(const std::string& fullName, std::string_view text) {
  // Disk stays unknown for such a module, so FileBytes refuses it and a save skips the comparison
  // with the file.
  auto module = AddOpened(fullName, NormalizeLineEnds(text));
  module->ShownName = fullName;
  return module;
}

std::shared_ptr<TModuleData> TWorkspace::AddOpened(const std::string& fullName, TNormalizedText text) {
  auto module = std::make_shared<TModuleData>();
  module->FileName = fullName;
  module->ShownName = fullName;
  std::string ext = fs::path(fullName).extension().string();
  // Makes "Demo.DPR" a project as well. The unsigned char parameter matters, since std::tolower is
  // undefined for negative values other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  module->Kind = (ext == ".dpr" || ext == ".dpk") ? TModuleKind::Project : TModuleKind::Unit;
  // Without a ready line index the buffer is given the line-end counts instead.
  module->Buffer = text.LineStarts.empty()
                       ? std::make_unique<TEditBuffer>(std::move(text.Text), TLineBreakCount{text.LineEnds, text.LineEnds})
                       : std::make_unique<TEditBuffer>(std::move(text.Text), std::move(text.LineStarts));
  module->Style = text.Style;
  modules_.push_back(module);
  return module;
}

void TWorkspace::Add(std::shared_ptr<TModuleData> module, bool makeCurrent) {
  // Must come before the push, whose std::move leaves `module` empty.
  if (makeCurrent || !Current()) current_ = module;
  modules_.push_back(std::move(module));
}

void TWorkspace::Close(const std::shared_ptr<TModuleData>& module) {
  module->Open = false;
  std::erase(modules_, module);
  // The most recently opened module that is left becomes current.
  if (Current() == module) {
    if (modules_.empty()) {
      current_.reset();
    } else {
      current_ = modules_.back();
    }
  }
  // Unlike the current file, a closed project gets no successor.
  if (CurrentProject() == module) currentProject_.reset();
}

void TWorkspace::BeginEditGroup() {
  // Only the outermost call takes a new number. Numbers start at 1, which leaves 0 free to mean no
  // group.
  if (editDepth_++ == 0) ++editGroup_;
}

void TWorkspace::EndEditGroup() {
  // An End without a Begin is ignored, and an inner End only lowers the depth.
  if (editDepth_ == 0 || --editDepth_ > 0) return;
  std::vector<TEditBuffer*> holders;
  for (const auto& m : modules_)
    if (m->Buffer && m->Buffer->UndoHolds(editGroup_)) holders.push_back(m->Buffer.get());
  // With two or more holders the group stays, so that a later undo finds it in each of them.
  if (holders.size() == 1) holders.front()->Ungroup(editGroup_);
}

namespace {
// The group's steps of the buffer that holds it in every buffer, or only the
// first buffer's when another one has it buried under later steps.
// `top` answers a buffer's next group, `holds` whether it holds the group, `take` takes one step.
template <class Top, class Holds, class Take>
bool TakeGroup(const std::vector<std::shared_ptr<TModuleData>>& modules, TEditBuffer& first, Top top, Holds holds,
               Take take) {
  const std::uint64_t group = top(first);
  // Group 0 marks a step that belongs to no group: one step is taken, and its answer tells whether
  // there was any.
  if (group == 0) return take(first);
  std::vector<TEditBuffer*> buffers{&first};
  for (const auto& m : modules) {
    TEditBuffer* b = m->Buffer.get();
    if (!b || b == &first || !holds(*b, group)) continue;
    // Example: group 5 is on top in the first buffer, but another buffer has a later step above
    // its own part of 5. The list shrinks to the first buffer, and the other stays as it is.
    if (top(*b) != group) {
      buffers.resize(1);
      break;
    }
    buffers.push_back(b);
  }
  // Steps are taken only after all buffers were examined, so the choice never rests on a
  // half-undone group. A buffer with three steps of the group needs three takes.
  for (TEditBuffer* b : buffers)
    while (top(*b) == group) take(*b);
  return true;
}
}  // namespace

// Undo and Redo share TakeGroup and differ only in the buffer calls they pass. A module without a
// buffer answers false.
bool TWorkspace::Undo(TModuleData& module) {
  if (!module.Buffer) return false;
  return TakeGroup(
      modules_, *module.Buffer, [](const TEditBuffer& b) { return b.UndoGroup(); },
      [](const TEditBuffer& b, std::uint64_t g) { return b.UndoHolds(g); }, [](TEditBuffer& b) { return b.Undo(); });
}

bool TWorkspace::Redo(TModuleData& module) {
  if (!module.Buffer) return false;
  return TakeGroup(
      modules_, *module.Buffer, [](const TEditBuffer& b) { return b.RedoGroup(); },
      [](const TEditBuffer& b, std::uint64_t g) { return b.RedoHolds(g); }, [](TEditBuffer& b) { return b.Redo(); });
}

std::string TWorkspace::FreeModuleName(const std::string& prefix, const std::string& extension) const {
  for (int n = 1;; ++n) {
    std::string candidate = prefix + std::to_string(n);
    // Compares file names without their folders, and looks at open modules only, not at the disk.
    // With Unit1.pas and Unit3.pas open, "Unit" and ".pas" give "Unit2", returned without the
    // extension.
    bool used = std::any_of(modules_.begin(), modules_.end(), [&](const auto& m) {
      return fs::path(m->FileName).filename().string() == candidate + extension;
    });
    if (!used) return candidate;
  }
}

std::string TWorkspace::FreeFormName() const {
  for (int n = 1;; ++n) {
    std::string candidate = "Form" + std::to_string(n);
    bool used = std::any_of(modules_.begin(), modules_.end(),
                            [&](const auto& m) { return m->Form && m->Form->FormName == candidate; });
    if (!used) return candidate;
  }
}

std::string_view TWorkspace::SavedBytes(const TModuleData& module, std::string& scratch) const {
  if (!module.Buffer) return {};
  const std::string_view text = module.Buffer->Text();
  // A CR LF file's buffer nearly always has its ends already: written as it
  // is, known without a look at the text.
  if (module.Style == TLineEndStyle::CRLF ? module.Buffer->AllEndsCrLf() : InLineEndStyle(text, module.Style))
    return text;
  // The result is a view into `scratch`, so the caller must keep that string alive and unchanged
  // while using the bytes.
  scratch = ApplyLineEndStyle(text, module.Style);
  return scratch;
}

namespace {
// Whether two paths name one existing file.
bool SameFile(const std::string& a, const std::string& b) {
  // Compares device and inode after following links, so a symbolic or hard link to the file counts
  // as the same. If either path cannot be examined, the answer is false.
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}
}  // namespace

std::string TWorkspace::FileBytes(const TModuleData& module) const {
  const std::string& shown = module.ShownName.empty() ? module.FileName : module.ShownName;
  if (!module.Disk.Known) throw EFileError("cannot open '" + shown + "': it was never read from disk");
  TFileText file = ReadTextFile(module.FileName, shown);
  // The file is read afresh, so its stamp has to match the module's before the bytes may stand for
  // what was opened or last saved.
  if (!StillAsRead(file, module.Disk)) throw EFileError(shown + " changed on disk since it was read");
  return std::move(file.Bytes);
}

bool TWorkspace::SaveChecked(TModuleData& module, bool evenUnmodified, const std::string& to) {
  // The name comparison comes first because SameFile answers false for a file that does not exist
  // yet, as with a new module's first save.
  const bool inPlace = to.empty() || to == module.FileName || SameFile(to, module.FileName);
  const std::string& shown = !inPlace ? to : module.ShownName.empty() ? module.FileName : module.ShownName;
  if (!module.Buffer) throw EFileError("cannot save '" + shown + "': the module has no text");
  if (inPlace && !evenUnmodified && !module.Buffer->Modified()) return false;
  std::string scratch;
  const std::string_view bytes = SavedBytes(module, scratch);
  // A buffer can be modified and still equal the file, for instance after typing a letter and
  // deleting it. Comparing sizes first avoids reading the file when they differ.
  if (inPlace && !evenUnmodified && module.Disk.Known && static_cast<std::size_t>(module.Disk.Size) == bytes.size() &&
      FileHolds(module.FileName, bytes)) {
    module.Buffer->MarkSaved();   // the file holds these bytes already
    return false;
  }
  // Saves that may replace a read-only file may also drop attributes that cannot be kept.
  TSaveTarget target{inPlace ? module.FileName : to, shown, inPlace ? &module.Disk : nullptr, saveReadOnly_,
                     saveReadOnly_};
  // When this raises, the lines below are skipped, so the old stamp and the modified state remain.
  const TFileStamp written = SaveTextFile(target, bytes);
  // A copy saved elsewhere leaves the module tied to its own file, with its stamp and modified
  // state untouched.
  if (inPlace) {
    module.Disk = written;
    module.Buffer->MarkSaved();
  }
  return true;
}

void TWorkspace::SaveCheckedTogether(const std::vector<TModuleData*>& modules, std::vector<TModuleData*>& written) {
  written.clear();
  // Sized once and never grown: the views in `bytes` may point into these strings, and a
  // reallocation would leave them dangling.
  std::vector<std::string> scratch(modules.size());
  // These three lists run in parallel: entry i of each describes the same module, and stamps[i]
  // later belongs to writing[i].
  std::vector<TModuleData*> writing;
  std::vector<TSaveTarget> targets;
  std::vector<std::string_view> bytes;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    TModuleData& module = *modules[i];
    const std::string& shown = module.ShownName.empty() ? module.FileName : module.ShownName;
    if (!module.Buffer) throw EFileError("cannot save '" + shown + "': the module has no text");
    if (!module.Buffer->Modified()) continue;
    const std::string_view saved = SavedBytes(module, scratch[i]);
    if (module.Disk.Known && static_cast<std::size_t>(module.Disk.Size) == saved.size() &&
        FileHolds(module.FileName, saved)) {
      // Such a module becomes unmodified but is not reported in `written`.
      module.Buffer->MarkSaved();   // the file holds these bytes already
      continue;
    }
    writing.push_back(&module);
    targets.push_back({module.FileName, shown, &module.Disk, saveReadOnly_, saveReadOnly_});
    bytes.push_back(saved);
  }
  std::vector<TFileStamp> stamps;
  // Each module replaced is saved, whether or not a later one failed.
  auto keep = [&] {
    // Runs over the stamps, not the targets: with three targets and two stamps, only the first two
    // modules are marked saved.
    for (std::size_t i = 0; i < stamps.size(); ++i) {
      writing[i]->Disk = stamps[i];
      writing[i]->Buffer->MarkSaved();
      written.push_back(writing[i]);
    }
  };
  try {
    SaveTextFiles(targets, bytes, stamps);
  } catch (...) {
    // Needed before rethrowing, so that the caller finds `written` filled when it handles the
    // error.
    keep();
    throw;
  }
  keep();
}

bool TWorkspace::Save(TModuleData& module, bool force) {
  try {
    SaveChecked(module, force);
    // Also true when SaveChecked found nothing to write, since its answer is dropped.
    return true;
  } catch (const EFileError&) {
    return false;
  }
}
