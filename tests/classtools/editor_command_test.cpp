// ClassTools's seven items as the editor commands the package declares: the
// host (and so the language server) finds them in menu order, and each
// check says what a click would do at a line without changing anything.

#include <algorithm>
#include <functional>
#include <string>

#include "classtools_fixture.h"
#include "vcl/Strings.h"

namespace {

const std::string kUnit = CrLf({
    "unit Counters;",
    "{$mode objfpc}{$H+}",
    "interface",
    "type",
    "  TCounter = class",
    "    FCount: Integer;",
    "  public",
    "    procedure Reset;",
    "    procedure Done;",
    "  end;",
    "implementation",
    "procedure TCounter.Done;",
    "begin",
    "end;",
    "end.",
});

}  // namespace

TEST_F(TClassToolsTest, DeclaresItsItemsEditorCommandsInMenuOrder) {
  std::vector<std::string> names;
  for (const TEditorCommandInfo& c : host.EditorCommands())
    if (c.Package == "ClassTools") names.push_back(c.ItemName);
  EXPECT_EQ(names, (std::vector<std::string>{"CompleteMethod", "CompleteClass", "CompleteProperty", "CompleteUnit", "SyncSignature", "DeclareMethod", "RemoveMethod", "RemoveProperty", "OverrideMethods", "ImplementInterfaces", "ReorderBodies", "PropertyGetSet", "PropertyFieldSetter",
                                             "PropertyGetter", "PropertyField", "PropertyFieldReadOnly"}));
}

TEST_F(TClassToolsTest, ChecksSayWhatAClickWouldDoAndChangeNothing) {
  TStringList lines;
  lines.SetText(kUnit);
  struct Row {
    const char* Item;
    int Line;  // from 0
    TEditorCommandOutlook Outlook;
    const char* Message;
  };
  const Row rows[] = {
      {"CompleteMethod", 7, coChanges, ""},   // Reset has no body
      {"CompleteMethod", 8, coNoChange, ""},  // Done has one
      {"CompleteMethod", 5, coNotHere, "No method is declared on line 6"},  // not its kind of line
      {"CompleteClass", 4, coChanges, ""},
      {"PropertyGetSet", 5, coChanges, ""},
      {"PropertyField", 7, coNotHere, "No field is declared on line 8"},
      {"RemoveMethod", 8, coChanges, ""},  // Done, its declaration and body
      {"RemoveProperty", 7, coNotHere, "No property is declared on line 8"},
      {"ReorderBodies", 4, coNoChange, ""},  // one body is in order
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.Item) + " at " + std::to_string(row.Line));
    const TEditorCommandCheck check = host.CheckEditorCommand(row.Item, lines, row.Line);
    EXPECT_EQ(check.Outlook, row.Outlook);
    EXPECT_EQ(check.Message.rfind(row.Message, 0), 0u) << check.Message;
    EXPECT_EQ(lines.Text(), kUnit);
  }
}

// The checks keep what they read for the next check on the same lines: any
// change of those lines (a line put in place, the whole text set again, also
// to one of the same size whose storage may take the old one's place) is
// read again, and the same text in new storage answers as before.
TEST_F(TClassToolsTest, ChecksFollowEveryChangeOfTheLines) {
  std::string doneOnly = kUnit;  // Done has the body: Reset does not
  std::string noBodies = kUnit;
  noBodies.replace(noBodies.find("TCounter.Done"), 13, "TCounter.Rest");  // same size: no body is a method's
  TStringList lines;
  struct Row {
    const char* Step;
    std::function<void()> Change;
    TEditorCommandOutlook Reset, Done;  // CompleteMethod on lines 7 and 8
  };
  const Row rows[] = {
      {"the unit", [&] { lines.SetText(doneOnly); }, coChanges, coNoChange},
      {"the body's heading put in place", [&] { lines.Put(11, "procedure TCounter.Reset;"); }, coNoChange, coChanges},
      {"the first text set again", [&] { lines.SetText(doneOnly); }, coChanges, coNoChange},
      {"a text of the same size set", [&] { lines.SetText(noBodies); }, coChanges, coChanges},
      {"the same text in a new list's storage", [&] { lines.SetText(std::string(noBodies)); }, coChanges, coChanges},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Step);
    row.Change();
    EXPECT_EQ(host.CheckEditorCommand("CompleteMethod", lines, 7).Outlook, row.Reset);
    EXPECT_EQ(host.CheckEditorCommand("CompleteMethod", lines, 8).Outlook, row.Done);
  }
}

// What the checks and clicks keep of the last unit goes with the package: a
// ClassTools loaded again answers from its own reads, the unloaded one's
// checks and items are gone.
TEST_F(TClassToolsTest, ALoadedAgainPackageChecksAndClicksAsTheFirst) {
  TStringList lines;
  lines.SetText(kUnit);
  ASSERT_EQ(host.CheckEditorCommand("CompleteMethod", lines, 7).Outlook, coChanges);
  const std::string path = OpenAt("Counters.pas", kUnit, 9);
  ASSERT_FALSE(host.Click("CompleteMethod").Raised);  // Done has its body: nothing changes
  EXPECT_EQ(host.BufferText(path), kUnit);

  host.UnloadPackage("ClassTools");
  for (const TEditorCommandInfo& c : host.EditorCommands()) EXPECT_NE(c.Package, "ClassTools") << c.ItemName;
  EXPECT_THROW(host.CheckEditorCommand("CompleteMethod", lines, 7), EIdeError);

  host.LoadPackage(ClassToolsPackageDir() + "/libClassTools.so");
  EXPECT_EQ(host.CheckEditorCommand("CompleteMethod", lines, 7).Outlook, coChanges);
  EXPECT_EQ(host.CheckEditorCommand("CompleteMethod", lines, 8).Outlook, coNoChange);
  host.SetCursor(path, 8, 1);
  const TClickResult click = host.Click("CompleteMethod");
  ASSERT_FALSE(click.Raised) << click.Message;
  EXPECT_NE(host.BufferText(path).find("procedure TCounter.Reset;\r\nbegin\r\nend;"), std::string::npos);
}
