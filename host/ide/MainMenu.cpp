/*
 * Builds the IDE's menu tree from a fixed table and lets packages add nodes to it and lose them
 * again. Ownership runs downwards through Children, while the links up are weak, so a tree holds
 * no cycle. Nodes that packages insert are also noted weakly in `inserted_`, which is how their
 * handlers are still reached after a node has left the tree. BuildStandardMenu has to run first:
 * without a bar, Find finds nothing and there is no parent to insert under.
 */
#include "ide/MainMenu.h"

#include <algorithm>

#include "vcl/SysUtils.h"

// Siblings are compared by address, not by name, since several nodes may have an empty name. The
// position is counted anew on each call, so it stays right after inserts and removals.
int TMenuNode::Index() const {
  auto parent = Parent.lock();
  if (!parent) return -1;
  auto& siblings = parent->Children;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The link up is dropped even when the parent is already gone. The local `parent` keeps the owner
// of `siblings` alive during the erase. Children stay with the node, so a whole submenu leaves
// with it.
void TMenuNode::Detach() {
  auto parent = Parent.lock();
  Parent.reset();
  if (!parent) return;
  auto& siblings = parent->Children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  if (it != siblings.end()) {
    std::shared_ptr<TMenuNode> keep = *it;   // the erase must not destroy the node while it runs
    siblings.erase(it);
  }
}

namespace {

// A row of the fixed table below; a ShortCut of 0 means the item has none.
struct TItemRow {
  const char* Name;
  const char* Caption;
  TShortCut ShortCut;
};
struct TMenuRow {
  const char* Name;
  const char* Caption;
  std::vector<TItemRow> Items;
};

// Virtual key codes of the function keys, which run on from F1 = 0x70, so Fn is 0x6F + n. Shift
// bits are or-ed on top: Ctrl+F9 is 0x78 | 0x4000 = 0x4078.
constexpr unsigned vkF2 = 0x71, vkF7 = 0x76, vkF8 = 0x77, vkF9 = 0x78, vkF11 = 0x7A, vkF12 = 0x7B;

// The IDE's menus, in bar order.
const std::vector<TMenuRow>& StandardMenus() {
  // Built on the first call and kept until the program ends, so the reference returned stays
  // valid.
  static const std::vector<TMenuRow> menus = {
      {"FileMenu", "&File",
       {{"FileNewItem", "&New...", 0},
        {"FileOpenItem", "&Open...", 0},
        {"FileSaveItem", "&Save", ShortCut('S', scCtrl)},
        {"FileSaveAsItem", "Save &As...", 0},
        {"FileCloseItem", "&Close", 0},
        {"FileExitItem", "E&xit", 0}}},
      {"EditMenu", "&Edit",
       {{"EditUndoItem", "&Undo", ShortCut('Z', scCtrl)},
        {"EditRedoItem", "&Redo", ShortCut('Z', scShift | scCtrl)},
        {"EditCutItem", "Cu&t", ShortCut('X', scCtrl)},
        {"EditCopyItem", "&Copy", ShortCut('C', scCtrl)},
        {"EditPasteItem", "&Paste", ShortCut('V', scCtrl)},
        {"EditSelectAllItem", "Select &All", ShortCut('A', scCtrl)}}},
      {"SearchMenu", "&Search",
       {{"SearchFindItem", "&Find...", ShortCut('F', scCtrl)},
        {"SearchReplaceItem", "&Replace...", ShortCut('R', scCtrl)},
        {"SearchAgainItem", "&Search Again", 0},
        {"SearchGotoItem", "&Go to Line Number...", 0}}},
      {"ViewMenu", "&View",
       {{"ViewPrjMgrItem", "&Project Manager", 0},
        {"ViewObjInspItem", "&Object Inspector", ShortCut(vkF11)},
        {"ViewUnitsItem", "&Units...", ShortCut(vkF12, scCtrl)},
        {"ViewFormsItem", "&Forms...", ShortCut(vkF12, scShift)}}},
      {"ProjectMenu", "&Project",
       {{"ProjectAddItem", "&Add to Project...", 0},
        {"ProjectRemoveItem", "&Remove from Project...", 0},
        {"ProjectCompileItem", "&Compile", ShortCut(vkF9, scCtrl)},
        {"ProjectBuildItem", "&Build All", 0},
        {"ProjectOptionsItem", "&Options...", 0}}},
      {"RunMenu", "&Run",
       {{"RunRunItem", "&Run", ShortCut(vkF9)},
        {"RunParametersItem", "&Parameters...", 0},
        {"RunStepOverItem", "&Step Over", ShortCut(vkF8)},
        {"RunTraceIntoItem", "&Trace Into", ShortCut(vkF7)},
        {"RunResetItem", "Program R&eset", ShortCut(vkF2, scCtrl)}}},
      {"ComponentMenu", "&Component",
       {{"ComponentNewItem", "&New Component...", 0},
        {"ComponentInstallItem", "&Install Component...", 0},
        {"ComponentPackagesItem", "Install &Packages...", 0},
        {"ComponentPaletteItem", "Configure &Palette...", 0}}},
      {"DatabaseMenu", "&Database",
       {{"DatabaseExploreItem", "&Explore", 0},
        {"DatabaseSQLMonitorItem", "&SQL Monitor", 0},
        {"DatabaseFormWizardItem", "&Form Wizard...", 0}}},
      {"ToolsMenu", "&Tools",
       {{"ToolsOptionsItem", "&Environment Options...", 0},
        {"ToolsRepositoryItem", "&Repository...", 0},
        {"ToolsConfigureItem", "&Configure Tools...", 0}}},
      {"HelpMenu", "&Help",
       {{"HelpContentsItem", "&Contents", 0},
        {"HelpTopicSearchItem", "&Topic Search", ShortCut(0x70 /* F1 */)},
        {"HelpUsingHelpItem", "&How to Use Help", 0},
        {"HelpAboutItem", "&About...", 0}}},
  };
  return menus;
}

// A node is tested before its children and the first match ends the search. Names are compared
// with case. An empty name would match the first unnamed node, which is why Find turns it away.
std::shared_ptr<TMenuNode> FindIn(const std::shared_ptr<TMenuNode>& node, const std::string& name) {
  if (node->Name == name) return node;
  for (const auto& child : node->Children)
    if (auto found = FindIn(child, name)) return found;
  return nullptr;
}

// Works from the leaves up and cuts each node loose, because someone else may still hold one: such
// a node survives the clear, but with no handler, parent or children.
void ClearTree(TMenuNode& node) {
  node.OnClick = nullptr;
  for (auto& child : node.Children) {
    ClearTree(*child);
    child->Parent.reset();
  }
  node.Children.clear();
}

}  // namespace

void TMainMenu::BuildStandardMenu() {
  // The nodes are linked by hand instead of through Insert, so none of them is noted in
  // `inserted_` and no name is searched for.
  bar_ = std::make_shared<TMenuNode>();
  bar_->Name = "MainMenu1";
  for (const TMenuRow& menu : StandardMenus()) {
    auto top = std::make_shared<TMenuNode>();
    top->Name = menu.Name;
    top->Caption = menu.Caption;
    top->Parent = bar_;
    for (const TItemRow& row : menu.Items) {
      auto item = std::make_shared<TMenuNode>();
      item->Name = row.Name;
      item->Caption = row.Caption;
      item->ShortCut = row.ShortCut;
      // The weak link refers to the node and not to the variable `top`, so it still holds after
      // `top` is moved into the bar below.
      item->Parent = top;
      top->Children.push_back(std::move(item));
    }
    bar_->Children.push_back(std::move(top));
  }
}

void TMainMenu::Clear() {
  // Comes first, while `inserted_` is still filled: package nodes that already left the tree are
  // out of ClearTree's reach.
  ForgetAllPackages();
  if (bar_) ClearTree(*bar_);
  bar_.reset();
  inserted_.clear();
}

std::shared_ptr<TMenuNode> TMainMenu::Find(const std::string& name) const {
  if (!bar_ || name.empty()) return nullptr;
  return FindIn(bar_, name);
}

std::shared_ptr<TMenuNode> TMainMenu::Insert(const std::shared_ptr<TMenuNode>& parent, int index, TMenuNode item) {
  // Checked before anything changes, so a refused insert leaves the menu as it was. Only the tree
  // is searched, so the name of a detached node is free again.
  if (!item.Name.empty() && Find(item.Name))
    throw EComponentError("A component named " + item.Name + " already exists");
  auto node = std::make_shared<TMenuNode>(std::move(item));
  node->Parent = parent;
  auto& siblings = parent->Children;
  // With 3 siblings, -1 and 7 both become 3, which appends; 1 puts the node before the second
  // sibling.
  if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
  siblings.insert(siblings.begin() + index, node);
  if (node->FromPackage) {
    // Records of destroyed nodes are swept out here, so the list does not grow as package items
    // come and go.
    std::erase_if(inserted_, [](const auto& w) { return w.expired(); });
    inserted_.push_back(node);
  }
  return node;
}

// `node` holds a reference for the whole step, so Detach cannot destroy it halfway. The handler is
// dropped as well as the link, because an interface object may keep the node alive. Anything below
// a detached node leaves the menu with it, whoever inserted it.
void TMainMenu::ForgetPackage(const std::string& package) {
  for (auto& weak : inserted_) {
    if (auto node = weak.lock(); node && node->Package == package) {
      node->OnClick = nullptr;
      node->Detach();
    }
  }
}

// The nodes stay where they are in the tree and merely do nothing when clicked.
void TMainMenu::ForgetAllPackages() {
  for (auto& weak : inserted_)
    if (auto node = weak.lock()) node->OnClick = nullptr;
}
