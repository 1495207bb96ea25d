// Finding the menu item that a user names: name, caption or path.

#include "wexhost/MenuTarget.h"

#include <gtest/gtest.h>

#include "wexhost/Errors.h"

namespace {

// Builds a node for the menu trees below. Each one is enabled and visible, so only names, captions
// and positions can decide a lookup; without children it is a leaf.
TMenuNodeInfo Item(std::string name, std::string caption, std::vector<TMenuNodeInfo> children = {}) {
  TMenuNodeInfo node;
  node.Name = std::move(name);
  node.Caption = std::move(caption);
  node.Flags = TIMenuFlags{mfEnabled, mfVisible};
  node.Children = std::move(children);
  return node;
}

// A menu bar with the clashes that the lookup has to sort out.
TMenuNodeInfo MenuBar() {
  // The clashes are two items captioned Copy in different menus, two Property captions that differ
  // only in case, and Save, which is one item's caption and another item's name.
  return Item("MainMenu", "",
              {Item("FileMenu", "&File", {Item("FileSaveItem", "&Save"), Item("FileCopyItem", "&Copy")}),
               Item("EditMenu", "&Edit", {Item("EditCopyItem", "&Copy"), Item("EditAndItem", "Cut && Paste")}),
               Item("StavikMenu", "S&tavik",
                    {Item("PropertyRead", "Property &Read"), Item("Property_read", "Property r&ead"),
                     Item("Save", "&Keep")})});
}

TEST(MenuTarget, FindsTheOneItemNamed) {
  struct Row {
    const char* spec;
    const char* found;   // the item's name
  };
  // Exact case decides between "Property Read" and "Property read", while "stavik/keep" shows that
  // case may differ when just one item fits. "Stavik/Save" mixes a menu's caption with an item's
  // name, and "Cut & Paste" matches the caption written with a doubled marker.
  const Row rows[] = {
      {"FileSaveItem", "FileSaveItem"},       {"Cut & Paste", "EditAndItem"},
      {"Edit/Copy", "EditCopyItem"},          {"FileMenu/FileCopyItem", "FileCopyItem"},
      {"Property Read", "PropertyRead"},      {"Property read", "Property_read"},
      {"stavik/keep", "Save"},                {"Stavik", "StavikMenu"},
      {"Stavik/Save", "Save"},
  };
  const TMenuNodeInfo bar = MenuBar();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.spec);
    EXPECT_EQ(FindMenuTarget(bar, row.spec).Item().Name, row.found);
  }
  // The path is made of captions without markers and leaves out the root, MainMenu.
  EXPECT_EQ(FindMenuTarget(bar, "EditCopyItem").CaptionPath(), "Edit/Copy");
}

TEST(MenuTarget, RefusesWhatNamesNoneOrMany) {
  struct Row {
    const char* spec;
    const char* message;
  };
  // A name does not win over a caption: "Save" fits one item by each and is refused. "property
  // READ" equals neither Property caption exactly and both when case is ignored, so it is
  // ambiguous too.
  const Row rows[] = {
      {"Copy", "ambiguous menu item 'Copy': it names File/Copy (FileCopyItem), Edit/Copy (EditCopyItem)"},
      {"Save", "ambiguous menu item 'Save': it names File/Save (FileSaveItem), Stavik/Keep (Save)"},
      {"property READ", "ambiguous menu item 'property READ'"},
      {"Nothing", "unknown menu item 'Nothing'"},
      {"File/Paste", "unknown menu item 'File/Paste'"},
      {"", "unknown menu item ''"},
  };
  const TMenuNodeInfo bar = MenuBar();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.spec);
    try {
      FindMenuTarget(bar, row.spec);
      // Reached only when the lookup returned instead of throwing; the loop then goes on to the
      // next row.
      ADD_FAILURE() << "found an item";
    } catch (const EUserError& e) {
      // Compares the start of the message only, so a row may leave out the list of candidates, as
      // "property READ" does.
      EXPECT_EQ(e.Message().rfind(row.message, 0), 0u) << e.Message();
    }
  }
}

TEST(MenuTarget, StripsAcceleratorMarkers) {
  EXPECT_EQ(StripAccelerators("&Copy Method"), "Copy Method");
  // A doubled marker stands for a literal ampersand and leaves one behind, whereas a single one
  // vanishes, even at the end of the caption.
  EXPECT_EQ(StripAccelerators("Save && Close"), "Save & Close");
  EXPECT_EQ(StripAccelerators("End&"), "End");
}

}  // namespace
