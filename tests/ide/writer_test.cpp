// Writers: forward edits applied in one step on release, failures that leave
// the buffer untouched, and undo/redo of undoable edits.
#include <gtest/gtest.h>

#include <functional>

#include "editor_chain.h"
#include "host_fixture.h"

namespace {

class TWriterTest : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    path = OpenText("a.pas", kText);
    chain = CurrentEditorChain();
    ASSERT_TRUE(chain.Editor);
  }
  void TearDown() override {
    chain = {};
    THostFixture::TearDown();
  }
  Ref<TIEditWriter> Undoable() { return Ref<TIEditWriter>::Adopt(chain.Editor->CreateUndoableWriter()); }

  static constexpr const char* kText = "one\r\ntwo\r\nthree\r\n";
  std::string path;
  TEditorChain chain;
};

TEST_F(TWriterTest, EditsApplyWhenTheWriterIsReleasedAndFailuresChangeNothing) {
  struct TRow {
    const char* name;
    std::function<void(TIEditWriter&)> edit;
    const char* expected;   // nullptr: unchanged
  } rows[] = {
      {"copy then insert", [](TIEditWriter& w) { w.CopyTo(5); w.Insert("new\r\n"); },
       "one\r\nnew\r\ntwo\r\nthree\r\n"},
      {"insert at the start", [](TIEditWriter& w) { w.Insert("// x\r\n"); }, "// x\r\none\r\ntwo\r\nthree\r\n"},
      {"delete a line", [](TIEditWriter& w) { w.CopyTo(5); w.DeleteTo(10); }, "one\r\nthree\r\n"},
      {"replace everything", [](TIEditWriter& w) { w.DeleteTo(17); w.Insert("all"); }, "all"},
      {"two places in one pass",
       [](TIEditWriter& w) { w.CopyTo(3); w.Insert("!"); w.CopyTo(8); w.DeleteTo(10); w.Insert("2\r\n"); },
       "one!\r\ntwo2\r\nthree\r\n"},
      // A text inserted over deleted text keeps what it shares with it in place.
      {"rewrite changing one line", [](TIEditWriter& w) { w.DeleteTo(17); w.Insert("one\r\nTWO\r\nthree\r\n"); },
       "one\r\nTWO\r\nthree\r\n"},
      {"rewrite of a part, then copy on", [](TIEditWriter& w) { w.DeleteTo(10); w.Insert("one\r\n2\r\n"); w.CopyTo(17); },
       "one\r\n2\r\nthree\r\n"},
      {"rewrite of a part, then delete on",
       [](TIEditWriter& w) { w.DeleteTo(10); w.Insert("one\r\nX\r\n"); w.DeleteTo(15); w.Insert("E"); },
       "one\r\nX\r\nE\r\n"},
      {"rewrite shorter than what it shares", [](TIEditWriter& w) { w.DeleteTo(17); w.Insert("one\r\n"); },
       "one\r\n"},
      {"rewrite in two inserts giving the same text",
       [](TIEditWriter& w) { w.DeleteTo(17); w.Insert("one\r\n"); w.Insert("two\r\nthree\r\n"); }, nullptr},
      {"rewrite with the same text", [](TIEditWriter& w) { w.DeleteTo(17); w.Insert(kText); }, nullptr},
      {"nothing done", [](TIEditWriter&) {}, nullptr},
      {"copy to the same place", [](TIEditWriter& w) { EXPECT_TRUE(w.CopyTo(0)); }, nullptr},
      {"backward fails", [](TIEditWriter& w) { w.CopyTo(5); w.Insert("x"); EXPECT_FALSE(w.CopyTo(2)); }, nullptr},
      {"past the end fails", [](TIEditWriter& w) { w.Insert("x"); EXPECT_FALSE(w.DeleteTo(18)); }, nullptr},
      {"operations after a failure fail", [](TIEditWriter& w) {
         EXPECT_FALSE(w.CopyTo(-1));
         EXPECT_FALSE(w.Insert("x"));
         EXPECT_FALSE(w.CopyTo(5));
       }, nullptr},
      {"no text", [](TIEditWriter& w) { EXPECT_FALSE(w.Insert(nullptr)); }, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (bool undoable : {true, false}) {
      SCOPED_TRACE(undoable ? "undoable" : "plain");
      {
        Ref<TIEditWriter> w = Ref<TIEditWriter>::Adopt(undoable ? chain.Editor->CreateUndoableWriter()
                                                                 : chain.Editor->CreateWriter());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->CurrentPos(), 0);
        row.edit(*w);
        EXPECT_EQ(host.BufferText(path), kText) << "changed before the release";
      }
      EXPECT_EQ(host.BufferText(path), row.expected ? row.expected : kText);
      EXPECT_EQ(host.Modified(path), row.expected != nullptr);
      EXPECT_EQ(host.CanUndo(path), undoable && row.expected);
      // The file was never saved: opening it again starts the next row afresh.
      chain = {};
      host.Close(path);
      host.OpenFile(path);
      chain = CurrentEditorChain();
    }
  }
}

TEST_F(TWriterTest, AnInjectedFailureAbandonsTheWholeEdit) {
  THostFaults& faults = Faults();
  chain = CurrentEditorChain();   // taken again, through the decorator
  for (int failAt = 0; failAt < 3; ++failAt) {
    SCOPED_TRACE(failAt);
    faults.WriterFailAt = failAt;
    {
      Ref<TIEditWriter> w = Undoable();
      w->CopyTo(5);
      w->Insert("x");
      w->DeleteTo(8);
    }
    EXPECT_EQ(host.BufferText(path), kText);
    EXPECT_FALSE(host.CanUndo(path));
  }
}

TEST_F(TWriterTest, AnUndoableEditIsOneUndoStepRestoredExactly) {
  {
    Ref<TIEditWriter> w = Undoable();
    w->CopyTo(3);
    w->Insert(";");
    w->CopyTo(10);
    w->DeleteTo(15);
    w->Insert("3");
  }
  const std::string edited = "one;\r\ntwo\r\n3\r\n";
  EXPECT_EQ(host.BufferText(path), edited);
  {
    Ref<TIEditWriter> w = Undoable();
    w->Insert("#");
  }
  EXPECT_TRUE(host.Undo(path));
  EXPECT_EQ(host.BufferText(path), edited);
  EXPECT_TRUE(host.Undo(path));
  EXPECT_EQ(host.BufferText(path), kText);
  EXPECT_FALSE(host.Modified(path));   // back at the opened state
  EXPECT_FALSE(host.Undo(path));
  EXPECT_TRUE(host.Redo(path));
  EXPECT_EQ(host.BufferText(path), edited);
  EXPECT_TRUE(host.Redo(path));
  EXPECT_EQ(host.BufferText(path), "#" + edited);
  EXPECT_FALSE(host.Redo(path));
  EXPECT_EQ(chain.Editor->LinesInBuffer(), 4);   // the line index follows undo and redo
}

TEST_F(TWriterTest, APlainEditClearsTheUndoHistoryAndANewEditTheRedoHistory) {
  { Undoable()->Insert("a"); }
  { Undoable()->Insert("b"); }
  ASSERT_TRUE(host.Undo(path));
  EXPECT_TRUE(host.CanRedo(path));
  { Undoable()->Insert("c"); }
  EXPECT_FALSE(host.CanRedo(path));
  {
    Ref<TIEditWriter> plain = Ref<TIEditWriter>::Adopt(chain.Editor->CreateWriter());
    plain->Insert("d");
  }
  EXPECT_FALSE(host.CanUndo(path));
  EXPECT_EQ(host.BufferText(path), std::string("dca") + kText);
}

TEST_F(TWriterTest, AWriterWhoseBufferChangedMeanwhileIsAbandoned) {
  Ref<TIEditWriter> first = Undoable();
  first->Insert("first ");
  { Undoable()->Insert("second "); }
  EXPECT_FALSE(first->CopyTo(3));
  first.Reset();
  EXPECT_EQ(host.BufferText(path), std::string("second ") + kText);
}

}  // namespace
