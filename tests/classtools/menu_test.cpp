// Loading ClassTools into the host: its menu right after Stavik's, with the
// commands in order, and its expert.

#include <algorithm>
#include <iterator>

#include "classtools_fixture.h"

// Both the place in the bar and the contents are checked: the menu is looked up by its position
// behind Stavik's, then its name has to match, so a ClassTools menu elsewhere in the bar fails.
TEST_F(TClassToolsTest, MenuFollowsStavikWithItsCommandsInOrder) {
  const TMenuNodeInfo bar = host.MainMenu();
  auto stavik = std::find_if(bar.Children.begin(), bar.Children.end(),
                             [](const TMenuNodeInfo& m) { return m.Name == "StavikMenu"; });
  // These two stops have to come before the dereference: with StavikMenu missing, `stavik + 1`
  // would step beyond the end, and with StavikMenu last it would be the end itself.
  ASSERT_NE(stavik, bar.Children.end());
  ASSERT_NE(stavik + 1, bar.Children.end()) << "nothing after StavikMenu";
  const TMenuNodeInfo& menu = *(stavik + 1);
  EXPECT_EQ(menu.Name, "ClassToolsMenu");
  EXPECT_EQ(menu.Caption, "C&lass");
  EXPECT_TRUE(menu.FromPackage);

  // Item name first, caption second. The `&` stands before the letter that serves as the access
  // key, so moving it changes the expected caption too.
  const std::pair<const char*, const char*> expected[] = {
      {"CompleteMethod", "Complete &Method"},
      {"CompleteClass", "Complete &Class"},
      {"CompleteProperty", "Complete &Property"},
      {"CompleteUnit", "Complete &Unit"},
      {"SyncSignature", "&Sync Signature"},
      {"DeclareMethod", "&Declare Method"},
      {"RemoveMethod", "Re&move Method"},
      {"RemoveProperty", "Remove P&roperty"},
      {"OverrideMethods", "&Override Abstract Methods"},
      {"ImplementInterfaces", "&Implement Interfaces"},
      {"ReorderBodies", "&Reorder Bodies"},
      {"PropertyGetSet", "Property with &Getter and Setter"},
      {"PropertyFieldSetter", "Property with &Setter"},
      {"PropertyGetter", "Property with Getter, &Read Only"},
      {"PropertyField", "Property on the &Field"},
      {"PropertyFieldReadOnly", "Property on the Field, Read &Only"},
  };
  // An assertion, since the loop below indexes the menu's items by the length of `expected` and
  // would read past a shorter menu.
  ASSERT_EQ(menu.Children.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(menu.Children[i].Name, expected[i].first);
    EXPECT_EQ(menu.Children[i].Caption, expected[i].second);
    EXPECT_EQ(menu.Children[i].Flags, (TIMenuFlags{mfEnabled, mfVisible}));
  }
}

TEST_F(TClassToolsTest, RegistersItsExpertWithoutTouchingTheDefaultAuthor) {
  const std::vector<TExpertInfo> experts = host.Experts();
  // Looked up by package, so that a wrong expert name shows up as a failed comparison below and
  // not as a missing expert.
  auto it = std::find_if(experts.begin(), experts.end(), [](const TExpertInfo& e) { return e.Package == "ClassTools"; });
  ASSERT_NE(it, experts.end());
  EXPECT_EQ(it->Name, "ClassTools");
  EXPECT_EQ(it->Style, esAddIn);
  EXPECT_EQ(it->IDString, "vantrel.ClassTools");
  // Stavik's stored author stays the user's default: ClassTools stores none.
  TRegIniFile store("\\Software\\Vantrel Software");
  EXPECT_EQ(store.ReadString("Plovik", "Author", ""), "stavik@vantrel.fi");
}

TEST_F(TClassToolsTest, EveryCommandWithoutAnOpenFileDoesNothing) {
  // These names repeat those of the menu test by hand: a command added to the menu has to be added
  // here as well to be clicked.
  for (const char* item : {"CompleteMethod", "CompleteClass", "CompleteProperty", "CompleteUnit", "SyncSignature", "DeclareMethod", "RemoveMethod", "RemoveProperty", "OverrideMethods", "ImplementInterfaces", "ReorderBodies", "PropertyGetSet", "PropertyFieldSetter", "PropertyGetter",
                           "PropertyField", "PropertyFieldReadOnly"}) {
    SCOPED_TRACE(item);
    const TClickResult r = host.Click(item);
    EXPECT_TRUE(r.Found) << r.Message;
    EXPECT_FALSE(r.Raised) << r.Message;
  }
}
