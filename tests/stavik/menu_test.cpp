// Loading Stavik into the host: its menu, its expert, the default author, and
// the commands that have nothing to do.

#include <algorithm>

#include "stavik_fixture.h"
#include "vcl/Registry.h"

namespace {

std::string DefaultAuthor() {
  TRegIniFile store("\\Software\\Vantrel Software");
  return store.ReadString("Plovik", "Author", "");
}

const std::vector<std::string> kAllItems = {"CopyMethod",        "DeleteMethod",        "PropertyReadWrite",
                                            "Property_readWrite", "PropertyRead",        "Property_read_write",
                                            "Property_read",      "PropertyDelete",      "Rename"};

}  // namespace

TEST_F(TStavikTest, MenuFollowsHelpWithNineItemsInOrder) {
  const TMenuNodeInfo bar = host.MainMenu();
  auto help = std::find_if(bar.Children.begin(), bar.Children.end(),
                           [](const TMenuNodeInfo& m) { return m.Name == "HelpMenu"; });
  ASSERT_NE(help, bar.Children.end());
  ASSERT_NE(help + 1, bar.Children.end()) << "nothing after HelpMenu";
  const TMenuNodeInfo& stavik = *(help + 1);
  EXPECT_EQ(stavik.Name, "StavikMenu");
  EXPECT_EQ(stavik.Caption, "S&tavik");
  EXPECT_TRUE(stavik.FromPackage);

  struct Row {
    const char* Name;
    const char* Caption;
  };
  const Row expected[] = {
      {"CopyMethod", "&Copy Method"},
      {"DeleteMethod", "&Delete Method"},
      {"PropertyReadWrite", "&Property Read Write"},
      {"Property_readWrite", "Property read &Write"},
      {"PropertyRead", "Property &Read"},
      {"Property_read_write", "Property read wri&te"},
      {"Property_read", "Property r&ead"},
      {"PropertyDelete", "Property De&lete"},
      {"Rename", "Rena&me"},
  };
  ASSERT_EQ(stavik.Children.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].Name);
    const TMenuNodeInfo& item = stavik.Children[i];
    EXPECT_EQ(item.Name, expected[i].Name);
    EXPECT_EQ(item.Caption, expected[i].Caption);
    // Stored as not checked, no break, no radio item, group 0, no shortcut.
    EXPECT_EQ(item.Flags, (TIMenuFlags{mfEnabled, mfVisible}));
    EXPECT_EQ(item.ShortCut, 0);
    EXPECT_EQ(item.GroupIndex, 0);
    EXPECT_TRUE(item.Children.empty());
  }
}

TEST_F(TStavikTest, RegistersTheExpertWithItsStoredProperties) {
  const std::vector<TExpertInfo> experts = host.Experts();
  ASSERT_EQ(experts.size(), 1u);
  const TExpertInfo& expert = experts[0];
  EXPECT_EQ(expert.Package, "Stavik");
  EXPECT_EQ(expert.Name, "WexAddStavik");
  EXPECT_EQ(expert.Author, "stavik@vantrel.fi");
  EXPECT_EQ(expert.Comment, "Stavik for properties");
  EXPECT_EQ(expert.Page, "");
  EXPECT_EQ(expert.Style, esAddIn);
  EXPECT_EQ(expert.State, TExpertState{esEnabled});
  EXPECT_EQ(expert.IDString, "stavik@vantrel.fi.WexAddClass");
  EXPECT_EQ(expert.MenuText, "WexAddClass");  // follows the module's name
  EXPECT_EQ(expert.MenuItemName, "");          // an add-in gets no item under Help
}

TEST_F(TStavikTest, LoadingMakesTheStoredAuthorTheDefaultAuthor) {
  EXPECT_EQ(DefaultAuthor(), "stavik@vantrel.fi");
}

TEST_F(THostTest, LoadingReplacesAnEarlierDefaultAuthor) {
  TRegIniFile("\\Software\\Vantrel Software").WriteString("Plovik", "Author", "jane@example.org");
  host.LoadPackage(PackageDir() + "/libStavik.so");
  EXPECT_EQ(DefaultAuthor(), "stavik@vantrel.fi");
  ASSERT_EQ(host.Experts().size(), 1u);
  EXPECT_EQ(host.Experts()[0].IDString, "stavik@vantrel.fi.WexAddClass");
}

TEST_F(TStavikTest, ItemsWithoutHandlersDoNothing) {
  const std::string text = ExampleText("Stacks.pas");
  const std::string path = Open("Stacks.pas", text);
  Cursor(path, 14);  // a method line: Copy Method would act here
  for (const char* item : {"DeleteMethod", "PropertyDelete", "Rename", "StavikMenu"}) {
    SCOPED_TRACE(item);
    const TClickResult r = Click(item);
    EXPECT_TRUE(r.Found) << r.Message;
    EXPECT_FALSE(r.Raised) << r.Message;
    EXPECT_EQ(host.BufferText(path), text);
  }
  EXPECT_FALSE(host.Modified(path));
}

TEST_F(TStavikTest, EveryCommandDoesNothingWithoutAModule) {
  // No file open: the current file has no module.
  for (const std::string& item : kAllItems) {
    SCOPED_TRACE(item);
    const TClickResult r = Click(item);
    EXPECT_TRUE(r.Found) << r.Message;
    EXPECT_FALSE(r.Raised) << r.Message;
  }
}

TEST_F(TStavikTest, EveryCommandDoesNothingWhenAChainStepAnswersNone) {
  const std::string text = ExampleText("Counters.pas");
  const std::string path = Open("Counters.pas", text);
  Cursor(path, 8);  // the field line: every property command would act here
  struct Fault {
    const char* Name;
    bool THostFaults::*Flag;
  };
  const Fault faults[] = {
      {"no current file", &THostFaults::NoCurrentFile}, {"no module", &THostFaults::NoModule},
      {"no editor", &THostFaults::NoEditor},            {"no view", &THostFaults::NoView},
      {"no undoable writer", &THostFaults::NoUndoableWriter},
  };
  for (const Fault& fault : faults) {
    Faults() = THostFaults{};
    Faults().*fault.Flag = true;
    for (const std::string& item : kAllItems) {
      SCOPED_TRACE(std::string(fault.Name) + ", " + item);
      const TClickResult r = Click(item);
      EXPECT_TRUE(r.Found) << r.Message;
      EXPECT_FALSE(r.Raised) << r.Message;
      EXPECT_EQ(host.BufferText(path), text);
    }
  }
  Faults() = THostFaults{};
  EXPECT_FALSE(host.CanUndo(path));
}
