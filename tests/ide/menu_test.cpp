// The main menu through its interfaces: the standard menus, finding items,
// inserting before, after and under an item, removal with the last
// reference, setters, clicks and their exceptions.
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "vcl/Forms.h"

namespace {

// Drives the main menu through its interfaces, then checks the outcome by looking items up again
// or by clicking them through the host. Find asks for an item by name, InsertAt turns a place
// relative to a named item into a parent and an index, and ChildNames shows the resulting order.
// References decide how long an inserted item stays in the menu, so the tests hold on to what
// InsertAt returns. Some tests put the fault decorator in between, either to make calls fail or to
// check that it changes nothing.
enum class TWhere { Before, After, Child };

class TMenuTest : public THostFixture {
 protected:
  Ref<TIMainMenuIntf> Menu() { return Ref<TIMainMenuIntf>::Adopt(ToolServices->GetMainMenu()); }
  // Adopt takes over the reference that the call hands out. Counting it once more would keep an
  // inserted item in the menu after a test has let go of it.
  Ref<TIMenuItemIntf> Find(const std::string& name) { return Ref<TIMenuItemIntf>::Adopt(Menu()->FindMenuItem(name)); }

  // Inserts as an expert's menu item does: under the target at 0, or beside it.
  Ref<TIMenuItemIntf> InsertAt(TWhere where, const std::string& target, const std::string& name,
                               TIMenuClickEvent onClick = {}) {
    Ref<TIMenuItemIntf> item = Find(target);
    if (!item) return {};
    // As a child's parent the target needs a second reference, since `item` keeps its own.
    // GetParent hands out a fresh one, which is adopted.
    Ref<TIMenuItemIntf> parent = where == TWhere::Child ? Ref<TIMenuItemIntf>::Retain(item.get())
                                                        : Ref<TIMenuItemIntf>::Adopt(item->GetParent());
    // Before takes the target's own index and After the next: with HelpMenu at 9 they give 9 and
    // 10. A child goes in at 0, ahead of those already there.
    int index = where == TWhere::Child ? 0 : item->GetIndex() + (where == TWhere::After ? 1 : 0);
    return Ref<TIMenuItemIntf>::Adopt(parent->InsertItem(index, "&" + name, name, "hint", 0, 0, 0,
                                                         TIMenuFlags{mfEnabled, mfVisible}, std::move(onClick)));
  }

  // The name must exist, as the item is used unchecked. Each child is held only while its name is
  // read, so the listing leaves no references behind.
  std::vector<std::string> ChildNames(const std::string& name) {
    std::vector<std::string> names;
    Ref<TIMenuItemIntf> item = Find(name);
    for (int i = 0; i < item->GetItemCount(); ++i) names.push_back(Ref<TIMenuItemIntf>::Adopt(item->GetItem(i))->GetName());
    return names;
  }
};

TEST_F(TMenuTest, TheMenuBarHoldsTheIdesTopMenusAndFindingWorksAtAnyDepth) {
  Ref<TIMenuItemIntf> bar = Ref<TIMenuItemIntf>::Adopt(Menu()->GetMenuItems());
  ASSERT_TRUE(bar);
  // The bar can itself be found by its name, which is how its children are listed here.
  EXPECT_EQ(ChildNames(bar->GetName()),
            (std::vector<std::string>{"FileMenu", "EditMenu", "SearchMenu", "ViewMenu", "ProjectMenu", "RunMenu",
                                      "ComponentMenu", "DatabaseMenu", "ToolsMenu", "HelpMenu"}));
  Ref<TIMenuItemIntf> help = Find("HelpMenu");
  EXPECT_EQ(help->GetCaption(), "&Help");
  // Indexes count from 0, so the last of the ten menus is at 9.
  EXPECT_EQ(help->GetIndex(), 9);
  EXPECT_EQ(Ref<TIMenuItemIntf>::Adopt(help->GetParent()).get(), bar.get());   // one object per item
  EXPECT_FALSE(Ref<TIMenuItemIntf>::Adopt(bar->GetParent()));
  EXPECT_GE(help->GetItemCount(), 3);

  Ref<TIMenuItemIntf> save = Find("FileSaveItem");
  ASSERT_TRUE(save);
  EXPECT_EQ(Ref<TIMenuItemIntf>::Adopt(save->GetParent())->GetName(), "FileMenu");
  EXPECT_FALSE(Find("NoSuchItem"));
  EXPECT_FALSE(Find("helpmenu"));   // names are exact
  // Goes through the host's own description of the menu: each top menu needs a marker in its
  // caption and at least one item under it.
  for (const TMenuNodeInfo& top : host.MainMenu().Children) {
    SCOPED_TRACE(top.Name);
    EXPECT_NE(top.Caption.find('&'), std::string::npos);
    EXPECT_FALSE(top.Children.empty());
  }
}

TEST_F(TMenuTest, ItemsGoBeforeAfterOrUnderTheirTarget) {
  // AfterHelp goes in at 10, behind HelpMenu at 9. BeforeHelp then takes 9 and moves both of them
  // on by one.
  Ref<TIMenuItemIntf> after = InsertAt(TWhere::After, "HelpMenu", "AfterHelp");
  Ref<TIMenuItemIntf> before = InsertAt(TWhere::Before, "HelpMenu", "BeforeHelp");
  // Both children go in at index 0, so the second pushes the first down and the list shows them in
  // reverse order of insertion.
  Ref<TIMenuItemIntf> first = InsertAt(TWhere::Child, "AfterHelp", "FirstChild");
  Ref<TIMenuItemIntf> second = InsertAt(TWhere::Child, "AfterHelp", "SecondChild");
  Ref<TIMenuItemIntf> deep = InsertAt(TWhere::After, "FileSaveItem", "SaveAll");
  ASSERT_TRUE(after && before && first && second && deep);

  std::vector<std::string> top = ChildNames("MainMenu1");
  EXPECT_EQ(std::vector<std::string>(top.end() - 3, top.end()),
            (std::vector<std::string>{"BeforeHelp", "HelpMenu", "AfterHelp"}));
  EXPECT_EQ(ChildNames("AfterHelp"), (std::vector<std::string>{"SecondChild", "FirstChild"}));
  EXPECT_EQ(Find("SaveAll")->GetIndex(), Find("FileSaveItem")->GetIndex() + 1);
  EXPECT_EQ(after->GetCaption(), "&AfterHelp");
  EXPECT_EQ(after->GetHint(), "hint");
  EXPECT_EQ(Ref<TIMenuItemIntf>::Adopt(first->GetParent()).get(), after.get());
}

TEST_F(TMenuTest, AnInsertedItemLeavesTheMenuWithItsLastReference) {
  Ref<TIMenuItemIntf> item = InsertAt(TWhere::After, "HelpMenu", "Mine");
  Ref<TIMenuItemIntf> child = InsertAt(TWhere::Child, "Mine", "MineChild");
  Ref<TIMenuItemIntf> again = Find("Mine");   // one more reference to the same item
  EXPECT_EQ(again.get(), item.get());
  item.Reset();
  // The reference that Find returns here ends with the statement, so `again` is left holding the
  // last one.
  EXPECT_TRUE(Find("Mine"));
  again.Reset();
  EXPECT_FALSE(Find("Mine"));
  EXPECT_FALSE(Find("MineChild"));   // out of the menu with its parent
  EXPECT_EQ(child->GetIndex(), -1);   // still usable, but its parent is gone: nobody can click it
  EXPECT_EQ(host.Click("MineChild").Found, false);
  child.Reset();

  Ref<TIMenuItemIntf> help = Find("HelpMenu");
  help.Reset();
  EXPECT_TRUE(Find("HelpMenu"));   // the IDE's own items stay

  Ref<TIMenuItemIntf> gone = InsertAt(TWhere::After, "HelpMenu", "Gone");
  // An explicit destroy takes the item out at once, although `gone` still holds a reference.
  EXPECT_TRUE(gone->DestroyMenuItem());
  EXPECT_FALSE(Find("Gone"));
}

TEST_F(TMenuTest, SettersChangeTheItemAndSetFlagsTouchesOnlyTheMask) {
  THostFaults& faults = Faults();   // the item is taken through the decorator
  Ref<TIMenuItemIntf> item = InsertAt(TWhere::Child, "ToolsMenu", "Tool");
  EXPECT_TRUE(item->SetCaption("T&ool"));
  EXPECT_TRUE(item->SetHint("does things"));
  EXPECT_TRUE(item->SetShortCut(0x4054));
  EXPECT_TRUE(item->SetGroupIndex(3));
  // The first set is the mask, the second the wanted values. mfChecked is in both and goes on;
  // mfEnabled is only in the mask and goes off; mfVisible is outside the mask and stays as it was.
  EXPECT_TRUE(item->SetFlags(TIMenuFlags{mfChecked, mfEnabled}, TIMenuFlags{mfChecked, mfBreak}));
  EXPECT_EQ(item->GetCaption(), "T&ool");
  EXPECT_EQ(item->GetHint(), "does things");
  EXPECT_EQ(item->GetShortCut(), 0x4054);
  EXPECT_EQ(item->GetGroupIndex(), 3);
  EXPECT_EQ(item->GetFlags(), (TIMenuFlags{mfVisible, mfChecked}));   // mfBreak was not in the mask

  // `faults` refers to the live settings, so the change reaches an item taken earlier. The refused
  // setter must leave the old caption in place.
  faults.MenuSettersFail = true;
  EXPECT_FALSE(item->SetCaption("other"));
  EXPECT_EQ(item->GetCaption(), "T&ool");
}

TEST_F(TMenuTest, ClicksReachTheHandlerAndItsExceptionIsCaughtAtTheClick) {
  int clicks = 0;
  TIMenuItemIntf* sender = nullptr;
  Ref<TIMenuItemIntf> item = InsertAt(TWhere::Child, "HelpMenu", "Clicky", [&](TIMenuItemIntf* s) {
    ++clicks;
    sender = s;
  });
  // The exception must not come out of host.Click: it is expected both in the click's result and
  // at Application->OnException.
  Ref<TIMenuItemIntf> failing =
      InsertAt(TWhere::Child, "HelpMenu", "Failing", [](TIMenuItemIntf*) { throw Exception("It failed"); });
  std::string reported;
  Application->OnException = [&](TObject*, const std::string& message) { reported = message; };

  TClickResult byName = host.Click("Clicky");
  EXPECT_TRUE(byName.Found);
  EXPECT_FALSE(byName.Raised);
  EXPECT_EQ(sender, item.get());
  EXPECT_TRUE(host.Click("Help|Clicky").Found);          // captions without markers
  EXPECT_TRUE(host.Click("&Help|&Clicky").Found);        // or with them
  EXPECT_EQ(clicks, 3);

  TClickResult raised = host.Click("Failing");
  EXPECT_TRUE(raised.Found);
  EXPECT_TRUE(raised.Raised);
  EXPECT_EQ(raised.Message, "It failed");
  EXPECT_EQ(reported, "It failed");
  // The handler refers to the local `reported`, so it must not stay set on the global Application
  // after this test.
  Application->OnException = nullptr;

  EXPECT_FALSE(host.Click("Nowhere").Found);
  // With mfEnabled in the mask and no values given, the item is disabled and its other flags are
  // left alone.
  item->SetFlags(TIMenuFlags{mfEnabled}, TIMenuFlags{});
  EXPECT_FALSE(host.Click("Clicky").Found);   // a disabled item cannot be chosen
  EXPECT_EQ(clicks, 3);
}

TEST_F(TMenuTest, TheIdesOwnCommandsActOnTheCurrentFile) {
  std::string path = OpenText("a.pas", "a\n");
  {
    // The block releases the writer and the interfaces before Undo is clicked. Nothing moves the
    // writer first, so "b" lands at the start of the text.
    Ref<TIModuleInterface> module = Ref<TIModuleInterface>::Adopt(ToolServices->GetModuleInterface(path));
    Ref<TIEditorInterface> editor = Ref<TIEditorInterface>::Adopt(module->GetEditorInterface());
    Ref<TIEditWriter> writer = Ref<TIEditWriter>::Adopt(editor->CreateUndoableWriter());
    writer->Insert("b");
  }
  EXPECT_FALSE(host.Click("Edit|Undo").Raised);
  EXPECT_EQ(host.BufferText(path), "a\r\n");
  // Redo brings back the "b" that Undo took away, and the save then writes it with the file's own
  // LF.
  host.Click("EditRedoItem");
  host.Click("File|Save");
  EXPECT_EQ(ReadBytes(path), "ba\n");
  host.Click("File|Close");
  EXPECT_FALSE(host.IsOpen(path));
}

TEST_F(TMenuTest, AHandlerMayReleaseItsOwnItemDuringTheClick) {
  // Declared before the insert because the handler captures it by reference and must reset the
  // very Ref that holds the item. The click then has to finish although the item loses that
  // reference while its handler runs.
  Ref<TIMenuItemIntf> item;
  item = InsertAt(TWhere::Child, "HelpMenu", "SelfRemoving", [&](TIMenuItemIntf*) { item.Reset(); });
  EXPECT_TRUE(host.Click("SelfRemoving").Found);
  EXPECT_FALSE(Find("SelfRemoving"));
}

// The fault decorator stands in for the host's objects without changing what
// tests rely on: one object per item, the handler's sender is that object,
// and an inserted item leaves the menu with its last reference.
TEST_F(TMenuTest, ItemsThroughTheFaultDecoratorKeepOneObjectEach) {
  // No fault is set; the call alone puts the decorator in place, so it has to come before the
  // first item is fetched.
  Faults();
  Ref<TIMenuItemIntf> help = Find("HelpMenu");
  ASSERT_TRUE(help);
  EXPECT_EQ(Find("HelpMenu").get(), help.get());
  Ref<TIMenuItemIntf> bar = Ref<TIMenuItemIntf>::Adopt(Menu()->GetMenuItems());
  EXPECT_EQ(Ref<TIMenuItemIntf>::Adopt(help->GetParent()).get(), bar.get());
  TIMenuItemIntf* sender = nullptr;
  Ref<TIMenuItemIntf> item = InsertAt(TWhere::Child, "HelpMenu", "Decorated", [&](TIMenuItemIntf* s) { sender = s; });
  ASSERT_TRUE(item);
  EXPECT_TRUE(host.Click("Decorated").Found);
  // The handler must be given the same object the test holds, not another one wrapped around the
  // same item.
  EXPECT_EQ(sender, item.get());
  item.Reset();
  EXPECT_FALSE(Find("Decorated"));
  EXPECT_FALSE(host.Click("Decorated").Found);
}

TEST_F(TMenuTest, FaultsMakeTheMenuAnswerNone) {
  // Each fault is cleared before the next is set, so every expectation meets one fault alone. With
  // NoMainMenu still on, Find would have no menu to ask.
  Faults().NoMainMenu = true;
  EXPECT_FALSE(Menu());
  Faults() = {};
  Faults().FindMenuItemFails = true;
  EXPECT_FALSE(Find("HelpMenu"));
  Faults() = {};
  Faults().InsertItemFails = true;
  EXPECT_FALSE(InsertAt(TWhere::Child, "HelpMenu", "Refused"));
  Faults() = {};
  // `first` has to stay held: without it the item would leave the menu and its name would be free
  // again. While it is there, a second item of that name raises EComponentError.
  Ref<TIMenuItemIntf> first = InsertAt(TWhere::Child, "HelpMenu", "Twice");
  EXPECT_THROW(InsertAt(TWhere::Child, "HelpMenu", "Twice"), EComponentError);
}

}  // namespace
