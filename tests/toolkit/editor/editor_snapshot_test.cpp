// The toolkit's editor component against the host: how far the chain gets,
// the snapshot's cursor and text (also through a reader that copies a little
// at a time), and one undoable edit, refused as a whole when it cannot be made.

#include "toolkit/editor/EditorSnapshot.h"
#include "host_fixture.h"

namespace {

// offsets: "unit A;" 0..6, CR LF 7..8; "\tx := 1;" 9..16, CR LF 17..18; "end." 19..22, CR LF 23..24
const std::string kSmallUnit = "unit A;\r\n\tx := 1;\r\nend.\r\n";

class TEditorSnapshotTest : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // file would be opened on a half-prepared host.
    if (HasFatalFailure()) return;
    path = OpenText("Small.pas", kSmallUnit);
    host.SetCursor(path, 2, 9);
  }
  std::string path;
};

TEST_F(TEditorSnapshotTest, TheChainStopsAtTheFirstStepThatAnswersNone) {
  struct Row {
    const char* Name;
    // Points at the THostFaults flag to raise for the row; nullptr raises none.
    bool THostFaults::*Fault;
    TEditorChainEnd End;
    int Level;
  };
  const Row rows[] = {
      {"no module", &THostFaults::NoModule, TEditorChainEnd::View, 0},
      {"no editor", &THostFaults::NoEditor, TEditorChainEnd::View, 1},
      {"no view", &THostFaults::NoView, TEditorChainEnd::View, 2},
      {"up to the view", nullptr, TEditorChainEnd::View, 3},
      {"up to the editor", nullptr, TEditorChainEnd::Editor, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Faults() = THostFaults{};
    if (row.Fault) Faults().*row.Fault = true;
    const auto before = LiveHostObjectsByKind();
    {
      // The chain lives only in this block, so its references are back before the counts are
      // compared below.
      const TEditorChain chain = OpenEditorChain(*ToolServices, path, row.End);
      EXPECT_EQ(chain.Level(), row.Level);
      EXPECT_EQ(static_cast<bool>(chain.Module), row.Level >= 1);
      EXPECT_EQ(static_cast<bool>(chain.Editor), row.Level >= 2);
      EXPECT_EQ(static_cast<bool>(chain.View), row.Level >= 3);
    }
    EXPECT_EQ(LiveHostObjectsByKind(), before) << "the chain kept a reference";
  }
}

TEST_F(TEditorSnapshotTest, TheActiveChainIsThatOfTheCurrentFile) {
  // A second open file shows that the chain follows the current file and not merely whichever is
  // open.
  OpenText("Other.pas", "unit B;\r\n");
  host.SetCurrentFile(path);
  const TEditorChain chain = OpenActiveEditorChain(*ToolServices);
  ASSERT_EQ(chain.Level(), 3);
  EXPECT_EQ(chain.Editor->FileName(), path);
  Faults().NoCurrentFile = true;
  EXPECT_EQ(OpenActiveEditorChain(*ToolServices).Level(), 0);
}

TEST_F(TEditorSnapshotTest, TakesTheCursorLineAndTheWholeTextAlsoFromAReaderThatCopiesLittle) {
  for (const int limit : {-1, 1, 7}) {
    SCOPED_TRACE(limit);
    // With at most 7 characters a read, the 25 of kSmallUnit come as 7, 7, 7 and 4; the snapshot
    // must join them without loss.
    Faults().ReaderLimit = limit;
    std::optional<TEditorSnapshot> snapshot = TEditorSnapshot::OfActiveEditor();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->Text, kSmallUnit);
    EXPECT_EQ(snapshot->Cursor.Pos, (TEditPos{9, 2}));
    EXPECT_EQ(snapshot->Cursor.LineIndex(), 1);
  }
}

TEST_F(TEditorSnapshotTest, AReaderThatStopsGivingCharactersIsAnError) {
  // A reader that gives nothing never reaches the end of the text, so reading on until the buffer
  // is complete would loop forever.
  Faults().ReaderLimit = 0;
  try {
    TEditorSnapshot::OfActiveEditor();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot read the editor buffer: it gave 0 of 25 characters");
  }
}

TEST_F(TEditorSnapshotTest, NoSnapshotWithoutAViewOrAReader) {
  for (bool THostFaults::*fault : {&THostFaults::NoView, &THostFaults::NoReader}) {
    Faults() = THostFaults{};
    Faults().*fault = true;
    EXPECT_FALSE(TEditorSnapshot::OfActiveEditor());
  }
}

TEST_F(TEditorSnapshotTest, ACursorAboveTheFirstLineHasNoLineIndex) {
  host.SetCursor(path, 0, 5);
  std::optional<TEditorSnapshot> snapshot = TEditorSnapshot::OfActiveEditor();
  ASSERT_TRUE(snapshot);
  EXPECT_FALSE(snapshot->Cursor.Converted);
  EXPECT_EQ(snapshot->Cursor.LineIndex(), -1);
}

TEST_F(TEditorSnapshotTest, WritesTheSplicesAsOneUndoStep) {
  std::optional<TEditorSnapshot> snapshot = TEditorSnapshot::OfActiveEditor();
  ASSERT_TRUE(snapshot);
  // Replace "x" by "yy", drop "end." and put "begin" at the very start.
  const TEditorSplice splices[] = {{0, 0, "begin "}, {10, 11, "yy"}, {19, 23, ""}};
  // A splice is {start, end, text}, end exclusive, and its offsets count in the snapshot's text,
  // unmoved by earlier splices: x is still {10, 11} after six characters go in at 0. {19, 23}
  // takes "end." and leaves its CR LF.
  snapshot->Write(splices);
  EXPECT_EQ(host.BufferText(path), "begin unit A;\r\n\tyy := 1;\r\n\r\n");
  EXPECT_TRUE(host.Undo(path));
  EXPECT_EQ(host.BufferText(path), kSmallUnit);
  // One Undo took back all three splices; a step left over here would mean they had been written
  // separately.
  EXPECT_FALSE(host.CanUndo(path));
}

TEST_F(TEditorSnapshotTest, AnEditThatCannotBeMadeLeavesTheBufferAsItWas) {
  struct Row {
    const char* Name;
    std::string Text;
    bool NoWriter;
    // Index of the writer call that fails: for this splice 0 is CopyTo, 1 DeleteTo and 2 Insert;
    // -1 fails none.
    int FailAt;
    const char* Message;
  };
  const Row rows[] = {
      {"a NUL in the text", std::string("a\0b", 3), false, -1,
       "Cannot change the editor buffer: the text holds a NUL character"},
      {"no writer", "z", true, -1, "Cannot change the editor buffer: the editor gives no writer"},
      {"CopyTo refused", "z", false, 0, "Cannot change the editor buffer: keeping the text up to offset 10 failed"},
      {"DeleteTo refused", "z", false, 1, "Cannot change the editor buffer: removing the text up to offset 11 failed"},
      {"Insert refused", "z", false, 2, "Cannot change the editor buffer: inserting 1 characters failed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Faults() = THostFaults{};
    std::optional<TEditorSnapshot> snapshot = TEditorSnapshot::OfActiveEditor();
    ASSERT_TRUE(snapshot);
    // Set only after the snapshot is taken, so that the faults strike Write and not the reading.
    Faults().NoUndoableWriter = row.NoWriter;
    Faults().WriterFailAt = row.FailAt;
    const TEditorSplice splices[] = {{10, 11, row.Text}};
    try {
      snapshot->Write(splices);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), row.Message);
    }
    // In the last row CopyTo and DeleteTo have already been accepted when Insert fails, and still
    // neither the text nor the undo list may change.
    EXPECT_EQ(host.BufferText(path), kSmallUnit);
    EXPECT_FALSE(host.CanUndo(path));
  }
  Faults() = THostFaults{};
}

}  // namespace
