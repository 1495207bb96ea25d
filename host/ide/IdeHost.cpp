#include "ide/IdeHost.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ide/EditorCommands.h"
#include "ide/EditorObjects.h"
#include "ide/Experts.h"
#include "ide/HostServices.h"
#include "ide/MenuObjects.h"
#include "ide/PackageLoader.h"
#include "ide/UnitInsights.h"
#include "ide/Workspace.h"
#include "ota/ToolServices.h"

namespace fs = std::filesystem;

// Member order is teardown order backwards: packages unload after the experts
// are gone and before the workspace closes.
class TIdeHost::TState {
 public:
  explicit TState(const THostOptions& options)
      : workspace(std::make_shared<TWorkspace>(options.WorkDirectory)),
        experts(workspace->Menu()),
        commands(workspace->Menu()),
        packages(experts, workspace->Menu(), commands, navigation, insights) {
    workspace->SetSaveReadOnly(options.SaveReadOnly);
  }

  std::shared_ptr<TWorkspace> workspace;
  TExpertRegistry experts;
  TEditorCommandRegistry commands;
  TNavigationRegistry navigation;
  TUnitInsightRegistry insights;
  // Constructed from experts and commands, so it must stay declared after both: members are
  // initialised in declaration order, whatever order the initialiser list shows.
  TPackageLoader packages;
  Ref<TIToolServices> services;
};

namespace {
TIdeHost* runningHost = nullptr;
}  // namespace

TIdeHost::TIdeHost() = default;

TIdeHost::~TIdeHost() { Stop(); }

void TIdeHost::Start(const THostOptions& options) {
  if (state_) throw EIdeError("The host is running already");
  if (runningHost || ToolServices) throw EIdeError("Another host is running");
  auto state = std::make_unique<TState>(options);
  state->services = Ref<TIToolServices>::Adopt(NewToolServices(state->workspace));
  TState* s = state.get();
  state_ = std::move(state);
  runningHost = this;
  ToolServices = s->services.get();
  SetExpertRegistrar([s](TIExpert* expert) { return s->experts.Register(expert, s->packages.Registering()); });
  SetEditorCommandRegistrar([s](const std::string& itemName, TIEditorCommand* command) {
    return s->commands.Register(itemName, command, s->packages.Registering());
  });
  SetNoticeSink(options.OnNotice);
  SetClickHandlerSink(NoteClickHandler);
  SetNavigationProviderRegistrar(
      [s](TINavigationProvider* provider) { return s->navigation.Register(provider, s->packages.Registering()); });
  SetUnitCheckRegistrar([s](const std::string& name, TIUnitCheck* check) {
    return s->insights.RegisterCheck(name, check, s->packages.Registering());
  });
  SetUnitOutlineRegistrar([s](const std::string& name, TIUnitOutline* outline) {
    return s->insights.RegisterOutline(name, outline, s->packages.Registering());
  });
}

void TIdeHost::Stop() {
  if (!state_) return;
  // ToolServices stays while package code runs (releasing experts, unloading).
  state_->experts.ReleaseAll();
  state_->commands.ReleaseAll();
  state_->navigation.ReleaseAll();
  state_->insights.ReleaseAll();
  state_->packages.UnloadAll();
  SetExpertRegistrar(nullptr);
  SetEditorCommandRegistrar(nullptr);
  SetNoticeSink(nullptr);
  SetClickHandlerSink(nullptr);
  SetNavigationProviderRegistrar(nullptr);
  SetUnitCheckRegistrar(nullptr);
  SetUnitOutlineRegistrar(nullptr);
  ToolServices = nullptr;
  state_->workspace->Shutdown();
  state_->services.Reset();
  state_.reset();
  runningHost = nullptr;
}

bool TIdeHost::Running() const { return state_ != nullptr; }

// Const methods get a mutable state from here, since the constness of a unique_ptr does not extend
// to what it points to.
TIdeHost::TState& TIdeHost::Need() const {
  if (!state_) throw EIdeError("The host is not running");
  return *state_;
}

// --- Packages ---------------------------------------------------------------

TPackageSummary TIdeHost::LoadPackage(const std::string& path) { return Need().packages.Load(path); }

namespace {
// A list entry names a library in the list's own folder, nothing elsewhere.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Stripping the carriage return lets a list with CR LF line ends work. For two spaces, "libA.so",
// a space and a CR, first is 2 and the last kept index is 8, so 8 - 2 + 1 = 7 characters remain.
std::string Trimmed(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The error_code overload makes a missing or unreachable file answer false instead of throwing; a
// symbolic link is judged by its target.
bool IsRegularFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}
}  // namespace

std::vector<std::string> TIdeHost::DefaultPackages(const std::string& dir) {
  const fs::path list = fs::path(TWorkspace::FullName(dir)) / kDefaultPackageList;
  std::ifstream in(list);
  if (!in) throw EPackageError("Cannot read the list of default packages " + list.string());
  std::vector<std::string> packages;
  std::string line;
  // The counter advances on skipped lines too, so the number in the error message is the line's
  // real position in the list.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string name = Trimmed(line);
    if (name.empty() || name.front() == '#') continue;
    if (!IsPlainFileName(name))
      throw EPackageError(list.string() + ":" + std::to_string(number) + ": not a library file name: " + name);
    packages.push_back((list.parent_path() / name).string());
  }
  // getline ends the loop both at the end of the file and on a read error; only bad() tells them
  // apart, and without it a partly read list would pass as complete.
  if (in.bad()) throw EPackageError("Cannot read the list of default packages " + list.string());
  return packages;
}

// Absent packages are left out one by one, but a single malformed entry makes DefaultPackages
// raise and so yields no packages.
std::vector<std::string> TIdeHost::FindDefaultPackages(const std::string& dir) {
  std::vector<std::string> found;
  try {
    for (const std::string& package : DefaultPackages(dir))
      if (IsRegularFile(package)) found.push_back(package);
  } catch (const EPackageError&) {
    found.clear();
  }
  return found;
}

bool TIdeHost::HasDefaultPackages(const std::string& dir) {
  try {
    const std::vector<std::string> packages = DefaultPackages(dir);
    // A readable list that names nothing gives true, as all_of does for an empty range.
    return std::all_of(packages.begin(), packages.end(), [](const std::string& p) { return IsRegularFile(p); });
  } catch (const EPackageError&) {
    return false;
  }
}

// Each file is checked just before its own load, so when the third is missing the first two stay
// loaded.
void TIdeHost::LoadDefaultPackages(const std::string& dir) {
  TState& s = Need();
  for (const std::string& package : DefaultPackages(dir)) {
    if (!IsRegularFile(package)) throw EPackageError("Cannot find package " + package);
    s.packages.Load(package);
  }
}

void TIdeHost::UnloadPackage(const std::string& name) { Need().packages.Unload(name); }

std::vector<TPackageSummary> TIdeHost::Packages() const { return Need().packages.List(); }

// --- Files ------------------------------------------------------------------

namespace {
TModulePtr OpenModule(const TWorkspace& ws, const std::string& path) {
  auto module = ws.Find(TWorkspace::FullName(path));
  if (!module) throw EIdeError("File not open: " + path);
  return module;
}
// The reference outlives the local module pointer because the workspace still holds the module; do
// not use it after the module is closed.
TEditBuffer& BufferOf(const TWorkspace& ws, const std::string& path) {
  auto module = OpenModule(ws, path);
  if (!module->Buffer) throw EIdeError("No editor buffer: " + path);
  return *module->Buffer;
}
}  // namespace

std::string TIdeHost::OpenFile(const std::string& path) {
  TWorkspace& ws = *Need().workspace;
  std::string fullName = TWorkspace::FullName(path);
  ws.SetCurrent(ws.ReadFile(fullName, path));
  return fullName;
}

std::string TIdeHost::OpenText(const std::string& name, std::string_view text) {
  TWorkspace& ws = *Need().workspace;
  std::string fullName = TWorkspace::FullName(name);
  if (ws.Find(fullName)) throw EIdeError("Cannot open text as " + fullName + ": a module of that name is open");
  ws.SetCurrent(ws.OpenText(fullName, text));
  return fullName;
}

std::vector<std::string> TIdeHost::OpenFiles() const {
  std::vector<std::string> names;
  for (const auto& m : Need().workspace->Modules()) names.push_back(m->FileName);
  return names;
}

bool TIdeHost::IsOpen(const std::string& path) const {
  return Need().workspace->Find(TWorkspace::FullName(path)) != nullptr;
}

std::string TIdeHost::CurrentFile() const {
  auto current = Need().workspace->Current();
  return current ? current->FileName : std::string();
}

void TIdeHost::SetCurrentFile(const std::string& path) {
  TWorkspace& ws = *Need().workspace;
  ws.SetCurrent(OpenModule(ws, path));
}

void TIdeHost::SetCursor(const std::string& path, int line, int column) {
  // The clamp must come before the narrowing to 16 bits: column 40000 becomes 32767, where a bare
  // cast would wrap to -25536. The line is stored unchecked; PlaceCursor is the variant that
  // checks it.
  BufferOf(*Need().workspace, path).Cursor = {static_cast<std::int16_t>(std::clamp(column, 0, 32767)), line};
}

void TIdeHost::PlaceCursor(const std::string& path, int line, int column) {
  const TWorkspace& ws = *Need().workspace;
  const TModulePtr module = OpenModule(ws, path);
  const TEditBuffer& buffer = BufferOf(ws, path);
  // The file's lines: the editor's empty last line after a final line end is none.
  const int last = buffer.Size() == 0 ? 0 : buffer.LineCount() - (buffer.LineText(buffer.LineCount()).empty() ? 1 : 0);
  const std::string& shown = module->ShownName.empty() ? module->FileName : module->ShownName;
  if (line < 1) throw EIdeError("line " + std::to_string(line) + " is before the first line");
  if (line > last)
    throw EIdeError("line " + std::to_string(line) + " is past the end of " + shown + " (" + std::to_string(last) +
                    (last == 1 ? " line)" : " lines)"));
  // Refusing the column here means SetCursor's clamp cannot silently move a position the user
  // named.
  if (column < 1 || column > 32767) throw EIdeError("column " + std::to_string(column) + " is outside 1 to 32767");
  SetCursor(path, line, column);
}

TEditPos TIdeHost::Cursor(const std::string& path) const { return BufferOf(*Need().workspace, path).Cursor; }

void TIdeHost::SetBlock(const std::string& path, TCharPos start, TCharPos after) {
  TEditBuffer& b = BufferOf(*Need().workspace, path);
  b.BlockStart = start;
  b.BlockAfter = after;
}

std::string TIdeHost::BufferText(const std::string& path) const { return BufferOf(*Need().workspace, path).Text(); }

std::string_view TIdeHost::BufferView(const std::string& path) const { return BufferOf(*Need().workspace, path).Text(); }

int TIdeHost::LineCount(const std::string& path) const { return BufferOf(*Need().workspace, path).LineCount(); }

bool TIdeHost::Modified(const std::string& path) const { return BufferOf(*Need().workspace, path).Modified(); }

// The style belongs to the module, not the buffer, so this also answers for a module without an
// editor buffer, where Modified raises.
TLineEndStyle TIdeHost::LineEndStyle(const std::string& path) const {
  return OpenModule(*Need().workspace, path)->Style;
}

bool TIdeHost::CanUndo(const std::string& path) const { return BufferOf(*Need().workspace, path).CanUndo(); }
bool TIdeHost::CanRedo(const std::string& path) const { return BufferOf(*Need().workspace, path).CanRedo(); }
bool TIdeHost::Undo(const std::string& path) {
  TWorkspace& ws = *Need().workspace;
  BufferOf(ws, path);
  return ws.Undo(*OpenModule(ws, path));
}
bool TIdeHost::Redo(const std::string& path) {
  TWorkspace& ws = *Need().workspace;
  BufferOf(ws, path);
  return ws.Redo(*OpenModule(ws, path));
}

std::string_view TIdeHost::SavedBytes(const std::string& path, std::string& scratch) const {
  const TWorkspace& ws = *Need().workspace;
  return ws.SavedBytes(*OpenModule(ws, path), scratch);
}

std::string TIdeHost::FileBytes(const std::string& path) const {
  const TWorkspace& ws = *Need().workspace;
  return ws.FileBytes(*OpenModule(ws, path));
}

bool TIdeHost::SaveFile(const std::string& path) {
  TWorkspace& ws = *Need().workspace;
  return ws.SaveChecked(*OpenModule(ws, path), false);
}

void TIdeHost::SaveFiles(const std::vector<std::string>& paths, std::vector<std::string>& written) {
  TWorkspace& ws = *Need().workspace;
  written.clear();
  std::vector<TModulePtr> held;
  std::vector<TModuleData*> modules;
  for (const std::string& path : paths) {
    TModulePtr module = OpenModule(ws, path);
    // A file named twice is saved once.
    if (std::find(held.begin(), held.end(), module) == held.end()) modules.push_back(held.emplace_back(module).get());
  }
  std::vector<TModuleData*> saved;
  auto names = [&] {
    for (const TModuleData* m : saved) written.push_back(m->FileName);
  };
  try {
    ws.SaveCheckedTogether(modules, saved);
  } catch (...) {
    names();
    throw;
  }
  names();
}

void TIdeHost::SaveFileAs(const std::string& path, const std::string& target) {
  TWorkspace& ws = *Need().workspace;
  ws.SaveChecked(*OpenModule(ws, path), true, target);
}

// Only failures of the save itself become false; a path that is not open still raises EIdeError
// from OpenModule, as does a stopped host from Need.
bool TIdeHost::Save(const std::string& path, bool force) {
  TWorkspace& ws = *Need().workspace;
  return ws.Save(*OpenModule(ws, path), force);
}

void TIdeHost::Close(const std::string& path) {
  TWorkspace& ws = *Need().workspace;
  ws.Close(OpenModule(ws, path));
}

// --- Experts ------------------------------------------------------------------

std::vector<TExpertInfo> TIdeHost::Experts() const { return Need().experts.List(); }

// --- Editor commands ----------------------------------------------------------

std::vector<TEditorCommandInfo> TIdeHost::EditorCommands() const { return Need().commands.List(); }

TEditorCommandCheck TIdeHost::CheckEditorCommand(const std::string& itemName, const TStrings& lines, int line) const {
  return Need().commands.Check(itemName, lines, line);
}

// --- Navigation ---------------------------------------------------------------

TNavigationAnswer TIdeHost::Locate(TNavigationTarget target, const std::string& file, std::string_view text, int line,
                                   int column) const {
  return Need().navigation.Locate(target, file, text, line, column);
}

// --- Unit checks and outlines -------------------------------------------------

std::vector<TUnitFinding> TIdeHost::UnitFindings(const TStrings& lines) const {
  return Need().insights.Findings(lines);
}

std::vector<TUnitSymbol> TIdeHost::UnitOutline(const TStrings& lines) const { return Need().insights.Outline(lines); }

// Gives code that sees TState only as a declared name a way to the workspace. The returned pointer
// shares ownership, so a holder keeps the workspace object alive even after Stop.
std::shared_ptr<TWorkspace> IdeWorkspace(const TIdeHost::TState& state) { return state.workspace; }
