// Finding the menu item that a user names: name, caption with or without its
// markers, or a path of them; and what a click through the host refuses.

#include "ide/MenuLookup.h"

#include <gtest/gtest.h>

#include "host_fixture.h"
#include "ide/IdeHost.h"

namespace {

// Builds a small menu tree by hand and asks FindMenuItem for items by name, caption or path,
// expecting either the one item or a problem text. Build turns nested TItem values into TMenuNode
// objects linked both ways, and MenuBar gives the two lookup tests the same tree. The click test
// uses the host's real menu instead, where an item that is found can still be refused because of
// its flags.
struct TItem {
  std::string Name, Caption;
  std::vector<TItem> Children;
};

// Works from the top down: a node gets its own parent first and is then handed to its children as
// theirs. The root is built with a null parent.
std::shared_ptr<TMenuNode> Build(const TItem& item, const std::shared_ptr<TMenuNode>& parent) {
  auto node = std::make_shared<TMenuNode>();
  node->Name = item.Name;
  node->Caption = item.Caption;
  node->Parent = parent;
  for (const TItem& child : item.Children) node->Children.push_back(Build(child, node));
  return node;
}

// A menu bar with the clashes that the lookup has to sort out.
std::shared_ptr<TMenuNode> MenuBar() {
  // Copy stands under both File and Edit. Save is the caption of one item and the name of another,
  // which is captioned Keep. Without markers, "Property Read" and "Property read" differ only in
  // the case of one letter. The item without a name is a separator, and "In/Out" holds the
  // character that otherwise parts a path.
  return Build({"MainMenu1", "",
                {{"FileMenu", "&File", {{"FileSaveItem", "&Save", {}}, {"FileCopyItem", "&Copy", {}}}},
                 {"EditMenu", "&Edit", {{"EditCopyItem", "&Copy", {}}, {"EditAndItem", "Cut && Paste", {}}}},
                 {"StavikMenu", "S&tavik",
                  {{"PropertyRead", "Property &Read", {}},
                   {"Property_read", "Property r&ead", {}},
                   {"Save", "&Keep", {}},
                   {"", "-", {}},
                   {"Slashed", "In/Out", {}}}}}},
               nullptr);
}

TEST(MenuLookup, FindsTheOneItemNamed) {
  struct Row {
    const char* spec;
    const char* found;   // the item's name
  };
  // Case is ignored where that leaves one item, as in "stavik/keep", but an exact match decides
  // between two: "Property Read" and "Property read" each find their own.
  const Row rows[] = {
      {"FileSaveItem", "FileSaveItem"},         {"Cut & Paste", "EditAndItem"},
      {"Cut && Paste", "EditAndItem"},          {"Edit/Copy", "EditCopyItem"},
      {"FileMenu/FileCopyItem", "FileCopyItem"}, {"Property Read", "PropertyRead"},
      {"Property read", "Property_read"},       {"stavik/keep", "Save"},
      {"Stavik", "StavikMenu"},                 {"Stavik/Save", "Save"},
      {"Property &Read", "PropertyRead"},       {"S&tavik/&Keep", "Save"},   // as `wexhost menu` prints them
      {"Edit|Copy", "EditCopyItem"},            {"&Edit|&Copy", "EditCopyItem"},
      {"In/Out", "Slashed"},   // a caption that holds a slash
  };
  const auto bar = MenuBar();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.spec);
    const TMenuLookup found = FindMenuItem(bar, row.spec);
    ASSERT_TRUE(found.Item) << found.Problem;
    EXPECT_EQ(found.Item->Name, row.found);
    EXPECT_EQ(found.Problem, "");
  }
  // The path leaves out the bar and shows captions without markers, so "Cut && Paste" under
  // "&Edit" becomes "Edit/Cut & Paste".
  EXPECT_EQ(CaptionPath(*FindMenuItem(bar, "EditCopyItem").Item), "Edit/Copy");
  EXPECT_EQ(CaptionPath(*FindMenuItem(bar, "EditAndItem").Item), "Edit/Cut & Paste");
}

TEST(MenuLookup, RefusesWhatNamesNoneOrMany) {
  struct Row {
    const char* spec;
    const char* problem;   // its start
  };
  // A name does not win over a caption, so "Save" fits two items; the path "Stavik/Save" in the
  // test above settles it. "property READ" matches neither spelling exactly and stays ambiguous.
  const Row rows[] = {
      {"Copy", "ambiguous menu item 'Copy': it names File/Copy (FileCopyItem), Edit/Copy (EditCopyItem)"},
      {"Save", "ambiguous menu item 'Save': it names File/Save (FileSaveItem), Stavik/Keep (Save)"},
      {"property READ", "ambiguous menu item 'property READ'"},
      {"Nothing", "unknown menu item 'Nothing'"},
      {"File/Paste", "unknown menu item 'File/Paste'"},
      {"Stavik/", "unknown menu item 'Stavik/'"},
      {"MainMenu1", "unknown menu item 'MainMenu1'"},   // the bar is no item
      {"-", "unknown menu item '-'"},                   // nor is a separator's caption
      {"Co&py", "unknown menu item 'Co&py'"},           // markers where the caption has none
      {"", "unknown menu item ''"},
  };
  const auto bar = MenuBar();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.spec);
    const TMenuLookup found = FindMenuItem(bar, row.spec);
    EXPECT_FALSE(found.Item);
    // A backward search from position 0 can match only at the start, so a row may give just the
    // beginning of the message.
    EXPECT_EQ(found.Problem.rfind(row.problem, 0), 0u) << found.Problem;
  }
}

TEST(MenuLookup, CaptionsLoseTheirMarkers) {
  // Pairs are taken from the left: in "&&&x" the first two make one "&" and the third is the
  // marker of x, which leaves "&x". A single "&" at the end is dropped.
  const std::pair<const char*, const char*> rows[] = {
      {"&Copy Method", "Copy Method"}, {"Save && Close", "Save & Close"}, {"Save && &Close", "Save & Close"},
      {"End&", "End"},                 {"&&&x", "&x"},                    {"", ""},
  };
  for (auto [caption, shown] : rows) EXPECT_EQ(CaptionWithoutMarkers(caption), shown) << caption;
}

class MenuClick : public THostFixture {};

TEST_F(MenuClick, AClickThroughTheHostSaysWhyNothingWasClicked) {
  const std::string path = OpenText("a.pas", "a\n");
  Ref<TIMainMenuIntf> menu = Ref<TIMainMenuIntf>::Adopt(ToolServices->GetMainMenu());
  Ref<TIMenuItemIntf> tools = Ref<TIMenuItemIntf>::Adopt(menu->FindMenuItem("ToolsMenu"));
  int clicks = 0;
  // The handler counts into the local `clicks`. The returned reference must be kept, because an
  // inserted item leaves the menu with its last one.
  auto insert = [&](const char* caption, const char* name, TIMenuFlags flags) {
    return Ref<TIMenuItemIntf>::Adopt(tools->InsertItem(0, caption, name, "", 0, 0, 0, flags, [&](TIMenuItemIntf*) { ++clicks; }));
  };
  // The first two items each lack one flag, so each is refused for a different reason. The third
  // has both, but its caption clashes with Copy in the Edit menu.
  Ref<TIMenuItemIntf> off = insert("&Off", "OffItem", TIMenuFlags{mfVisible});
  Ref<TIMenuItemIntf> hidden = insert("&Hidden", "HiddenItem", TIMenuFlags{mfEnabled});
  Ref<TIMenuItemIntf> twice = insert("&Copy", "ToolsCopyItem", TIMenuFlags{mfEnabled, mfVisible});

  const std::pair<const char*, const char*> refused[] = {
      {"OffItem", "menu item 'Tools/Off' is disabled"},
      {"Tools/Hidden", "menu item 'Tools/Hidden' is hidden"},
      {"Copy", "ambiguous menu item 'Copy': it names Edit/Copy (EditCopyItem), Tools/Copy (ToolsCopyItem)"},
      {"Nowhere", "unknown menu item 'Nowhere'"},
  };
  for (auto [spec, message] : refused) {
    SCOPED_TRACE(spec);
    const TClickResult r = host.Click(spec);
    // Found is false even for an item that exists but may not be clicked; only Message tells the
    // cases apart.
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.Message, message);
  }
  EXPECT_EQ(clicks, 0);
  // The path removes the clash that made plain "Copy" ambiguous.
  EXPECT_TRUE(host.Click("Tools/Copy").Found);
  EXPECT_TRUE(host.Click("&Tools|&Copy").Found);
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(host.Modified(path));
}

}  // namespace
