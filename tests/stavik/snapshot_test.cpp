// TEditorItems against the host: how far the chain gets under each fault,
// the positions it records, reading in chunks, and what it gives back.

#include "stavik/EditorItems.h"
#include "host_spy.h"
#include "stavik_fixture.h"

namespace {

// A small unit: line 2 starts with a tab, the buffer ends with CR LF.
//   offsets: "unit A;" 0..6, CR LF 7..8; "\tx := 1;" 9..16, CR LF 17..18; "end." 19..22, CR LF 23..24
const std::string kSmallUnit = "unit A;\r\n\tx := 1;\r\nend.\r\n";

void ExpectHeldUpTo(const TEditorItems& items, int level) {
  EXPECT_EQ(items.Level, level);
  EXPECT_EQ(static_cast<bool>(items.Module), level >= 1);
  EXPECT_EQ(static_cast<bool>(items.Editor), level >= 2);
  EXPECT_EQ(static_cast<bool>(items.View), level >= 3);
  EXPECT_EQ(static_cast<bool>(items.Writer), level >= 4);
  EXPECT_FALSE(items.Reader);
}

class TSnapshotTest : public THostTest {
 protected:
  void SetUp() override {
    THostTest::SetUp();
    if (HasFatalFailure()) return;
    path = Open("Small.pas", kSmallUnit);
    host.SetCursor(path, 2, 9);  // the 'x' behind the tab
  }
  std::string path;
};

}  // namespace

TEST(SnapshotOutsideTheIde, HasLevelZeroAndNoLines) {
  ASSERT_EQ(ToolServices, nullptr);
  TEditorItems items(true);
  ExpectHeldUpTo(items, 0);
  EXPECT_EQ(items.Lines, nullptr);
  EXPECT_EQ(items.BytePos(3), 0);
  EXPECT_FALSE(items.GetReader());
  EXPECT_FALSE(items.GetWriter());
  EXPECT_EQ(TEditorItems::CreateN(4, true), nullptr);
  EXPECT_NE(TEditorItems::CreateN(0, true), nullptr);
  EXPECT_EQ(LiveHostObjects(), 0);
}

TEST_F(TSnapshotTest, EachChainStepAnsweringNoneStopsTheChainThere) {
  struct Row {
    const char* Name;
    bool THostFaults::*Fault;
    int Level;
  };
  const Row rows[] = {
      {"no current file", &THostFaults::NoCurrentFile, 0},
      {"no module", &THostFaults::NoModule, 0},
      {"no editor", &THostFaults::NoEditor, 1},
      {"no view", &THostFaults::NoView, 2},
      {"no undoable writer", &THostFaults::NoUndoableWriter, 3},
      {"no fault", nullptr, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Faults() = THostFaults{};
    if (row.Fault) Faults().*row.Fault = true;
    const auto before = LiveHostObjectsByKind();
    {
      TEditorItems items(true);
      ExpectHeldUpTo(items, row.Level);
      ASSERT_NE(items.Lines, nullptr);  // the host's services were there
      if (row.Level >= 3) {
        EXPECT_EQ(items.Text, kSmallUnit);
        EXPECT_EQ(items.Lines->Count(), 3);
        EXPECT_EQ(items.CursorBytePos, 10);
      } else {
        EXPECT_EQ(items.Text, "");
        EXPECT_EQ(items.Lines->Count(), 0);
        EXPECT_EQ(items.CursorBytePos, 0);
        EXPECT_EQ(items.EndBytePos, 0);
        EXPECT_EQ(items.CursorPos, (TEditPos{0, 0}));
        EXPECT_EQ(items.EndCharPos, (TCharPos{0, 0}));
        EXPECT_EQ(items.BytePos(1), 0);  // no view
      }
    }
    EXPECT_EQ(LiveHostObjectsByKind(), before) << "the snapshot kept a reference";
  }
  Faults() = THostFaults{};
}

TEST_F(TSnapshotTest, CreateNReturnsNoneBelowItsLevelAfterReleasingEverything) {
  Faults().NoUndoableWriter = true;
  const auto before = LiveHostObjectsByKind();
  EXPECT_EQ(TEditorItems::CreateN(4, true), nullptr);
  EXPECT_EQ(LiveHostObjectsByKind(), before);
  auto items = TEditorItems::CreateN(3, true);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->Level, 3);
}

TEST_F(TSnapshotTest, NoReaderLeavesTheTextEmptyAndStillTakesTheWriter) {
  Faults().NoReader = true;
  TEditorItems items(true);
  ExpectHeldUpTo(items, 4);
  EXPECT_EQ(items.Text, "");
  ASSERT_NE(items.Lines, nullptr);
  EXPECT_EQ(items.Lines->Count(), 0);
}

TEST_F(TSnapshotTest, RecordsCursorBlockAndLineOffsets) {
  host.SetBlock(path, TCharPos{1, 1}, TCharPos{3, 3});
  TEditorItems items(false);
  ExpectHeldUpTo(items, 4);
  EXPECT_EQ(items.Text, "");  // not asked to read
  EXPECT_EQ(items.Lines->Count(), 0);
  EXPECT_EQ(items.CursorPos, (TEditPos{9, 2}));
  EXPECT_EQ(items.CursorCharPos, (TCharPos{1, 2}));
  EXPECT_EQ(items.CursorBytePos, 10);
  EXPECT_EQ(items.BlockStartPos, 1);
  EXPECT_EQ(items.BlockAfterPos, 22);
  // Four host lines: the final line end leaves an empty last line.
  EXPECT_EQ(items.EndCharPos, (TCharPos{1000, 4}));
  EXPECT_EQ(items.EndBytePos, 25);
  struct Row {
    int LineIndex;
    int Offset;
  };
  for (const Row& row : {Row{0, 0}, Row{1, 9}, Row{2, 19}, Row{3, 25}, Row{40, 25}}) {
    SCOPED_TRACE(row.LineIndex);
    EXPECT_EQ(items.BytePos(row.LineIndex), row.Offset);
  }
}

TEST_F(TSnapshotTest, CursorLineZeroGivesOffsetZeroAndNoCharPosition) {
  host.SetCursor(path, 0, 5);
  TEditorItems items(true);
  EXPECT_EQ(items.CursorPos.Line, 0);
  EXPECT_EQ(items.CursorCharPos, (TCharPos{0, 0}));
  EXPECT_EQ(items.CursorBytePos, 0);
}

TEST_F(TSnapshotTest, ReadsTheWholeBufferInChunks) {
  struct Row {
    const char* Name;
    std::string Text;
    std::vector<TGetTextCall> Reads;
    int Lines;
  };
  const Row rows[] = {
      {"empty", "", {{0, 0}}, 0},
      {"30000 characters", std::string(29998, 'a') + "\r\n", {{0, 30000}}, 1},
      {"30001 characters", std::string(29999, 'a') + "\r\n", {{0, 30000}, {30000, 1}}, 1},
      {"a last line of 5000 characters", "unit A;\r\n" + std::string(5000, 'z'), {{0, 5009}}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    const std::string file = Open("Chunks.pas", row.Text);
    std::unique_ptr<TEditorItems> items;
    {
      THostSpy spy;
      items = TEditorItems::CreateN(4, true);
      ASSERT_NE(items, nullptr);
      EXPECT_EQ(spy.Reads(), row.Reads);
      EXPECT_EQ(spy.ReadersAtWriter(), 0) << "the reader was still held when the writer was asked for";
    }
    EXPECT_EQ(items->EndBytePos, static_cast<int>(row.Text.size()));
    EXPECT_EQ(items->Text, row.Text);
    EXPECT_EQ(items->Lines->Count(), row.Lines);
    items.reset();
    host.Close(file);
  }
}

TEST_F(TSnapshotTest, AnExceptionDuringConstructionReleasesWhatWasAcquired) {
  struct Row {
    const char* Name;
    TSpyThrow Step;
  };
  const Row rows[] = {
      {"GetView", TSpyThrow::GetView},
      {"LinesInBuffer", TSpyThrow::LinesInBuffer},
      {"CreateReader", TSpyThrow::CreateReader},
      {"CreateUndoableWriter", TSpyThrow::CreateUndoableWriter},
  };
  const auto before = LiveHostObjectsByKind();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    {
      THostSpy spy;
      spy.ThrowAt(row.Step);
      try {
        TEditorItems items(true);
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), std::string("spy: ") + row.Name);
      }
    }
    EXPECT_EQ(LiveHostObjectsByKind(), before);
    EXPECT_EQ(HostReferenceErrors(), 0);
  }
}

TEST_F(TSnapshotTest, GetReaderCompletesTheWritersEditAndGetWriterSwitchesBack) {
  THostFaults& faults = Faults();   // the editor is taken through the decorator
  TEditorItems items(false);
  ASSERT_EQ(items.Level, 4);
  ASSERT_TRUE(items.Writer->Insert("{x}"));
  EXPECT_EQ(host.BufferText(path), kSmallUnit);  // not yet: the writer is held

  EXPECT_TRUE(items.GetReader());
  EXPECT_FALSE(items.Writer);
  ASSERT_TRUE(items.Reader);
  EXPECT_EQ(host.BufferText(path), "{x}" + kSmallUnit);
  EXPECT_TRUE(items.GetReader());  // held already

  EXPECT_TRUE(items.GetWriter());
  EXPECT_FALSE(items.Reader);
  EXPECT_TRUE(items.Writer);
  EXPECT_EQ(items.Level, 4);

  faults.NoReader = true;
  EXPECT_FALSE(items.GetReader());  // the writer went first all the same
  EXPECT_FALSE(items.Writer);
  EXPECT_FALSE(items.Reader);
}

TEST_F(TSnapshotTest, GetReaderAndGetWriterNeedAnEditor) {
  Faults().NoEditor = true;
  TEditorItems items(true);
  ASSERT_EQ(items.Level, 1);
  EXPECT_FALSE(items.GetReader());
  EXPECT_FALSE(items.GetWriter());
}
