#pragma once
// A recording stand-in for the IDE's tool services and main menu, for tests
// that assert exactly what the toolkit asks of the host: the order and the
// arguments of each call, the SetFlags masks, the calls that must not happen,
// and that every reference taken is given back.
//
// The menu is a tree of items under a menu bar named "MainMenu"; the tree
// holds one reference to each item. Calls are logged one line each:
//   GetMainMenu                      FindMenuItem(HelpMenu)
//   HelpMenu.GetParent               HelpMenu.GetIndex
//   MainMenu.InsertItem(4, S&tavik, StavikMenu, hint, 0, 0, 0, 6)   position,
//       caption, name, hint, shortcut, help context, group index, flag bits
//   StavikMenu.SetFlags(48, 22)      StavikMenu.SetCaption(x)
//   HelpMenu.AddRef                  HelpMenu.Release
//
// TFakeHostTest installs the fake as ToolServices and an expert registrar,
// and checks on the way out that no host object is left alive.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ToolkitTestSupport.h"
#include "ota/ToolsAPI.h"

struct TFakeHostLog {
  std::vector<std::string> Calls;
  /// Operations ("InsertItem", "SetCaption", ...) that raise Exception "host failed: <op>".
  std::set<std::string> Failing;
  /// Operations ("GetMainMenu", "FindMenuItem", "GetParent", "InsertItem") that answer none.
  std::set<std::string> AnswerNone;

  void Record(std::string call) { Calls.push_back(std::move(call)); }
  /// The calls without the AddRef and Release lines.
  std::vector<std::string> Requests() const;
  void Clear() { Calls.clear(); }
};

class TFakeMenuItem : public TIMenuItemIntf {
 public:
  TFakeMenuItem(TFakeHostLog& log, std::string name, std::string caption = {});

  // --- test side -----------------------------------------------------------
  /// Appends a child held by the tree; answers it (borrowed).
  TFakeMenuItem* Add(std::string name, std::string caption = {});
  /// The item of that name here or below, depth first (borrowed), or nullptr.
  TFakeMenuItem* Find(std::string_view name);
  TFakeMenuItem* Child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(children_.size()); }
  std::vector<std::string> ChildNames() const;
  TFakeMenuItem* Parent() const { return parent_; }
  /// Takes the child of that name out of the tree, giving back the tree's reference.
  void Remove(std::string_view name);
  /// What the user's click does: calls the handler given to InsertItem.
  void Click();

  std::string Caption, Hint;
  TIMenuFlags Flags{mfEnabled, mfVisible};
  int GroupIndex = 0;
  int Context = 0;
  TShortCut ShortCut = 0;
  TIMenuClickEvent OnClick;

  // --- TIMenuItemIntf ------------------------------------------------------
  int AddRef() override;
  int Release() override;
  bool DestroyMenuItem() override;
  int GetIndex() override;
  int GetItemCount() override { return Count(); }
  TIMenuItemIntf* GetItem(int index) override;
  std::string GetName() override { return name_; }
  TIMenuItemIntf* GetParent() override;
  std::string GetCaption() override { return Caption; }
  bool SetCaption(const std::string& caption) override;
  TIMenuFlags GetFlags() override { return Flags; }
  bool SetFlags(TIMenuFlags mask, TIMenuFlags flags) override;
  int GetGroupIndex() override { return GroupIndex; }
  bool SetGroupIndex(int groupIndex) override;
  std::string GetHint() override { return Hint; }
  bool SetHint(const std::string& hint) override;
  TShortCut GetShortCut() override { return ShortCut; }
  bool SetShortCut(TShortCut shortCut) override;
  TIMenuItemIntf* InsertItem(int index, const std::string& caption, const std::string& name, const std::string& hint,
                             int shortCut, int context, int groupIndex, TIMenuFlags flags,
                             TIMenuClickEvent onClick) override;

 protected:
  ~TFakeMenuItem() override;

 private:
  void Call(const std::string& op, const std::string& text);
  TFakeHostLog& log_;
  std::string name_;
  TFakeMenuItem* parent_ = nullptr;        // borrowed; cleared when the parent goes
  std::vector<TFakeMenuItem*> children_;   // one reference each
};

class TFakeMainMenu : public TIMainMenuIntf {
 public:
  explicit TFakeMainMenu(TFakeHostLog& log);
  TFakeMenuItem& Bar() { return *bar_; }
  int AddRef() override;
  int Release() override;
  TIMenuItemIntf* GetMenuItems() override;
  TIMenuItemIntf* FindMenuItem(const std::string& name) override;

 protected:
  ~TFakeMainMenu() override;

 private:
  TFakeHostLog& log_;
  TFakeMenuItem* bar_;
};

class TFakeToolServices : public TIToolServices {
 public:
  explicit TFakeToolServices(TFakeHostLog& log);
  TFakeMainMenu& Menu() { return *menu_; }

  std::string GetCurrentFile() override { return {}; }
  TIModuleInterface* GetModuleInterface(const std::string&) override { return nullptr; }
  TIMainMenuIntf* GetMainMenu() override;
  TIModuleInterface* ModuleCreate(TIModuleCreator*, TCreateModuleFlags) override { return nullptr; }
  TIModuleInterface* ProjectCreate(TIProjectCreator*, TCreateProjectFlags) override { return nullptr; }
  bool OpenFile(const std::string&) override { return false; }
  TIModuleInterface* OpenModule(const std::string&) override { return nullptr; }
  bool CloseFile(const std::string&) override { return false; }

 protected:
  ~TFakeToolServices() override;

 private:
  TFakeHostLog& log_;
  TFakeMainMenu* menu_;
};

/// A fake host with the menus FileMenu, EditMenu, ToolsMenu and HelpMenu
/// (HelpContentsItem, HelpTopicsItem, HelpAboutItem); WexRun10's strings,
/// a temporary settings store, and a registrar that keeps every expert until
/// TearDown releases them (before the menu goes).
class TFakeHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The fake item of that name (borrowed); fails the test when absent.
  TFakeMenuItem& Item(std::string_view name);
  /// Sum of the reference counts of every item in the tree.
  int TreeReferences();
  int TreeItems();
  /// Releases the registered experts now (which destroys their modules).
  void ReleaseExperts() { Experts.clear(); }

  TFakeHostLog Log;
  std::unique_ptr<TTempRegistry> Registry;
  TFakeToolServices* Services = nullptr;
  std::vector<Ref<TIExpert>> Experts;
  bool RefuseExperts = false;

 private:
  int referenceErrorsAtStart_ = 0;
};
