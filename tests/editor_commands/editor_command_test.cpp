// The editor commands that packages declare: listed in the menu's order with
// their items' captions, checked without touching a buffer, refused when
// declared twice, and released with their package or the host.
#include <gtest/gtest.h>

#include <functional>

#include "host_fixture.h"
#include "toolkit/WexEditorCommand.h"

namespace {

// Adds nothing to THostFixture; it gives the tests below a suite name of their own.
class TEditorCommandTest : public THostFixture {};

// A command whose check does what a test tells it.
class TScriptedCommand : public TIEditorCommand {
 public:
  explicit TScriptedCommand(std::function<TEditorCommandOutlook(std::string&)> answer) : answer_(std::move(answer)) {}
  // The lines and the index are ignored, so these commands can be checked against an empty list.
  // The message goes on by reference, which lets an answer fill it in or leave it.
  TEditorCommandOutlook Check(const TStrings&, int, std::string& message) override { return answer_(message); }

 private:
  std::function<TEditorCommandOutlook(std::string&)> answer_;
};

// The new object is handed straight to RegisterEditorCommand, which takes it over even when it
// refuses the declaration; the live counts in the tests below hold it to that. No caller here
// deletes one.
TIEditorCommand* Answering(TEditorCommandOutlook outlook) {
  return new TScriptedCommand([outlook](std::string&) { return outlook; });
}

std::vector<std::string> ItemNames(const std::vector<TEditorCommandInfo>& commands) {
  std::vector<std::string> names;
  for (const TEditorCommandInfo& command : commands) names.push_back(command.ItemName);
  return names;
}

// Follows one package through its life: loaded, its command listed, checked, clicked, then
// unloaded together with its menu item.
TEST_F(TEditorCommandTest, APackagesCommandIsListedCheckedClickedAndGoesWithItsPackage) {
  host.LoadPackage(FixturePackage("FixtureEditorCommand"));
  const std::vector<TEditorCommandInfo> commands = host.EditorCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].ItemName, "FixtureUpperItem");
  EXPECT_EQ(commands[0].Caption, "&Upper Case Line");
  EXPECT_TRUE(commands[0].Enabled);
  EXPECT_EQ(commands[0].Package, "FixtureEditorCommand");

  TStringList lines;
  // One line for each outlook: lower case that would change, upper case that would not, and a line
  // of blanks that the command refuses.
  lines.SetText("unit a;\r\nUNIT B;\r\n   \r\n");
  const struct {
    int Line;
    TEditorCommandOutlook Outlook;
    std::string Message;
  } cases[] = {
      {0, coChanges, ""},
      {1, coNoChange, ""},
      {2, coFails, "Nothing to upper-case on a blank line"},
  };
  for (const auto& c : cases) {
    const TEditorCommandCheck check = host.CheckEditorCommand("FixtureUpperItem", lines, c.Line);
    EXPECT_EQ(check.Outlook, c.Outlook) << "line " << c.Line;
    EXPECT_EQ(check.Message, c.Message) << "line " << c.Line;
  }
  // A line outside the list: the list's index error is the check's message.
  const TEditorCommandCheck outside = host.CheckEditorCommand("FixtureUpperItem", lines, 7);
  EXPECT_EQ(outside.Outlook, coFails);
  EXPECT_FALSE(outside.Message.empty());
  EXPECT_EQ(lines.Text(), "unit a;\r\nUNIT B;\r\n   \r\n") << "a check leaves the lines alone";
  // HelpAboutItem is in the menu but has no command declared here. That is a caller's mistake and
  // raises EIdeError, unlike a check that fails, which comes back as coFails with a message.
  EXPECT_THROW(host.CheckEditorCommand("HelpAboutItem", lines, 0), EIdeError) << "no declared command";

  // The click does what the check said.
  const std::string file = OpenText("Upper.pas", "unit a;\r\nUNIT B;\r\n");
  // The cursor counts lines from 1 and the checks count from 0, so this is the line checked as 0
  // above, the one that answered coChanges.
  host.SetCursor(file, 1, 1);
  const TClickResult click = host.Click("FixtureUpperItem");
  EXPECT_TRUE(click.Found && !click.Raised) << click.Message;
  EXPECT_EQ(host.BufferText(file), "UNIT A;\r\nUNIT B;\r\n");

  // Unloading has to release the command object as well as take it off the list, so the live count
  // is checked beside the empty list.
  host.UnloadPackage("FixtureEditorCommand");
  EXPECT_TRUE(host.EditorCommands().empty());
  EXPECT_EQ(LiveHostObjects("TIEditorCommand"), 0);
  EXPECT_FALSE(host.Click("FixtureUpperItem").Found) << "the command took its item along";
}

// The declarations come in the order Help, unknown, File, and the list comes back as File, Help:
// the order is the menu's, not that of the calls. A name with no menu item is accepted but not
// listed.
TEST_F(TEditorCommandTest, CommandsComeInMenuOrderAndOnlyWhileTheirItemIsInTheMenu) {
  EXPECT_TRUE(RegisterEditorCommand("HelpAboutItem", Answering(coChanges)));
  EXPECT_TRUE(RegisterEditorCommand("NoSuchItem", Answering(coChanges)));
  EXPECT_TRUE(RegisterEditorCommand("FileSaveItem", Answering(coNoChange)));
  const std::vector<TEditorCommandInfo> commands = host.EditorCommands();
  EXPECT_EQ(ItemNames(commands), (std::vector<std::string>{"FileSaveItem", "HelpAboutItem"}));
  EXPECT_EQ(commands[0].Caption, "&Save");
  EXPECT_EQ(commands[0].Package, "") << "declared outside any package's Register";
  EXPECT_TRUE(commands[0].Enabled && commands[0].Visible);

  // The flags are the item's as it is now.
  Ref<TIMainMenuIntf> menu = Ref<TIMainMenuIntf>::Adopt(ToolServices->GetMainMenu());
  Ref<TIMenuItemIntf> save = Ref<TIMenuItemIntf>::Adopt(menu->FindMenuItem("FileSaveItem"));
  // The first set says which flags to touch and the second gives their new values, so an empty
  // second set clears both Enabled and Visible.
  ASSERT_TRUE(save->SetFlags(TIMenuFlags{mfEnabled, mfVisible}, TIMenuFlags{}));
  // Taken from a fresh list, since the entries in commands are copies made before the flags
  // changed. The hidden item stays listed: being in the menu counts, not being visible.
  const TEditorCommandInfo hidden = host.EditorCommands()[0];
  EXPECT_FALSE(hidden.Enabled || hidden.Visible);
}

// Refused are a name already declared, an empty name and a null command. Each answers false and
// leaves the first declaration in force.
TEST_F(TEditorCommandTest, ASecondDeclarationOfANameIsRefusedAndReleased) {
  EXPECT_TRUE(RegisterEditorCommand("FileSaveItem", Answering(coChanges)));
  EXPECT_FALSE(RegisterEditorCommand("FileSaveItem", Answering(coNoChange)));
  EXPECT_FALSE(RegisterEditorCommand("", Answering(coNoChange)));
  EXPECT_FALSE(RegisterEditorCommand("FileSaveItem", nullptr));
  // Three command objects were created by now and one is alive, so the two refused ones have been
  // released.
  EXPECT_EQ(LiveHostObjects("TIEditorCommand"), 1);
  TStringList lines;
  // The first declaration answers coChanges and the refused one would have answered coNoChange, so
  // the outlook tells which of them is kept.
  EXPECT_EQ(host.CheckEditorCommand("FileSaveItem", lines, 0).Outlook, coChanges) << "the first one stays";

  // After the stop, registering must still take over the object it is given: it answers false and
  // releases it, which the last count shows.
  host.Stop();
  EXPECT_EQ(LiveHostObjects("TIEditorCommand"), 0) << "released when the host stops";
  EXPECT_FALSE(RegisterEditorCommand("FileSaveItem", Answering(coChanges))) << "no host";
  EXPECT_EQ(LiveHostObjects("TIEditorCommand"), 0) << "released when there is no host";
}

// Whatever a check does, the caller gets one of the known outlooks, and a message only with
// coFails.
TEST_F(TEditorCommandTest, ACheckThatRaisesOrAnswersNoOutlookFailsWithAMessage) {
  // An Exception passes on its own text, while the thrown 7 carries none and gets the host's,
  // which names the item. The value 9 matches no outlook and becomes coFails. The "stray" message
  // is dropped because its outlook is coChanges.
  const struct {
    const char* Item;
    std::function<TEditorCommandOutlook(std::string&)> Answer;
    TEditorCommandOutlook Outlook;
    std::string Message;
  } cases[] = {
      {"FileNewItem", [](std::string&) -> TEditorCommandOutlook { throw Exception("Must be over a line"); }, coFails,
       "Must be over a line"},
      {"FileOpenItem", [](std::string&) -> TEditorCommandOutlook { throw 7; }, coFails,
       "The check of FileOpenItem raised an unknown exception"},
      {"FileSaveItem", [](std::string&) { return static_cast<TEditorCommandOutlook>(9); }, coFails,
       "The check of FileSaveItem answers no outlook"},
      {"FileCloseItem",
       [](std::string& message) {
         message = "stray";
         return coChanges;
       },
       coChanges, ""},
      {"FileExitItem",
       [](std::string& message) {
         message = "Must be inside a class";
         return coFails;
       },
       coFails, "Must be inside a class"},
  };
  TStringList lines;
  for (const auto& c : cases) {
    // Each case uses another menu item, because a second declaration of the same name would be
    // refused and the earlier ones stay registered through the loop.
    ASSERT_TRUE(RegisterEditorCommand(c.Item, new TScriptedCommand(c.Answer)));
    const TEditorCommandCheck check = host.CheckEditorCommand(c.Item, lines, 0);
    EXPECT_EQ(check.Outlook, c.Outlook) << c.Item;
    EXPECT_EQ(check.Message, c.Message) << c.Item;
  }
}

// The function given to RegisterWexEditorCommand answers with a bool: true becomes coChanges,
// false becomes coNoChange, and an Exception becomes coFails with its message.
TEST_F(TEditorCommandTest, AToolkitCommandIsCheckedByItsFunction) {
  ASSERT_TRUE(RegisterWexEditorCommand("EditCopyItem", [](const TStrings& lines, int line) {
    // Raised before the list is read, so that the case at -1 gets this text and not the list's own
    // index error.
    if (line < 0) throw Exception("Must be over a line");
    return lines[line] == "change me";
  }));
  TStringList lines{"change me", "keep me"};
  const struct {
    int Line;
    TEditorCommandOutlook Outlook;
    std::string Message;
  } cases[] = {{0, coChanges, ""}, {1, coNoChange, ""}, {-1, coFails, "Must be over a line"}};
  for (const auto& c : cases) {
    const TEditorCommandCheck check = host.CheckEditorCommand("EditCopyItem", lines, c.Line);
    EXPECT_EQ(check.Outlook, c.Outlook) << "line " << c.Line;
    EXPECT_EQ(check.Message, c.Message) << "line " << c.Line;
  }
}

}  // namespace
