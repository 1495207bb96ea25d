// The published tables of the toolkit's components: the order in which a
// stored form is read and written, and what a form stores.

#include <gtest/gtest.h>

#include "FakeMenuHost.h"
#include "toolkit/Wex.h"
#include "vcl/Streaming.h"

namespace {

// Pins down what the toolkit's components publish and what they write to a stored form.
// PublishedNames flattens a class's property table into names, which are compared as a whole list,
// so a moved entry fails as surely as a lost one. The enumeration test checks the names that such
// a form uses for values. The last test ties both together by writing a module with an owned item
// to text and comparing it line by line.
std::vector<std::string> PublishedNames(TClass cls) {
  std::vector<std::string> names;
  for (const TPropInfo* p : cls->AllProperties()) names.push_back(p->Name);
  return names;
}

TEST(WexClassInfoTest, PublishedPropertiesInTableOrder) {
  // Name and Tag lead both lists, followed by the class's own values in alphabetical order
  // regardless of case (Icon before IDString) and then its own events. A new property has to be
  // added here at its table position.
  EXPECT_EQ(PublishedNames(TWexModule::StaticClass()),
            (std::vector<std::string>{"Name", "Tag", "OnCreate", "OnDestroy", "Author", "Comment", "ExpertName",
                                      "Icon", "IDString", "MenuState", "MenuText", "Page", "Style", "OnExecute",
                                      "OnMenuState", "OnMenuText"}));
  EXPECT_EQ(PublishedNames(TWexMenuItem::StaticClass()),
            (std::vector<std::string>{"Name", "Tag", "Break", "Caption", "Checked", "Enabled", "GroupIndex", "Hint",
                                      "InsertAction", "InsertName", "RadioItem", "ShortCut", "Visible", "OnClick"}));
}

TEST(WexClassInfoTest, EnumerationNamesBothWays) {
  const std::pair<TInsertAction, const char*> actions[] = {{iaBefore, "iaBefore"}, {iaAfter, "iaAfter"},
                                                           {iaChild, "iaChild"}};
  for (auto [value, name] : actions) {
    // Both directions are checked because forms are written by name and read back by name.
    EXPECT_EQ(EnumName(value), name);
    EXPECT_EQ(EnumValue<TInsertAction>(name), value);
  }
  const std::pair<TMenuBreak, const char*> breaks[] = {{mbNone, "mbNone"}, {mbBreak, "mbBreak"},
                                                       {mbBarBreak, "mbBarBreak"}};
  for (auto [value, name] : breaks) {
    EXPECT_EQ(EnumName(value), name);
    EXPECT_EQ(EnumValue<TMenuBreak>(name), value);
  }
}

class WexStoredFormTest : public TFakeHostTest {};

// Enabled and Visible are stored only when False; the module's properties
// are written in table order, so Author comes back before IDString.
TEST_F(WexStoredFormTest, WrittenFormKeepsWhatWasSet) {
  TComponent designer(nullptr);
  // Set before the module is created, so that the module is built as a designed one and looks for
  // no stored form.
  designer.SetDesigning(true);
  auto* module = New<TWexModule>(&designer);
  module->SetName("Expert1");
  // Set before the author, and still 'my.id' in the written form: an explicit IDString is not
  // rebuilt from an author set later.
  module->SetIDString("my.id");
  module->SetAuthor("Jane");
  module->SetMenuState(TExpertState{esEnabled});
  auto* item = New<TWexMenuItem>(module);
  item->SetName("Item1");
  item->SetCaption("&Go");
  item->SetEnabled(false);
  item->SetInsertAction(iaChild);
  // ExpertName and MenuText were not set here but took the module's name, and they are written all
  // the same. Values left at their defaults, such as the item's Checked or Hint, give no line.
  EXPECT_EQ(WriteComponentToText(*module), FormText({
                                               "object Expert1: TWexModule",
                                               "  Author = 'Jane'",
                                               "  ExpertName = 'Expert1'",
                                               "  IDString = 'my.id'",
                                               "  MenuState = [esEnabled]",
                                               "  MenuText = 'Expert1'",
                                               "  object Item1: TWexMenuItem",
                                               "    Caption = '&Go'",
                                               "    Enabled = False",
                                               "    InsertAction = iaChild",
                                               "  end",
                                               "end",
                                           }));
}

}  // namespace
