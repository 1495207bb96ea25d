// The toolkit in the real IDE host: the package loads, expert modules
// register, their menu items take their places in the main menu, clicks and
// property changes go through, and shutting the host down destroys the
// modules with every host reference given back.

#include <gtest/gtest.h>

#include <filesystem>

#include "TestExperts.h"
#include "ToolkitTestSupport.h"
#include "WexTestPackage.h"
#include "host_fixture.h"
#include "toolkit/Wex.h"
#include "vcl/Graphics.h"
#include "build_paths.h"

namespace {

using Names = std::vector<std::string>;

// Drives the toolkit through the real host and checks the results in the host's own view: its menu
// tree, its expert list and its click results. Register turns a form into a registered module, and
// MenuForm supplies the form with a top item and three children that most tests use. Node takes a
// fresh copy of the menu and searches it with FindNode, so changes made before the call are
// visible. Other tests switch on host faults, delete a module early or stop the host, and then
// count the objects still alive.
const TMenuNodeInfo* FindNode(const TMenuNodeInfo& node, const std::string& name) {
  if (node.Name == name) return &node;
  for (const TMenuNodeInfo& child : node.Children)
    if (const TMenuNodeInfo* found = FindNode(child, name)) return found;
  return nullptr;
}

Names ChildNames(const TMenuNodeInfo& node) {
  Names names;
  for (const TMenuNodeInfo& child : node.Children) names.push_back(child.Name);
  return names;
}

class WexHostTest : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    RegisterWexRun10Resources();
  }
  void TearDown() override {
    THostFixture::TearDown();  // stops the host: the experts go, and their modules
    // Follows the base call here, because it is the stopping of the host that destroys the modules
    // made from these forms.
    ClearTestForms();
  }

  const TMenuNodeInfo& Node(const std::string& name) {
    // Each call overwrites the copy, so a reference returned earlier must not be used after the
    // next call. Changes to an item show up only in a copy taken after them.
    menu_ = host.MainMenu();
    const TMenuNodeInfo* node = FindNode(menu_, name);
    // Raising ends the test with the node's name in the message, and spares the callers a null
    // check.
    if (!node) throw Exception("no menu node " + name);
    return *node;
  }

  // The returned pointer is not the caller's to free: the host holds the module through its
  // adapter. An exception from CreateAndRegister passes through, which is why the fault test makes
  // that call itself.
  TTestExpert* Register(const std::string& form) {
    RegisterTestForm("TTESTEXPERT", form);
    TTestExpert* module = nullptr;
    TWexModule::CreateAndRegister(module);
    return module;
  }

  static std::string MenuForm() {
    // Items insert themselves in the order of the form, so TopItem has to stand before the items
    // that name it, and SecondItem before ThirdItem. The children grow from FirstItem to
    // SecondItem, FirstItem and then to ThirdItem, SecondItem, FirstItem.
    return FormText({"object TestExpert: TTestExpert", "  Author = 'jane@example.com'", "  Style = esAddIn",
                     "  object TopItem: TWexMenuItem", "    Caption = '&Test'", "    InsertAction = iaAfter",
                     "    InsertName = 'HelpMenu'", "  end", "  object FirstItem: TWexMenuItem",
                     "    Caption = '&First'", "    InsertAction = iaChild", "    InsertName = 'TopItem'",
                     "    OnClick = ItemClick", "  end", "  object SecondItem: TWexMenuItem",
                     "    Caption = '&Second'", "    InsertAction = iaChild", "    InsertName = 'TopItem'",
                     "    OnClick = ItemClick", "  end", "  object ThirdItem: TWexMenuItem", "    Caption = '&Third'",
                     "    InsertAction = iaBefore", "    InsertName = 'SecondItem'", "  end", "end"});
  }

 private:
  // Keeps alive the tree that the references returned by Node point into.
  TMenuNodeInfo menu_;
};

TEST_F(WexHostTest, ThePackageLoadsAsARunOnlyPackage) {
  const std::string path = (std::filesystem::path(TestBuildDir()) / "lib" / "libWexRun10.so").string();
  TPackageSummary summary = host.LoadPackage(path);
  EXPECT_EQ(summary.Name, "WexRun10");
  EXPECT_EQ(summary.Description, "Wex run-time package");
  EXPECT_EQ(summary.Kind, TPackageKind::RunOnly);
  EXPECT_EQ(summary.Requires, Names{"vcl30"});
  EXPECT_EQ(WexResString(SNoMenuParent), "No menu parent for %s");
  // Loading the package registers no expert by itself; that takes a CreateAndRegister call.
  EXPECT_TRUE(host.Experts().empty());
}

TEST_F(WexHostTest, RegisteredModuleBuildsItsMenuAndAnswersTheHost) {
  // A starting value to compare with after the host has stopped, so that errors counted earlier do
  // not matter.
  const int iconErrors = IconHandleErrors();
  TTestExpert* module = Register(MenuForm());
  ASSERT_NE(module, nullptr);

  const Names top = ChildNames(host.MainMenu());
  // Guards the index below: with fewer than two entries the unsigned subtraction would wrap
  // around.
  ASSERT_GE(top.size(), 2u);
  EXPECT_EQ(top.back(), "TopItem");
  EXPECT_EQ(top[top.size() - 2], "HelpMenu");
  // Children go first, so they show in the reverse of the form's order;
  // ThirdItem goes before SecondItem.
  EXPECT_EQ(ChildNames(Node("TopItem")), (Names{"ThirdItem", "SecondItem", "FirstItem"}));
  EXPECT_EQ(Node("FirstItem").Caption, "&First");
  EXPECT_TRUE(Node("FirstItem").FromPackage);

  const std::vector<TExpertInfo> experts = host.Experts();
  ASSERT_EQ(experts.size(), 1u);
  EXPECT_EQ(experts[0].Name, "TestExpert");
  EXPECT_EQ(experts[0].Author, "jane@example.com");
  // Built from the author, a dot and the module's name, as the form stores no IDString. The menu
  // text likewise falls back to the name.
  EXPECT_EQ(experts[0].IDString, "jane@example.com.TestExpert");
  EXPECT_EQ(experts[0].MenuText, "TestExpert");
  EXPECT_EQ(experts[0].Style, esAddIn);

  host.Stop();  // the host frees the glyph it received; the module goes with its adapter
  EXPECT_EQ(IconHandleErrors(), iconErrors);
  // Without a class name the count covers host objects of all kinds, not just experts or menu
  // items.
  EXPECT_EQ(LiveHostObjects(), 0) << DescribeLiveHostObjects();
}

TEST_F(WexHostTest, ClicksAndPropertyChangesGoThrough) {
  TTestExpert* module = Register(MenuForm());
  ASSERT_NE(module, nullptr);

  TClickResult click = host.Click("SecondItem");
  EXPECT_TRUE(click.Found);
  EXPECT_FALSE(click.Raised);
  EXPECT_EQ(module->Clicks, std::vector<TObject*>{module->SecondItem});

  // Replaces the stored ItemClick handler. Its exception must come back as a click result with
  // Raised and the message set, not travel on into the test.
  module->FirstItem->OnClick = TNotifyEvent::FromFunction(nullptr, [](TObject*) { throw Exception("Must be over method line"); });
  click = host.Click("FirstItem");
  EXPECT_TRUE(click.Raised);
  EXPECT_EQ(click.Message, "Must be over method line");

  module->FirstItem->SetCaption("&Renamed");
  module->FirstItem->SetChecked(true);
  module->FirstItem->SetEnabled(false);
  module->FirstItem->SetHint("A hint");
  module->FirstItem->SetShortCut(16467);
  module->FirstItem->SetGroupIndex(2);
  // Fetched after all six writes, since the node is a copy and would not show later ones.
  const TMenuNodeInfo& first = Node("FirstItem");
  EXPECT_EQ(first.Caption, "&Renamed");
  // A new item starts as enabled and visible; checking adds one flag, disabling removes another,
  // and visible stays.
  EXPECT_EQ(first.Flags, (TIMenuFlags{mfVisible, mfChecked}));
  EXPECT_EQ(first.Hint, "A hint");
  EXPECT_EQ(first.ShortCut, 16467);
  EXPECT_EQ(first.GroupIndex, 2);
}

TEST_F(WexHostTest, AModuleDestroyedByCodeTakesItsItemsWithIt) {
  TTestExpert* module = Register(MenuForm());
  ASSERT_NE(module, nullptr);
  delete module;  // the host still holds the adapter, which now answers nothing
  EXPECT_EQ(FindNode(host.MainMenu(), "FirstItem"), nullptr);
  EXPECT_FALSE(host.Click("FirstItem").Found);
  // Deleting the module does not unregister its adapter. The host is therefore stopped later with
  // an adapter whose module is already gone.
  ASSERT_EQ(host.Experts().size(), 1u);
}

TEST_F(WexHostTest, HostFaultsEndTheConstructionWithNothingRegistered) {
  struct Row {
    const char* name;
    std::function<void(THostFaults&)> fault;
    const char* message;
  };
  const Row rows[] = {
      {"no main menu", [](THostFaults& f) { f.NoMainMenu = true; }, "Cannot get main menu"},
      {"item not found", [](THostFaults& f) { f.FindMenuItemFails = true; }, "Cannot find menu item: HelpMenu"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the fault of the row before. With NoMainMenu still set, the second row would fail on
    // the main menu and not reach the item search.
    Faults() = THostFaults{};
    row.fault(Faults());
    RegisterTestForm("TTESTEXPERT", MenuForm());
    TTestExpert* module = nullptr;
    try {
      TWexModule::CreateAndRegister(module);
      ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), row.message);
    }
    EXPECT_EQ(module, nullptr);
    EXPECT_TRUE(host.Experts().empty());
    EXPECT_EQ(LiveHostObjects("TIExpert"), 0);
    // Menu references taken on the way to the failure have to be given back too.
    EXPECT_EQ(LiveHostObjects("TIMenuItemIntf"), 0);
  }
  // The faults are shared state, so the last row's fault is removed before the host is stopped.
  Faults() = THostFaults{};
}

TEST_F(WexHostTest, AnItemTheHostDidNotInsertLeavesTheComponentWithoutOne) {
  // Unlike an item that cannot be found, a refused insertion does not end the construction: the
  // module is registered and just this component has no host item.
  Faults().InsertItemFails = true;
  TTestExpert* module = Register(FormText({"object TestExpert: TTestExpert", "  object TopItem: TWexMenuItem",
                                           "    InsertAction = iaAfter", "    InsertName = 'HelpMenu'", "  end",
                                           "end"}));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->TopItem->MenuItem(), nullptr);
  module->TopItem->SetCaption("Still fine");  // nothing to tell
  EXPECT_EQ(module->TopItem->Caption(), "Still fine");
}

}  // namespace
