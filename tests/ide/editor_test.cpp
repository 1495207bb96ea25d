// The editor chain through the interfaces: current file, module, editor,
// view, positions and readers; and each link answering none.
#include <gtest/gtest.h>

#include "editor_chain.h"
#include "host_fixture.h"

namespace {

// Walks from ToolServices to the current file's module, editor and view, and checks positions,
// block, cursor and readers against texts whose offsets can be counted by hand. A TEditPos is a
// column and a line, both from 1, with tabs expanded; a TCharPos is a character index from 0 and a
// line from 1; a plain offset counts from 0 through the buffer, line ends included. The later
// tests switch on faults or close the module to see what the objects then answer.
class TEditorTest : public THostFixture {};

const char* const kUnit = "unit A;\r\n\tx := 1;\r\nend.\r\n";

TEST_F(TEditorTest, TheChainReachesTheCurrentFilesBufferAndCursor) {
  std::string path = OpenText("a.pas", kUnit);
  // SetCursor takes the line first, while TEditPos puts the column first, so this reads back as
  // {10, 2}.
  host.SetCursor(path, 2, 10);
  host.SetBlock(path, {1, 2}, {4, 2});
  EXPECT_EQ(ToolServices->GetCurrentFile(), path);

  TEditorChain chain = CurrentEditorChain();
  ASSERT_TRUE(chain.View);
  EXPECT_EQ(chain.Module->FileName(), path);
  EXPECT_EQ(chain.Editor->FileName(), path);
  EXPECT_EQ(chain.Editor->LinesInBuffer(), 4);   // the final line end gives an empty last line
  EXPECT_EQ(chain.Editor->GetViewCount(), 1);
  EXPECT_FALSE(Ref<TIEditView>::Adopt(chain.Editor->GetView(1)));

  TEditPos cursor = chain.View->GetPos(0);
  EXPECT_EQ(cursor, (TEditPos{10, 2}));
  TCharPos at{};
  ASSERT_TRUE(chain.View->ConvertPos(true, cursor, at));
  EXPECT_EQ(at, (TCharPos{2, 2}));   // column 10 is "x :": tab takes columns 1-8, "x" 9
  EXPECT_EQ(chain.View->CharPosToPos(at), 11);
  EXPECT_EQ(chain.View->CharPosToPos(chain.Editor->GetBlockStart()), 10);
  EXPECT_EQ(chain.View->CharPosToPos(chain.Editor->GetBlockAfter()), 13);
  EXPECT_EQ(chain.View->CharPosToPos({1000, chain.Editor->LinesInBuffer()}), 25);   // the end of the buffer

  chain.View->SetPos(0, {3, 1});
  EXPECT_EQ(host.Cursor(path), (TEditPos{3, 1}));
}

TEST_F(TEditorTest, PositionsConvertBothWays) {
  OpenText("a.pas", "ab\tc\r\n\r\nxyz");
  TEditorChain chain = CurrentEditorChain();
  ASSERT_TRUE(chain.View);
  TIEditView& view = *chain.View;

  struct TOffsetRow {
    const char* name;
    TCharPos pos;
    int offset;
  } offsets[] = {
      {"first character", {0, 1}, 0},
      {"inside a line", {3, 1}, 3},
      {"at the line's end", {4, 1}, 4},
      {"past the line's end gives that end", {50, 1}, 4},
      {"empty line", {7, 2}, 6},
      {"last line without line end", {1000, 3}, 11},
      {"line past the last gives the buffer's end", {0, 9}, 11},
      {"line 0 gives the start", {5, 0}, 0},
      {"negative index gives the line's start", {-3, 3}, 8},
  };
  // Positions outside the text are clamped, not refused: an index to its line, a line to the
  // buffer.
  for (const auto& row : offsets) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(view.CharPosToPos(row.pos), row.offset);
  }

  EXPECT_EQ(view.PosToCharPos(0), (TCharPos{0, 1}));
  EXPECT_EQ(view.PosToCharPos(5), (TCharPos{4, 1}));   // inside CR LF: the line's end
  EXPECT_EQ(view.PosToCharPos(6), (TCharPos{0, 2}));
  EXPECT_EQ(view.PosToCharPos(99), (TCharPos{3, 3}));

  // Columns past the line's end are not clamped, unlike in CharPosToPos: "c" is at column 9 with
  // index 3, so column 12 gives index 6 although the line has 4 characters.
  struct TColumnRow {
    const char* name;
    int line, column, index;
  } columns[] = {
      {"column 1 is index 0", 1, 1, 0},
      {"before the tab", 1, 3, 2},
      {"inside the tab's run", 1, 6, 2},
      {"after the tab: next multiple of 8, plus 1", 1, 9, 3},
      {"past the line's end", 1, 12, 6},
      {"empty line", 2, 4, 3},
  };
  for (const auto& row : columns) {
    SCOPED_TRACE(row.name);
    TEditPos edit{static_cast<std::int16_t>(row.column), row.line};
    TCharPos charPos{};
    ASSERT_TRUE(view.ConvertPos(true, edit, charPos));
    EXPECT_EQ(charPos, (TCharPos{static_cast<std::int16_t>(row.index), row.line}));
  }
  TEditPos back{};
  TCharPos afterTab{3, 1};
  // The flag picks the direction: false reads the character position and fills in the column, here
  // 9 for the character after the tab.
  ASSERT_TRUE(view.ConvertPos(false, back, afterTab));
  EXPECT_EQ(back, (TEditPos{9, 1}));
  TEditPos outside{1, 4};
  TCharPos unused{};
  EXPECT_FALSE(view.ConvertPos(true, outside, unused));
}

TEST_F(TEditorTest, ReadersCopyWhatIsThereAndAnswerTheCount) {
  THostFaults& faults = Faults();   // the reader is taken through the decorator
  std::string text;
  for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + "\r\n";
  OpenText("a.pas", text);
  TEditorChain chain = CurrentEditorChain();
  ASSERT_TRUE(chain.Editor);
  // The text is 4890 characters long, so 4096 takes two filled reads and 30000 only one.
  for (int chunk : {1, 7, 4096, 30000}) {
    SCOPED_TRACE(chunk);
    EXPECT_EQ(ReadThroughReader(*chain.Editor, chunk), text);
  }
  Ref<TIEditReader> reader = Ref<TIEditReader>::Adopt(chain.Editor->CreateReader());
  char buffer[8];
  EXPECT_EQ(reader->GetText(static_cast<int>(text.size()) - 3, buffer, 8), 3);
  // The 0 at the end of the text is what ends the loop in ReadThroughReader.
  EXPECT_EQ(reader->GetText(static_cast<int>(text.size()), buffer, 8), 0);
  EXPECT_EQ(reader->GetText(-1, buffer, 8), 0);

  faults.ReaderLimit = 5;
  // The limit reaches a reader that was created before it was set: 5 characters come although 8
  // were asked for.
  EXPECT_EQ(reader->GetText(0, buffer, 8), 5);
  EXPECT_EQ(ReadThroughReader(*chain.Editor, 8), text);   // a caller that advances by the answer still gets it all
}

TEST_F(TEditorTest, EachLinkOfTheChainCanAnswerNone) {
  OpenText("a.pas", kUnit);
  struct TRow {
    const char* name;
    // A pointer to member, so that the loop can switch on one fault per row.
    bool THostFaults::*fault;
    int links;   // how many of module, editor, view come
  } rows[] = {
      {"no current file", &THostFaults::NoCurrentFile, 0},
      {"no module", &THostFaults::NoModule, 0},
      {"no editor", &THostFaults::NoEditor, 1},
      {"no view", &THostFaults::NoView, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fault left from the previous row would cut the chain too early.
    Faults() = {};
    Faults().*row.fault = true;
    TEditorChain chain = CurrentEditorChain();
    EXPECT_EQ(bool(chain.Module) + bool(chain.Editor) + bool(chain.View), row.links);
  }
  Faults() = {};
  // These faults leave the chain whole and stop only the readers and writers made from its editor.
  Faults().NoReader = Faults().NoWriter = Faults().NoUndoableWriter = true;
  TEditorChain chain = CurrentEditorChain();
  ASSERT_TRUE(chain.Editor);
  EXPECT_FALSE(Ref<TIEditReader>::Adopt(chain.Editor->CreateReader()));
  EXPECT_FALSE(Ref<TIEditWriter>::Adopt(chain.Editor->CreateWriter()));
  EXPECT_FALSE(Ref<TIEditWriter>::Adopt(chain.Editor->CreateUndoableWriter()));
}

TEST_F(TEditorTest, ObjectsOfAClosedModuleAnswerNoneAndOthersAreNotFound) {
  std::string path = OpenText("a.pas", kUnit);
  TEditorChain chain = CurrentEditorChain();
  ASSERT_TRUE(chain.View);
  EXPECT_FALSE(Ref<TIModuleInterface>::Adopt(ToolServices->GetModuleInterface(path + "x")));
  // The chain still holds its references here, so the objects outlive the module and must cope
  // without a buffer.
  EXPECT_TRUE(chain.Module->Close());
  EXPECT_EQ(ToolServices->GetCurrentFile(), "");
  EXPECT_FALSE(Ref<TIEditorInterface>::Adopt(chain.Module->GetEditorInterface()));
  EXPECT_EQ(chain.Editor->LinesInBuffer(), 0);
  EXPECT_FALSE(Ref<TIEditReader>::Adopt(chain.Editor->CreateReader()));
  // While the file was open, this position was offset 9.
  EXPECT_EQ(chain.View->CharPosToPos({0, 2}), 0);
  EXPECT_FALSE(host.IsOpen(path));
}

}  // namespace
