// ClassTools's seven items as the editor commands the package declares: the
// host (and so the language server) finds them in menu order, and each
// check says what a click would do at a line without changing anything.

#include <algorithm>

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

TEST_F(TClassToolsTest, DeclaresItsSevenItemsEditorCommandsInMenuOrder) {
  std::vector<std::string> names;
  for (const TEditorCommandInfo& c : host.EditorCommands())
    if (c.Package == "ClassTools") names.push_back(c.ItemName);
  EXPECT_EQ(names, (std::vector<std::string>{"CompleteMethod", "CompleteClass", "PropertyGetSet", "PropertyFieldSetter",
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
      {"CompleteMethod", 5, coFails, "No method is declared on line 6"},
      {"CompleteClass", 4, coChanges, ""},
      {"PropertyGetSet", 5, coChanges, ""},
      {"PropertyField", 7, coFails, "No field is declared on line 8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.Item) + " at " + std::to_string(row.Line));
    const TEditorCommandCheck check = host.CheckEditorCommand(row.Item, lines, row.Line);
    EXPECT_EQ(check.Outlook, row.Outlook);
    EXPECT_EQ(check.Message.rfind(row.Message, 0), 0u) << check.Message;
    EXPECT_EQ(lines.Text(), kUnit);
  }
}
