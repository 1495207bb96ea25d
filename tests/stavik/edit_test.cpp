// Every editing command as one undoable edit, and a writer that fails.

#include "stavik_fixture.h"

namespace {

struct TCommand {
  const char* Item;
  const char* Unit;
  int Line;  // cursor line, from 1
};

// Each command on a line where it changes the buffer.
const TCommand kCommands[] = {
    {"CopyMethod", "Stacks.pas", 14},          {"PropertyReadWrite", "Counters.pas", 8},
    {"Property_readWrite", "Counters.pas", 8}, {"PropertyRead", "Counters.pas", 8},
    {"Property_read_write", "Counters.pas", 8}, {"Property_read", "Counters.pas", 8},
};

}  // namespace

TEST_F(TStavikTest, UndoOfEveryCommandGivesBackTheBufferExactly) {
  for (const TCommand& command : kCommands) {
    SCOPED_TRACE(command.Item);
    const std::string text = ExampleText(command.Unit);
    const std::string path = Open(command.Unit, text);
    Cursor(path, command.Line);
    const TClickResult r = Click(command.Item);
    ASSERT_FALSE(r.Raised) << r.Message;
    const std::string changed = host.BufferText(path);
    ASSERT_NE(changed, text);

    // One command is one undo step.
    ASSERT_TRUE(host.Undo(path));
    EXPECT_EQ(host.BufferText(path), text);
    EXPECT_FALSE(host.CanUndo(path));
    ASSERT_TRUE(host.Redo(path));
    EXPECT_EQ(host.BufferText(path), changed);
    host.Close(path);
  }
}

TEST_F(TStavikTest, AFailedWriteRaisesAndLeavesTheBufferAsItWas) {
  // The writer's operations are numbered from 0: Copy Method makes CopyTo
  // then Insert, a property command DeleteTo then Insert.
  struct Row {
    const char* Item;
    const char* Unit;
    int Line;
    int FailAt;
    const char* Message;
  };
  const Row rows[] = {
      {"CopyMethod", "Stacks.pas", 14, 0, "Cannot change the editor buffer: keeping the text up to offset"},
      {"CopyMethod", "Stacks.pas", 14, 1, "Cannot change the editor buffer: inserting"},
      {"PropertyReadWrite", "Counters.pas", 8, 0, "Cannot change the editor buffer: removing the text up to offset"},
      {"Property_read", "Counters.pas", 8, 1, "Cannot change the editor buffer: inserting"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.Item) + " failing at operation " + std::to_string(row.FailAt));
    const std::string text = ExampleText(row.Unit);
    const std::string path = Open(row.Unit, text);
    Cursor(path, row.Line);
    Faults().WriterFailAt = row.FailAt;
    const TClickResult r = Click(row.Item);
    Faults() = THostFaults{};
    EXPECT_TRUE(r.Raised);
    EXPECT_EQ(r.Message.rfind(row.Message, 0), 0u) << r.Message;
    EXPECT_EQ(host.BufferText(path), text);
    EXPECT_FALSE(host.Modified(path));
    EXPECT_FALSE(host.CanUndo(path));
    host.Close(path);
  }
}

TEST_F(TStavikTest, ATextWithANulCharacterIsRefusedBeforeAnythingIsWritten) {
  // The writer takes zero-terminated texts: writing such a text would lose
  // everything behind the NUL. Files with a NUL are refused when opened; a
  // buffer opened from text (a language server's document) can still hold one.
  const std::string nul(1, '\0');
  struct Row {
    const char* Item;
    std::string Text;
    int Line;
  };
  std::string counters = ExampleText("Counters.pas");
  counters.insert(counters.find("end."), "// a" + nul + "b\r\n");
  std::string stacks = ExampleText("Stacks.pas");
  stacks.insert(stacks.find(" Pointer;") + 9, " // x" + nul + "y");
  const Row rows[] = {{"PropertyReadWrite", counters, 8}, {"CopyMethod", stacks, 14}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Item);
    const std::string path = host.OpenText("Nul.pas", row.Text);
    Cursor(path, row.Line);
    const TClickResult r = Click(row.Item);
    EXPECT_TRUE(r.Raised);
    EXPECT_EQ(r.Message, "Cannot change the editor buffer: the text holds a NUL character");
    EXPECT_EQ(host.BufferText(path), row.Text);
    EXPECT_FALSE(host.CanUndo(path));
    host.Close(path);
  }
}
