#include "ide/Workspace.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "ide/FileStore.h"
#include "ide/LineEnds.h"

namespace fs = std::filesystem;

TWorkspace::TWorkspace(std::string workDirectory) : workDirectory_(std::move(workDirectory)) {
  menu_.BuildStandardMenu();
  BindStandardCommands();
}

// The few IDE commands that act on the current file. The menu is the
// workspace's own, so the handlers may hold the workspace plainly.
void TWorkspace::BindStandardCommands() {
  auto onCurrent = [this](const char* item, auto action) {
    if (auto node = menu_.Find(item))
      node->OnClick = [this, action](TIMenuItemIntf*) {
        if (auto module = Current()) action(*this, module);
      };
  };
  onCurrent("FileSaveItem", [](TWorkspace& ws, const std::shared_ptr<TModuleData>& m) {
    if (!ws.Save(*m, false)) throw EIdeError("Cannot save " + m->FileName);
  });
  onCurrent("FileCloseItem", [](TWorkspace& ws, const std::shared_ptr<TModuleData>& m) { ws.Close(m); });
  onCurrent("EditUndoItem", [](TWorkspace&, const std::shared_ptr<TModuleData>& m) {
    if (m->Buffer) m->Buffer->Undo();
  });
  onCurrent("EditRedoItem", [](TWorkspace&, const std::shared_ptr<TModuleData>& m) {
    if (m->Buffer) m->Buffer->Redo();
  });
}

void TWorkspace::Shutdown() {
  running_ = false;
  for (auto& m : modules_) m->Open = false;
  modules_.clear();
  menu_.Clear();
}

std::string TWorkspace::FullName(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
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

std::shared_ptr<TModuleData> TWorkspace::OpenFile(const std::string& fullName) {
  if (auto open = Find(fullName)) return open;
  std::string bytes;
  if (!ReadFileBytes(fullName, bytes)) return nullptr;
  return AddOpened(fullName, NormalizeLineEnds(std::move(bytes)));
}

std::shared_ptr<TModuleData> TWorkspace::OpenFile(const std::string& fullName, std::string_view bytes) {
  if (auto open = Find(fullName)) return open;
  return AddOpened(fullName, NormalizeLineEnds(bytes));
}

std::shared_ptr<TModuleData> TWorkspace::AddOpened(const std::string& fullName, TNormalizedText text) {
  auto module = std::make_shared<TModuleData>();
  module->FileName = fullName;
  std::string ext = fs::path(fullName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  module->Kind = (ext == ".dpr" || ext == ".dpk") ? TModuleKind::Project : TModuleKind::Unit;
  module->Buffer = std::make_unique<TEditBuffer>(std::move(text.Text));
  module->Style = text.Style;
  modules_.push_back(module);
  return module;
}

void TWorkspace::Add(std::shared_ptr<TModuleData> module, bool makeCurrent) {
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
  if (CurrentProject() == module) currentProject_.reset();
}

std::string TWorkspace::FreeModuleName(const std::string& prefix, const std::string& extension) const {
  for (int n = 1;; ++n) {
    std::string candidate = prefix + std::to_string(n);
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

bool TWorkspace::Save(TModuleData& module, bool force) {
  if (!module.Buffer) return false;
  if (!force && !module.Buffer->Modified()) return true;
  // A CR LF file whose buffer holds only CR LF is written from the buffer itself.
  const std::string& text = module.Buffer->Text();
  const bool asItIs = module.Style == TLineEndStyle::CRLF && HoldsOnlyCrLf(text);
  if (!WriteFileAtomically(module.FileName, asItIs ? text : ApplyLineEndStyle(text, module.Style))) return false;
  module.Buffer->MarkSaved();
  return true;
}
