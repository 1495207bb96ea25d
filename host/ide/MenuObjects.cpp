/*
 * Gives packages their view of the main menu by wrapping its nodes in reference-counted interface
 * objects. Item objects are made in MenuItemInterface, which first looks at the node's back
 * pointer, so repeated requests for a node share one object. Each object holds its workspace and
 * node, so reads keep working on a node that has left the tree, while changes are refused once the
 * workspace no longer runs.
 */
#include "ide/MenuObjects.h"

class TIdeMenuItem : public TIMenuItemIntf {
 public:
  TIdeMenuItem(std::shared_ptr<TWorkspace> workspace, std::shared_ptr<TMenuNode> node)
      : workspace_(std::move(workspace)), node_(std::move(node)) {
    // A raw pointer, not a reference: it must be cleared in the destructor, or MenuItemInterface
    // would hand out a dead object.
    node_->Interface = this;
  }

  bool DestroyMenuItem() override {
    if (!Usable()) return false;
    // Only the tree lets go here. The caller's reference stays valid, and GetIndex then answers
    // -1.
    node_->OnClick = nullptr;
    node_->Detach();
    return true;
  }
  int GetIndex() override { return node_->Index(); }
  int GetItemCount() override { return static_cast<int>(node_->Children.size()); }
  TIMenuItemIntf* GetItem(int index) override {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return MenuItemInterface(workspace_, node_->Children[index]);
  }
  std::string GetName() override { return node_->Name; }
  TIMenuItemIntf* GetParent() override {
    auto parent = node_->Parent.lock();
    // Like GetItem, this hands the caller a reference of its own to release.
    return parent ? MenuItemInterface(workspace_, parent) : nullptr;
  }
  std::string GetCaption() override { return node_->Caption; }
  bool SetCaption(const std::string& caption) override { return Set([&] { node_->Caption = caption; }); }
  TIMenuFlags GetFlags() override { return node_->Flags; }
  bool SetFlags(TIMenuFlags mask, TIMenuFlags flags) override {
    // Flags outside `mask` keep their state. With {mfEnabled, mfVisible} set, mask {mfEnabled} and
    // empty `flags`, the result is {mfVisible}.
    return Set([&] { node_->Flags = (node_->Flags - mask) + (flags * mask); });
  }
  int GetGroupIndex() override { return node_->GroupIndex; }
  bool SetGroupIndex(int groupIndex) override { return Set([&] { node_->GroupIndex = groupIndex; }); }
  std::string GetHint() override { return node_->Hint; }
  bool SetHint(const std::string& hint) override { return Set([&] { node_->Hint = hint; }); }
  TShortCut GetShortCut() override { return node_->ShortCut; }
  bool SetShortCut(TShortCut shortCut) override { return Set([&] { node_->ShortCut = shortCut; }); }

  TIMenuItemIntf* InsertItem(int index, const std::string& caption, const std::string& name, const std::string& hint,
                             int shortCut, int context, int groupIndex, TIMenuFlags flags,
                             TIMenuClickEvent onClick) override {
    if (!workspace_->Running()) return nullptr;
    TMenuNode item;
    item.Name = name;
    item.Caption = caption;
    item.Hint = hint;
    item.ShortCut = static_cast<TShortCut>(shortCut);
    item.Context = context;
    item.GroupIndex = groupIndex;
    item.Flags = flags;
    item.OnClick = std::move(onClick);
    item.FromPackage = true;
    // TPackageLoader sets this name only around a package's Register; an item inserted at another
    // time records an empty name but still counts as FromPackage.
    item.Package = workspace_->Menu().LoadingPackage;
    // The caller gets the object's first reference and must keep it as long as the item should
    // stay in the menu.
    return MenuItemInterface(workspace_, workspace_->Menu().Insert(node_, index, std::move(item)));
  }

  TMenuNode& Node() { return *node_; }

 protected:
  // A package's item leaves the menu with its last reference.
  ~TIdeMenuItem() override {
    // Cleared before the node leaves the tree. `node_` keeps the node alive through Detach even
    // when the parent held the only other reference.
    node_->Interface = nullptr;
    if (node_->FromPackage) {
      node_->OnClick = nullptr;
      node_->Detach();
    }
  }

 private:
  bool Usable() const { return workspace_->Running(); }
  template <class F>
  bool Set(F change) {
    if (!Usable()) return false;
    change();
    return true;
  }

  std::shared_ptr<TWorkspace> workspace_;
  std::shared_ptr<TMenuNode> node_;
};

void NoteClickHandler(TIMenuItemIntf* item, bool hasHandler) {
  // The cast gives null for a null item or another implementation, and the note is then dropped.
  if (auto* own = dynamic_cast<TIdeMenuItem*>(item)) own->Node().NoHandler = !hasHandler;
}

TIMenuItemIntf* MenuItemInterface(std::shared_ptr<TWorkspace> workspace, std::shared_ptr<TMenuNode> node) {
  if (TIdeMenuItem* existing = node->Interface) {
    existing->AddRef();
    return existing;
  }
  return new TIdeMenuItem(std::move(workspace), std::move(node));
}

namespace {

class TIdeMainMenu : public TIMainMenuIntf {
 public:
  explicit TIdeMainMenu(std::shared_ptr<TWorkspace> workspace) : workspace_(std::move(workspace)) {}
  TIMenuItemIntf* GetMenuItems() override {
    auto bar = workspace_->Menu().Bar();
    return bar ? MenuItemInterface(workspace_, bar) : nullptr;
  }
  TIMenuItemIntf* FindMenuItem(const std::string& name) override {
    // Find returns no node for an unknown name, which becomes nullptr here.
    auto node = workspace_->Menu().Find(name);
    return node ? MenuItemInterface(workspace_, node) : nullptr;
  }

 private:
  std::shared_ptr<TWorkspace> workspace_;
};

}  // namespace

TIMainMenuIntf* NewMainMenuInterface(std::shared_ptr<TWorkspace> workspace) {
  return new TIdeMainMenu(std::move(workspace));
}
