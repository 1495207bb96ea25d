#pragma once
// The IDE's main menu as a tree of nodes: a menu bar ("MainMenu1") whose
// children are the top menus (FileMenu ... HelpMenu) with their items.
//
// A parent owns its children. An item that a package inserted through the
// interfaces is also kept alive by the one interface object that stands for
// it, and leaves the tree when that object's last reference is released.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ota/MenuIntf.h"

class TIdeMenuItem;

struct TMenuNode {
  std::string Name, Caption, Hint;
  TIMenuFlags Flags{mfEnabled, mfVisible};
  TShortCut ShortCut = 0;
  int Context = 0;
  int GroupIndex = 0;
  TIMenuClickEvent OnClick;
  bool FromPackage = false;
  std::string Package;          // the package being loaded when a package inserted it
  std::weak_ptr<TMenuNode> Parent;
  std::vector<std::shared_ptr<TMenuNode>> Children;
  TIdeMenuItem* Interface = nullptr;   // the interface object while one is referenced
  bool NoHandler = false;       // its package said a click has no handler to run

  /// Position among the parent's children; -1 without parent.
  int Index() const;
  /// Takes the node (with its submenu) out of its parent's children.
  void Detach();
};

/// Shortcut codes: a key code with shift bits.
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
constexpr TShortCut ShortCut(unsigned key, TShortCut shift = 0) { return static_cast<TShortCut>(key | shift); }

class TMainMenu {
 public:
  /// The menu bar with the IDE's top menus and their items.
  void BuildStandardMenu();
  /// Empties the menu: every handler dropped, every node detached.
  void Clear();

  const std::shared_ptr<TMenuNode>& Bar() const { return bar_; }
  /// The node of that name, depth first from the bar (the bar included); none when absent.
  std::shared_ptr<TMenuNode> Find(const std::string& name) const;
  /// Inserts a child at `index` (clamped; negative appends). Raises
  /// EComponentError when a node of that (non-empty) name is already in the menu.
  std::shared_ptr<TMenuNode> Insert(const std::shared_ptr<TMenuNode>& parent, int index, TMenuNode item);

  /// Drops the handlers of the nodes that a package inserted while it was
  /// loading and takes them out of the menu (before its code goes away).
  void ForgetPackage(const std::string& package);
  /// Drops the handlers of every node that any package inserted.
  void ForgetAllPackages();

  /// The package whose loading is under way, recorded on what it inserts.
  std::string LoadingPackage;

 private:
  std::shared_ptr<TMenuNode> bar_;
  std::vector<std::weak_ptr<TMenuNode>> inserted_;   // package items, also when out of the tree
};
