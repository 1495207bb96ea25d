// The facade's view of the main menu: listing it and clicking its items.
#include <exception>

#include "ide/IdeHost.h"
#include "ide/MenuObjects.h"
#include "ide/Workspace.h"
#include "vcl/Forms.h"


namespace {

TMenuNodeInfo Describe(const TMenuNode& node) {
  TMenuNodeInfo info;
  info.Name = node.Name;
  info.Caption = node.Caption;
  info.Hint = node.Hint;
  info.Flags = node.Flags;
  info.ShortCut = node.ShortCut;
  info.GroupIndex = node.GroupIndex;
  info.FromPackage = node.FromPackage;
  for (const auto& child : node.Children) info.Children.push_back(Describe(*child));
  return info;
}

std::string WithoutMarkers(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += caption[++i];   // "&&" is a plain "&"
      continue;
    }
    out += caption[i];
  }
  return out;
}

bool CaptionMatches(const TMenuNode& node, const std::string& caption) {
  return node.Caption == caption || WithoutMarkers(node.Caption) == WithoutMarkers(caption);
}

std::shared_ptr<TMenuNode> FindByCaption(const std::shared_ptr<TMenuNode>& node, const std::string& caption) {
  for (const auto& child : node->Children) {
    if (CaptionMatches(*child, caption)) return child;
    if (auto found = FindByCaption(child, caption)) return found;
  }
  return nullptr;
}

std::shared_ptr<TMenuNode> FindByCaptionPath(const std::shared_ptr<TMenuNode>& bar, const std::string& path) {
  std::shared_ptr<TMenuNode> node = bar;
  std::size_t start = 0;
  while (node) {
    std::size_t bar_ = path.find('|', start);
    std::string caption = path.substr(start, bar_ == std::string::npos ? std::string::npos : bar_ - start);
    std::shared_ptr<TMenuNode> next;
    for (const auto& child : node->Children)
      if (CaptionMatches(*child, caption)) {
        next = child;
        break;
      }
    node = next;
    if (bar_ == std::string::npos) break;
    start = bar_ + 1;
  }
  return node;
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
  std::shared_ptr<TMenuNode> node = ws->Menu().Find(spec);
  if (!node) node = spec.find('|') != std::string::npos ? FindByCaptionPath(bar, spec) : FindByCaption(bar, spec);
  if (!node || node == bar) {
    result.Message = "No menu item " + spec;
    return result;
  }
  if (!node->Flags.Contains(mfEnabled)) {
    result.Message = "Menu item " + spec + " is disabled";
    return result;
  }
  result.Found = true;
  // The handler is copied and the item held for the click, so that the
  // handler may release the item (or its owner may go) while it runs.
  TIMenuClickEvent handler = node->OnClick;
  if (!handler) return result;
  Ref<TIMenuItemIntf> sender = Ref<TIMenuItemIntf>::Adopt(MenuItemInterface(ws, node));
  try {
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
  return result;
}
