// Stavik's declared editor commands: the six items that edit the cursor line,
// in menu order, and on every line of a unit each check says what the click
// then does (changes the buffer, leaves it, or raises the same message); the
// property commands are offered on field lines only.
#include <gtest/gtest.h>

#include "build_lib.h"
#include "host_fixture.h"
#include "vcl/Forms.h"

namespace {

// Fields, methods with and without bodies, a second class, lines outside any class.
const char* const kUnit =
    "unit Stacks;\r\n"
    "\r\n"
    "interface\r\n"
    "\r\n"
    "type\r\n"
    "  TStack = class(TObject)\r\n"
    "  private\r\n"
    "    FItems : TList;\r\n"
    "    FCount : Integer;\r\n"
    "  public\r\n"
    "    constructor Create;\r\n"
    "    destructor Destroy; override;\r\n"
    "    function Pop: Pointer;\r\n"
    "    procedure Push(Item: Pointer); virtual;\r\n"
    "  published\r\n"
    "  end;\r\n"
    "\r\n"
    "  TQueue = class(TStack)\r\n"
    "    FHead : Integer;\r\n"
    "    procedure Clear;\r\n"
    "  end;\r\n"
    "\r\n"
    "implementation\r\n"
    "\r\n"
    "function TStack.Pop: Pointer;\r\n"
    "begin\r\n"
    "end;\r\n"
    "\r\n"
    "end.\r\n";

// Loads the default packages for each test and swaps the application's exception handler for a
// silent one. The handler belongs to the global Application, not to the host, so it has to be
// saved and put back around each test.
class TStavikCommandsTest : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    // Saved before it is replaced; taken afterwards, it would be the silent one, and TearDown
    // would leave that in place for later tests.
    savedHandler_ = Application->OnException;
    Application->OnException = [](TObject*, const std::string&) {};   // the clicks' messages are checked, not shown
    host.LoadDefaultPackages(BuildLibDir());
  }
  void TearDown() override {
    // The fixture is torn down first, so the silent handler still covers whatever the host raises
    // while it stops; only then does the earlier handler come back.
    THostFixture::TearDown();
    Application->OnException = savedHandler_;
  }
  std::vector<std::string> StavikCommands() {
    std::vector<std::string> names;
    // Other default packages may declare commands too. Filtering keeps the menu's order, which the
    // first test relies on.
    for (const TEditorCommandInfo& command : host.EditorCommands())
      if (command.Package == "Stavik") names.push_back(command.ItemName);
    return names;
  }

 private:
  std::function<void(TObject*, const std::string&)> savedHandler_;
};

TEST_F(TStavikCommandsTest, DeclaresItsSixEditingItemsInMenuOrder) {
  EXPECT_EQ(StavikCommands(), (std::vector<std::string>{"CopyMethod", "PropertyReadWrite", "Property_readWrite",
                                                        "PropertyRead", "Property_read_write", "Property_read"}));
}

TEST_F(TStavikCommandsTest, EachCheckSaysWhatTheClickDoesOnEveryLine) {
  const std::string file = OpenText("Stacks.pas", kUnit);
  const std::string text = host.BufferText(file);
  TStringList lines;
  lines.SetText(text);
  int changes = 0;
  for (const std::string& item : StavikCommands()) {
    for (int line = 0; line <= lines.Count(); ++line) {
      const TEditorCommandCheck check = host.CheckEditorCommand(item, lines, line);
      host.SetCursor(file, line + 1, 1);
      const TClickResult click = host.Click(item);
      ASSERT_TRUE(click.Found) << item;
      const bool changed = host.BufferText(file) != text;
      const std::string where = item + " on line " + std::to_string(line) + ": " + check.Message;
      const bool fieldLine = line < lines.Count() && lines.View(line).starts_with("    F");
      if (item != "CopyMethod" && line < lines.Count() && !fieldLine) {
        EXPECT_EQ(check.Outlook, coNoChange) << where << " (not a field line: not offered)";
      } else if (click.Raised && click.Message == "Must be over method line") {
        EXPECT_EQ(check.Outlook, coNotHere) << where << " (not a method line: not its kind of line)";
      } else if (click.Raised) {
        EXPECT_EQ(check.Outlook, coFails) << where;
        EXPECT_EQ(check.Message, click.Message) << where;
      } else {
        EXPECT_EQ(check.Outlook, changed ? coChanges : coNoChange) << where;
      }
      if (changed) {
        ++changes;
        ASSERT_TRUE(host.Undo(file));
        ASSERT_EQ(host.BufferText(file), text);
      }
    }
  }
  EXPECT_EQ(lines.Text(), text) << "the checks leave the lines alone";
  EXPECT_GT(changes, 0) << "the unit must hold lines the commands change";
}

// The click takes the line's first F for a field's wherever it stands; an
// editor is offered the property commands only where that is a field.
TEST_F(TStavikCommandsTest, PropertyCommandsAreOfferedOnFieldLinesOnly) {
  struct Row {
    const char* line;
    bool offered;
  };
  const Row rows[] = {
      {"    FFlag : Boolean;", true},
      {"\tFFlag: Boolean; // kept", true},
      {"    procedure FlushAll(Deep: Boolean); virtual;", false},
      {"    function GetFoo: Integer;", false},
      {"    property Foo: Integer read FFoo;", false},
      {"    FA, FB: Integer;", false},
      {"    FGr\xC3\xB6\xC3\x9F" "e : Integer;", true},
      {"    Count : Integer;", false},
      {"    Fx := 1;", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    TStringList lines;
    lines.SetText(std::string("type\r\n  TFlags = class\r\n") + row.line + "\r\n  end;\r\n");
    for (const std::string& item : StavikCommands()) {
      if (item == "CopyMethod") continue;
      const TEditorCommandCheck check = host.CheckEditorCommand(item, lines, 2);
      EXPECT_EQ(check.Outlook == coChanges, row.offered) << item << ": " << check.Message;
      if (!row.offered) {
        EXPECT_EQ(check.Outlook, coNoChange) << item;
      }
    }
  }
}

}  // namespace
