// TWexMenuItem: insertion from a stored form, the flag views and the
// writers that tell the live IDE item, clicks, and the designer.

#include <gtest/gtest.h>

#include "FakeMenuHost.h"
#include "TestExperts.h"
#include "ToolkitTestSupport.h"
#include "toolkit/Wex.h"
#include "vcl/Streaming.h"

namespace {

using Calls = std::vector<std::string>;

// Follows a menu item from its stored form into the fake host's menu and back out. Load and
// LoadOneItem create a registered module whose items insert themselves, and the tests compare the
// calls recorded in Log with the state of both the component and the host's item. Log also holds
// the calls made while loading, so tests of single writes clear it first. The fake tree holds its
// own reference to each item, which is why items can still be inspected after ReleaseExperts has
// destroyed their components.
class WexMenuItemTest : public TFakeHostTest {
 protected:
  void TearDown() override {
    ReleaseExperts();
    ClearTestForms();
    TFakeHostTest::TearDown();
  }

  /// Creates and registers a TTestExpert from `form`; the host holds it.
  TTestExpert* Load(const std::string& form) {
    RegisterTestForm("TTESTEXPERT", form);
    TTestExpert* module = nullptr;
    TWexModule::CreateAndRegister(module);
    return module;
  }

  /// A module with one item, FirstItem, inserted as HelpMenu's first child.
  TTestExpert* LoadOneItem() {
    return Load(FormText({"object TestExpert: TTestExpert", "  object FirstItem: TWexMenuItem",
                          "    Caption = 'Cap'", "    InsertAction = iaChild", "    InsertName = 'HelpMenu'",
                          "    OnClick = ItemClick", "  end", "end"}));
  }
};

TEST_F(WexMenuItemTest, ANewItemIsEnabledAndVisibleAndStaysOutOfTheMenu) {
  // A plain owner that neither loads a form nor is designed: the item is made by code alone and
  // has no reason to insert itself.
  TComponent owner(nullptr);
  auto* item = New<TWexMenuItem>(&owner);
  // The enabled flag (2) plus the visible flag (4).
  EXPECT_EQ(item->Flags().Bits(), 6);
  EXPECT_TRUE(item->GetEnabled());
  EXPECT_TRUE(item->GetVisible());
  EXPECT_FALSE(item->GetChecked());
  EXPECT_FALSE(item->GetRadioItem());
  EXPECT_EQ(item->GetBreak(), mbNone);
  // This default also decides where a stored item without an InsertAction goes.
  EXPECT_EQ(item->InsertAction(), iaBefore);
  EXPECT_EQ(item->Caption(), "");
  EXPECT_EQ(item->GroupIndex(), 0);
  EXPECT_EQ(item->ShortCut(), 0);
  // With no host item behind the component, the writers change the stored values and call nobody.
  item->SetCaption("x");
  item->SetChecked(true);
  item->SetBreak(mbBreak);
  EXPECT_EQ(item->MenuItem(), nullptr);
  EXPECT_TRUE(Log.Calls.empty());
}

TEST_F(WexMenuItemTest, StoredItemsInsertThemselvesAndChildrenShowInReverseLoadOrder) {
  TTestExpert* module = Load(FormText({
      "object TestExpert: TTestExpert",
      "  object TopItem: TWexMenuItem",
      "    Caption = 'S&tavik'",
      "    InsertAction = iaAfter",
      "    InsertName = 'HelpMenu'",
      "  end",
      "  object FirstItem: TWexMenuItem",
      "    Caption = 'First'",
      "    InsertAction = iaChild",
      "    InsertName = 'TopItem'",
      "  end",
      "  object SecondItem: TWexMenuItem",
      "    Caption = 'Second'",
      "    InsertAction = iaChild",
      "    InsertName = 'TopItem'",
      "  end",
      "  object ThirdItem: TWexMenuItem",
      "    Caption = 'Third'",
      "    InsertAction = iaChild",
      "    InsertName = 'TopItem'",
      "  end",
      "end",
  }));
  ASSERT_NE(module, nullptr);
  // TopItem follows HelpMenu, which was the last entry of the main menu.
  EXPECT_EQ(Item("MainMenu").ChildNames(), (Calls{"FileMenu", "EditMenu", "ToolsMenu", "HelpMenu", "TopItem"}));
  // Each iaChild insertion goes to position 0 and pushes the earlier ones down: FirstItem, then
  // SecondItem before it, then ThirdItem before both.
  EXPECT_EQ(Item("TopItem").ChildNames(), (Calls{"ThirdItem", "SecondItem", "FirstItem"}));
  EXPECT_EQ(Item("TopItem").Caption, "S&tavik");
  // Compares addresses: the component holds the very object that is in the tree, not a copy.
  EXPECT_EQ(module->TopItem->MenuItem(), &Item("TopItem"));
  EXPECT_EQ(module->ThirdItem->MenuItem(), &Item("ThirdItem"));
  EXPECT_EQ(Item("ThirdItem").RefCount(), 2);  // the tree's and the component's

  ReleaseExperts();  // destroys the module and its items: references back, items stay
  // One reference per item is left, the tree's own, so the components have returned theirs.
  EXPECT_EQ(TreeReferences(), TreeItems());
  EXPECT_EQ(Item("TopItem").Count(), 3);
  for (const std::string& call : Log.Calls) EXPECT_EQ(call.find("DestroyMenuItem"), std::string::npos) << call;
}

TEST_F(WexMenuItemTest, InsertItemReceivesEveryStoredValueInOrder) {
  struct Row {
    const char* name;
    std::string form;
    const char* insertCall;
  };
  // The recorded call starts with the position, caption, name and hint and ends with the group
  // index and the flags. In the second row the flags add up to 108: visible 4, checked 8, bar
  // break 32 and radio item 64, without the 2 for enabled.
  const Row rows[] = {
      {"no property set: before the item with the empty name",
       FormText({"object TestExpert: TTestExpert", "  object PlainItem: TWexMenuItem", "  end", "end"}),
       "HelpMenu.InsertItem(3, , PlainItem, , 0, 0, 0, 6)"},
      {"every property set",
       FormText({"object TestExpert: TTestExpert", "  object FirstItem: TWexMenuItem", "    Break = mbBarBreak",
                 "    Caption = 'C&ap'", "    Checked = True", "    Enabled = False", "    GroupIndex = 3",
                 "    Hint = 'The hint'", "    InsertAction = iaChild", "    InsertName = 'HelpMenu'",
                 "    RadioItem = True", "    ShortCut = 16467", "  end", "end"}),
       "HelpMenu.InsertItem(0, C&ap, FirstItem, The hint, 16467, 0, 3, 108)"},
  };
  // An unset InsertName is searched for as an empty name, and iaBefore then takes the position of
  // the item found, hence the 3 in the first row. The second row inserts at 0, so the PlainItem
  // still in the menu does not disturb it.
  Item("HelpMenu").Add("");  // the IDE item with the empty name, at HelpMenu's position 3
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Log.Clear();
    Load(row.form);
    // Loading makes other host calls as well; just the insertions are kept, and there must be
    // exactly one.
    Calls inserts;
    for (const std::string& c : Log.Calls)
      if (c.find(".InsertItem(") != std::string::npos) inserts.push_back(c);
    EXPECT_EQ(inserts, Calls{row.insertCall});
    ReleaseExperts();
  }
}

TEST_F(WexMenuItemTest, FlagWritersTellTheHostOnEveryWrite) {
  TTestExpert* module = LoadOneItem();
  TWexMenuItem& item = *module->FirstItem;
  TFakeMenuItem& host = Item("FirstItem");
  struct Step {
    const char* name;
    std::function<void(TWexMenuItem&)> write;
    const char* call;  // mask, whole flag set
    TMenuBreak breakView;
    bool checked, enabled, radio, visible;
  };
  // The steps build on each other and must keep their order. From 6 the set goes to 14 (checked,
  // +8), 12 (enabled off, -2), 76 (radio, +64), 72 (visible off, -4), 88 (break, +16), 104 (bar
  // break 32 in place of 16), back to 72 and at last to 64. Both break styles share the mask 48,
  // so one call can replace one by the other.
  const Step steps[] = {
      {"Checked on", [](TWexMenuItem& i) { i.SetChecked(true); }, "SetFlags(8, 14)", mbNone, true, true, false, true},
      {"Checked on again", [](TWexMenuItem& i) { i.SetChecked(true); }, "SetFlags(8, 14)", mbNone, true, true, false,
       true},
      {"Enabled off", [](TWexMenuItem& i) { i.SetEnabled(false); }, "SetFlags(2, 12)", mbNone, true, false, false,
       true},
      {"RadioItem on", [](TWexMenuItem& i) { i.SetRadioItem(true); }, "SetFlags(64, 76)", mbNone, true, false, true,
       true},
      {"Visible off", [](TWexMenuItem& i) { i.SetVisible(false); }, "SetFlags(4, 72)", mbNone, true, false, true,
       false},
      {"Break", [](TWexMenuItem& i) { i.SetBreak(mbBreak); }, "SetFlags(48, 88)", mbBreak, true, false, true, false},
      {"BarBreak replaces Break", [](TWexMenuItem& i) { i.SetBreak(mbBarBreak); }, "SetFlags(48, 104)", mbBarBreak,
       true, false, true, false},
      {"no break clears both", [](TWexMenuItem& i) { i.SetBreak(mbNone); }, "SetFlags(48, 72)", mbNone, true, false,
       true, false},
      {"no break again", [](TWexMenuItem& i) { i.SetBreak(mbNone); }, "SetFlags(48, 72)", mbNone, true, false, true,
       false},
      {"Checked off", [](TWexMenuItem& i) { i.SetChecked(false); }, "SetFlags(8, 64)", mbNone, false, false, true,
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Log.Clear();
    step.write(item);
    // Exactly one call per write, also for the two steps that change nothing.
    EXPECT_EQ(Log.Calls, Calls{std::string("FirstItem.") + step.call});
    EXPECT_EQ(item.GetBreak(), step.breakView);
    EXPECT_EQ(item.GetChecked(), step.checked);
    EXPECT_EQ(item.GetEnabled(), step.enabled);
    EXPECT_EQ(item.GetRadioItem(), step.radio);
    EXPECT_EQ(item.GetVisible(), step.visible);
    // The host's item and the component must agree after each step, not just at the end.
    EXPECT_EQ(host.Flags, item.Flags());
  }
}

TEST_F(WexMenuItemTest, ValueWritersTellTheHostOnlyOfAChange) {
  TTestExpert* module = LoadOneItem();
  TWexMenuItem& item = *module->FirstItem;
  struct Step {
    const char* name;
    std::function<void(TWexMenuItem&)> write;
    Calls calls;
  };
  // These steps build on each other too: writing the shortcut again is silent only because the
  // step before has stored 16467. The first step repeats the caption from the form, while the
  // other unchanged values are the defaults of a new item.
  const Step steps[] = {
      {"same caption", [](TWexMenuItem& i) { i.SetCaption("Cap"); }, {}},
      {"new caption", [](TWexMenuItem& i) { i.SetCaption("&Other"); }, {"FirstItem.SetCaption(&Other)"}},
      {"same hint", [](TWexMenuItem& i) { i.SetHint(""); }, {}},
      {"new hint", [](TWexMenuItem& i) { i.SetHint("Help"); }, {"FirstItem.SetHint(Help)"}},
      {"same group index", [](TWexMenuItem& i) { i.SetGroupIndex(0); }, {}},
      {"new group index", [](TWexMenuItem& i) { i.SetGroupIndex(-2); }, {"FirstItem.SetGroupIndex(-2)"}},
      {"same shortcut", [](TWexMenuItem& i) { i.SetShortCut(0); }, {}},
      {"new shortcut", [](TWexMenuItem& i) { i.SetShortCut(16467); }, {"FirstItem.SetShortCut(16467)"}},
      {"new shortcut again", [](TWexMenuItem& i) { i.SetShortCut(16467); }, {}},
      {"insert settings are never told", [](TWexMenuItem& i) {
         i.SetInsertAction(iaAfter);
         i.SetInsertName("FileMenu");
       }, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Log.Clear();
    step.write(item);
    // An empty list is a check as well: the write must not have reached the host at all.
    EXPECT_EQ(Log.Calls, step.calls);
  }
  EXPECT_EQ(item.Caption(), "&Other");
  EXPECT_EQ(Item("FirstItem").Caption, "&Other");
  EXPECT_EQ(Item("FirstItem").GroupIndex, -2);
  // The insert settings count at insertion time. Changing them to iaAfter and FileMenu leaves the
  // item where it was.
  EXPECT_EQ(Item("HelpMenu").Child(0)->GetName(), "FirstItem");  // not moved
}

TEST_F(WexMenuItemTest, HostRefusingAWriterRaisesAndKeepsTheRightValue) {
  TTestExpert* module = LoadOneItem();
  TWexMenuItem& item = *module->FirstItem;
  // Names the host calls that fail from here on; the item was loaded before, so its insertion is
  // not affected.
  Log.Failing = {"SetCaption", "SetHint", "SetGroupIndex", "SetShortCut", "SetFlags"};
  EXPECT_THROW(item.SetCaption("New"), Exception);
  EXPECT_THROW(item.SetHint("New"), Exception);
  EXPECT_THROW(item.SetGroupIndex(4), Exception);
  EXPECT_THROW(item.SetShortCut(1), Exception);
  // Since the old value is kept, writing the same new value again still counts as a change and
  // would be told to the host.
  EXPECT_EQ(item.Caption(), "Cap");  // value writers keep the stored value
  EXPECT_EQ(item.Hint(), "");
  EXPECT_EQ(item.GroupIndex(), 0);
  EXPECT_EQ(item.ShortCut(), 0);
  EXPECT_THROW(item.SetChecked(true), Exception);
  // The component now reads as checked although the host refused the call, so after such an
  // exception the two can differ.
  EXPECT_TRUE(item.GetChecked());  // a flag writer has already changed the flag set
  // Lets the host accept calls again before the fixture takes the module down.
  Log.Failing.clear();
}

TEST_F(WexMenuItemTest, AClickReachesOnClickWithTheComponentAsSender) {
  TTestExpert* module = Load(FormText({"object TestExpert: TTestExpert", "  object FirstItem: TWexMenuItem",
                                       "    InsertAction = iaChild", "    InsertName = 'HelpMenu'",
                                       "    OnClick = ItemClick", "  end", "  object SecondItem: TWexMenuItem",
                                       "    InsertAction = iaChild", "    InsertName = 'HelpMenu'", "  end", "end"}));
  Item("FirstItem").Click();
  // The sender is the menu item component, neither the module nor the host's item.
  EXPECT_EQ(module->Clicks, std::vector<TObject*>{module->FirstItem});
  Item("SecondItem").Click();  // no OnClick: nothing
  EXPECT_EQ(module->Clicks.size(), 1u);
}

TEST_F(WexMenuItemTest, AClickAfterTheComponentIsGoneReachesNothing) {
  LoadOneItem();
  // Fetched before the release and still valid after it, because the tree's reference keeps the
  // item alive.
  TFakeMenuItem& host = Item("FirstItem");  // the tree keeps the item
  ReleaseExperts();
  host.Click();  // must not touch the destroyed component
  // The component's reference is gone and the tree's remains. The component must also have cut its
  // click connection, or the click above would run into a destroyed object.
  EXPECT_EQ(host.RefCount(), 1);
}

TEST_F(WexMenuItemTest, ADesignedItemNeverCallsTheHost) {
  TComponent designer(nullptr);
  // Has to come before the module is created. The module then loads no form of its own, and the
  // text below is read straight into it.
  designer.SetDesigning(true);
  auto* module = New<TTestExpert>(&designer);  // the designer reads the form itself
  ReadComponentFromText(module,
                        FormText({"object TestExpert: TTestExpert", "  object FirstItem: TWexMenuItem",
                                  "    Caption = 'Cap'", "    InsertAction = iaChild", "    InsertName = 'HelpMenu'",
                                  "  end", "end"}),
                        "TestExpert");
  // Reading the form has set the module's FirstItem field to the item of that name.
  ASSERT_NE(module->FirstItem, nullptr);
  TWexMenuItem& item = *module->FirstItem;
  // The state has passed from the designer through the module to the item, and it is what keeps
  // the writers below away from the host.
  EXPECT_TRUE(item.ComponentState().Contains(csDesigning));
  item.SetCaption("Other");
  item.SetChecked(true);
  item.SetBreak(mbBarBreak);
  item.SetShortCut(5);
  EXPECT_EQ(item.MenuItem(), nullptr);
  EXPECT_EQ(item.Caption(), "Other");
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Log.Calls.empty()) << Log.Calls.front();
}

}  // namespace
