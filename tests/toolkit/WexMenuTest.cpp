// FindMenuItem and InsertMenuItem against the recording host: the messages,
// the positions, the exact InsertItem arguments, and every reference given
// back on every path.

#include <gtest/gtest.h>

#include "FakeMenuHost.h"
#include "toolkit/Wex.h"

namespace {

using Calls = std::vector<std::string>;

// Log records each host call as text, so a test can compare the whole sequence. Reference counts
// then show whether every interface taken along the way was given back.
class WexMenuTest : public TFakeHostTest {
 protected:
  // Every item held by the tree alone.
  void ExpectOnlyTreeReferences() { EXPECT_EQ(TreeReferences(), TreeItems()); }

  // Runs f and turns a raised Exception into its message. The marker returned when nothing is
  // raised makes a missing error show up as a readable mismatch. Anything that isn't an Exception
  // passes through and fails the test.
  static std::string MessageOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "(nothing raised)";
  }

  // Keeps everything but the action and the target fixed, so the logged InsertItem arguments are
  // the same in each row. A change here must be repeated in the args string of
  // InsertPositionsAndTheCallsMade, where the two flags appear as 6.
  static Ref<TIMenuItemIntf> Insert(TInsertAction action, const std::string& target) {
    return InsertMenuItem(action, target, "&New", "NewItem", "A hint", 16462, 7, 3, TIMenuFlags{mfEnabled, mfVisible},
                          nullptr);
  }
};

TEST_F(WexMenuTest, FindMenuItemAnswersAHeldItemAndReleasesTheMenu) {
  {
    // The inner block ends the caller's reference before the tree is checked. With item still in
    // scope, TreeReferences would be one higher than TreeItems.
    Ref<TIMenuItemIntf> item = FindMenuItem("HelpAboutItem");
    ASSERT_TRUE(item);
    EXPECT_EQ(item.get(), &Item("HelpAboutItem"));
    EXPECT_EQ(item->RefCount(), 2);  // the tree's and the caller's
    // Read while item is still held, so its own release isn't in the log. Menu.Release is, because
    // FindMenuItem gives the menu back before it returns.
    EXPECT_EQ(Log.Calls, (Calls{"GetMainMenu", "FindMenuItem(HelpAboutItem)", "Menu.Release"}));
  }
  ExpectOnlyTreeReferences();
}

TEST_F(WexMenuTest, TheThreeMessages) {
  struct Row {
    const char* name;
    // Prepares the failure for the row. A call named in AnswerNone answers with no object instead
    // of raising, so the message must come from the toolkit's own check.
    std::function<void(TFakeHostLog&)> arrange;
    std::function<void()> act;
    const char* message;
  };
  const Row rows[] = {
      {"find: no main menu", [](TFakeHostLog& l) { l.AnswerNone.insert("GetMainMenu"); },
       [] { FindMenuItem("HelpMenu"); }, "Cannot get main menu"},
      {"find: no such item", [](TFakeHostLog&) {}, [] { FindMenuItem("NoSuchItem"); },
       "Cannot find menu item: NoSuchItem"},
      {"insert: no main menu", [](TFakeHostLog& l) { l.AnswerNone.insert("GetMainMenu"); },
       [] { Insert(iaChild, "HelpMenu"); }, "Cannot get main menu"},
      {"insert: no such target", [](TFakeHostLog&) {}, [] { Insert(iaAfter, "NoSuchItem"); },
       "Cannot find menu item: NoSuchItem"},
      {"insert before: target without parent", [](TFakeHostLog& l) { l.AnswerNone.insert("GetParent"); },
       [] { Insert(iaBefore, "HelpAboutItem"); }, "No menu parent for HelpAboutItem"},
      {"insert after: target without parent", [](TFakeHostLog& l) { l.AnswerNone.insert("GetParent"); },
       [] { Insert(iaAfter, "HelpMenu"); }, "No menu parent for HelpMenu"},
      {"the menu bar has no parent", [](TFakeHostLog&) {}, [] { Insert(iaAfter, "MainMenu"); },
       "No menu parent for MainMenu"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // One log serves all rows. If the GetMainMenu entry of the first row stayed, the second would
    // report a missing main menu instead of the missing item.
    Log.AnswerNone.clear();
    row.arrange(Log);
    EXPECT_EQ(MessageOf(row.act), row.message);
    ExpectOnlyTreeReferences();
    // One reference is the count at rest. A routine that raised without releasing the menu would
    // leave 2.
    EXPECT_EQ(Services->Menu().RefCount(), 1) << "the main menu was not released";
  }
}

TEST_F(WexMenuTest, WithoutTheIdeBothRoutinesSayThereIsNoMainMenu) {
  // Services keeps the pointer, so the global can be put back at the end. Neither routine may call
  // through ToolServices before testing it for null.
  ToolServices = nullptr;
  EXPECT_EQ(MessageOf([] { FindMenuItem("HelpMenu"); }), "Cannot get main menu");
  EXPECT_EQ(MessageOf([] { Insert(iaChild, "HelpMenu"); }), "Cannot get main menu");
  ToolServices = Services;
}

// A child goes in at 0, before uses the target's index and after uses that index plus one.
// HelpTopicsItem has index 1, so it gives 1 and 2; HelpMenu is at 3 in the bar, so after it gives
// 4.
TEST_F(WexMenuTest, InsertPositionsAndTheCallsMade) {
  // HelpMenu holds HelpContentsItem, HelpTopicsItem, HelpAboutItem; the bar
  // holds FileMenu, EditMenu, ToolsMenu, HelpMenu.
  struct Row {
    const char* name;
    TInsertAction action;
    const char* target;
    const char* parent;
    // The full log up to the return of InsertMenuItem. References go back in reverse order:
    // parent, target, menu. For iaChild the target is also the parent, which explains the extra
    // AddRef and the two releases of HelpMenu.
    Calls calls;
    std::vector<std::string> children;  // of the parent afterwards
  };
  // The tail shared by each InsertItem entry. The rows put the position in front of it, as that is
  // the one argument that varies.
  const std::string args = "&New, NewItem, A hint, 16462, 7, 3, 6)";
  const Row rows[] = {
      {"child goes first in the target's submenu",
       iaChild,
       "HelpMenu",
       "HelpMenu",
       {"GetMainMenu", "FindMenuItem(HelpMenu)", "HelpMenu.AddRef", "HelpMenu.InsertItem(0, " + args,
        "HelpMenu.Release", "HelpMenu.Release", "Menu.Release"},
       {"NewItem", "HelpContentsItem", "HelpTopicsItem", "HelpAboutItem"}},
      {"before takes the target's place",
       iaBefore,
       "HelpTopicsItem",
       "HelpMenu",
       {"GetMainMenu", "FindMenuItem(HelpTopicsItem)", "HelpTopicsItem.GetParent", "HelpTopicsItem.GetIndex",
        "HelpMenu.InsertItem(1, " + args, "HelpMenu.Release", "HelpTopicsItem.Release", "Menu.Release"},
       {"HelpContentsItem", "NewItem", "HelpTopicsItem", "HelpAboutItem"}},
      {"after goes right behind the target",
       iaAfter,
       "HelpTopicsItem",
       "HelpMenu",
       {"GetMainMenu", "FindMenuItem(HelpTopicsItem)", "HelpTopicsItem.GetParent", "HelpTopicsItem.GetIndex",
        "HelpMenu.InsertItem(2, " + args, "HelpMenu.Release", "HelpTopicsItem.Release", "Menu.Release"},
       {"HelpContentsItem", "HelpTopicsItem", "NewItem", "HelpAboutItem"}},
      {"after a top menu goes into the menu bar",
       iaAfter,
       "HelpMenu",
       "MainMenu",
       {"GetMainMenu", "FindMenuItem(HelpMenu)", "HelpMenu.GetParent", "HelpMenu.GetIndex",
        "MainMenu.InsertItem(4, " + args, "MainMenu.Release", "HelpMenu.Release", "Menu.Release"},
       {"FileMenu", "EditMenu", "ToolsMenu", "HelpMenu", "NewItem"}},
      {"before the first item",
       iaBefore,
       "HelpContentsItem",
       "HelpMenu",
       {"GetMainMenu", "FindMenuItem(HelpContentsItem)", "HelpContentsItem.GetParent", "HelpContentsItem.GetIndex",
        "HelpMenu.InsertItem(0, " + args, "HelpMenu.Release", "HelpContentsItem.Release", "Menu.Release"},
       {"NewItem", "HelpContentsItem", "HelpTopicsItem", "HelpAboutItem"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Log.Clear();
    {
      Ref<TIMenuItemIntf> item = Insert(row.action, row.target);
      ASSERT_TRUE(item);
      EXPECT_EQ(item->RefCount(), 2);  // the tree's and the caller's
      EXPECT_EQ(Log.Calls, row.calls);
      EXPECT_EQ(Item(row.parent).ChildNames(), row.children);
      // Empties the log while item is still held, so what follows the block is the caller's
      // release and nothing else.
      Log.Clear();
    }
    EXPECT_EQ(Log.Calls, (Calls{"NewItem.Release"}));
    ExpectOnlyTreeReferences();
    // If it stayed, the second row would find HelpTopicsItem at 2 instead of 1.
    Item(row.parent).Remove("NewItem");  // the next row starts from the same menu
  }
}

// Each failing call leaves a different number of references to give back: the menu when
// FindMenuItem raises, also the target when GetParent raises, and also the parent when GetIndex or
// InsertItem raises.
TEST_F(WexMenuTest, HostFailuresGiveEveryReferenceBack) {
  struct Row {
    const char* name;
    const char* failing;
    TInsertAction action;
  };
  const Row rows[] = {
      {"InsertItem raises (child)", "InsertItem", iaChild},
      {"InsertItem raises (after)", "InsertItem", iaAfter},
      {"GetIndex raises", "GetIndex", iaBefore},
      {"GetParent raises", "GetParent", iaBefore},
      {"FindMenuItem raises", "FindMenuItem", iaChild},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The assignment replaces the previous row's entry, so exactly one call fails at a time.
    Log.Failing = {row.failing};
    // The host's own message must arrive unchanged; the toolkit doesn't replace it with one of its
    // three.
    EXPECT_EQ(MessageOf([&] { Insert(row.action, "HelpTopicsItem"); }), std::string("host failed: ") + row.failing);
    ExpectOnlyTreeReferences();
    EXPECT_EQ(Services->Menu().RefCount(), 1);
  }
  Log.Failing.clear();
}

// An empty answer from InsertItem is passed on as an empty Ref, unlike a missing menu, target or
// parent, which raises. Callers therefore have to test the result.
TEST_F(WexMenuTest, InsertItemAnsweringNoneAnswersNone) {
  Log.AnswerNone.insert("InsertItem");
  Ref<TIMenuItemIntf> item = Insert(iaChild, "HelpMenu");
  EXPECT_FALSE(item);
  ExpectOnlyTreeReferences();
}

}  // namespace
