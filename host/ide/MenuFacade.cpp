// The facade's view of the main menu: listing it and clicking its items.
#include <algorithm>
#include <exception>

#include "ide/IdeHost.h"
#include "ide/MenuLookup.h"
#include "ide/MenuObjects.h"
#include "ide/Workspace.h"
#include "vcl/Forms.h"

namespace {

// Each buffer's version before a click, to tell which files it changed.
struct TBufferVersion {
  std::shared_ptr<TModuleData> Module;   // held, so that no new module takes its place
  std::uint64_t Version;
};

std::vector<TBufferVersion> BufferVersions(const TWorkspace& ws) {
  std::vector<TBufferVersion> versions;
  for (const auto& m : ws.Modules())
    if (m->Buffer) versions.push_back({m, m->Buffer->Version()});
  return versions;
}

// The files of `before`'s buffers whose text changed since, and those read
// from disk since (changed or not).
void FindChangedFiles(const TWorkspace& ws, const std::vector<TBufferVersion>& before, TClickResult& result) {
  for (const auto& m : ws.Modules()) {
    if (!m->Buffer) continue;
    const auto was = std::find_if(before.begin(), before.end(), [&](const TBufferVersion& v) { return v.Module == m; });
    const bool opened = was == before.end() && m->Disk.Known;
    if (opened) result.OpenedFiles.push_back(m->FileName);
    if (was != before.end() ? was->Version != m->Buffer->Version() : opened && m->Buffer->Version() != 0)
      result.ChangedFiles.push_back(m->FileName);
  }
}

// A command's edits in every buffer are one undo step (TWorkspace's edit
// group), however the handler ends.
class TEditGroupScope {
 public:
  explicit TEditGroupScope(TWorkspace& ws) : ws_(ws) { ws_.BeginEditGroup(); }
  ~TEditGroupScope() { ws_.EndEditGroup(); }
  TEditGroupScope(const TEditGroupScope&) = delete;
  TEditGroupScope& operator=(const TEditGroupScope&) = delete;

 private:
  TWorkspace& ws_;
};

// A plain item (a submenu's opens its submenu) whose package said a click runs nothing.
bool RunsNothing(const TMenuNode& node) { return node.NoHandler && node.Children.empty(); }

TMenuNodeInfo Describe(const TMenuNode& node) {
  TMenuNodeInfo info;
  info.Name = node.Name;
  info.Caption = node.Caption;
  info.Hint = node.Hint;
  info.Flags = node.Flags;
  info.ShortCut = node.ShortCut;
  info.GroupIndex = node.GroupIndex;
  info.FromPackage = node.FromPackage;
  info.NoHandler = RunsNothing(node);
  for (const auto& child : node.Children) info.Children.push_back(Describe(*child));
  return info;
}

}  // namespace

// Workspace access for this file: the facade keeps its state private.
std::shared_ptr<TWorkspace> IdeWorkspace(const TIdeHost::TState& state);

TMenuNodeInfo TIdeHost::MainMenu() const {
  const auto& bar = IdeWorkspace(Need())->Menu().Bar();
  return bar ? Describe(*bar) : TMenuNodeInfo{};
}

TClickResult TIdeHost::Click(const std::string& spec) {
  std::shared_ptr<TWorkspace> ws = IdeWorkspace(Need());
  const auto& bar = ws->Menu().Bar();
  TClickResult result;
  if (!bar) {
    result.Message = "There is no main menu";
    return result;
  }
  const TMenuLookup found = FindMenuItem(bar, spec);
  if (!found.Item) {
    result.Message = found.Problem;
    return result;
  }
  const std::shared_ptr<TMenuNode>& node = found.Item;
  // A user can choose neither a disabled nor a hidden item.
  for (auto [flag, state] : {std::pair{mfEnabled, "disabled"}, std::pair{mfVisible, "hidden"}}) {
    if (!node->Flags.Contains(flag)) {
      result.Message = "menu item '" + CaptionPath(*node) + "' is " + state;
      return result;
    }
  }
  result.Found = true;
  result.Caption = node->Caption;
  result.Package = node->Package;
  // The handler is copied and the item held for the click, so that the
  // handler may release the item (or its owner may go) while it runs.
  TIMenuClickEvent handler = node->OnClick;
  if (!handler) return result;
  Ref<TIMenuItemIntf> sender = Ref<TIMenuItemIntf>::Adopt(MenuItemInterface(ws, node));
  const std::vector<TBufferVersion> before = BufferVersions(*ws);
  try {
    TEditGroupScope group(*ws);
    handler(sender.get());
  } catch (const std::exception& e) {
    result.Raised = true;
    result.Message = e.what();
    Application->HandleException(nullptr);
  } catch (...) {
    result.Raised = true;
    result.Message = "Unknown exception";
    Application->HandleException(nullptr);
  }
  // The package told the host during the click whether a handler ran; the
  // handler may have released the node, which the held interface keeps.
  result.Unhandled = RunsNothing(*node);
  FindChangedFiles(*ws, before, result);
  return result;
}
