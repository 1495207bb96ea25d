// Writers: forward edits applied in one step on release, failures that leave
// the buffer untouched, and undo/redo of undoable edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor_chain.h"
#include "host_fixture.h"

namespace {

// Opens one small file for each test and keeps the editor interfaces for it in chain. A writer
// collects its edits and applies them when its last reference goes, so the tests put writers in
// blocks of their own and check the buffer after the closing brace.
class TWriterTest : public THostFixture {
 protected:
  void SetUp() override {
    // The base comes first, since OpenText needs the running host.
    THostFixture::SetUp();
    path = OpenText("a.pas", kText);
    chain = CurrentEditorChain();
    ASSERT_TRUE(chain.Editor);
  }
  void TearDown() override {
    // Drops the editor references before the base fixture takes the host down.
    chain = {};
    THostFixture::TearDown();
  }
  Ref<TIEditWriter> Undoable() { return Ref<TIEditWriter>::Adopt(chain.Editor->CreateUndoableWriter()); }

  // 17 bytes: the lines start at 0, 5 and 10, and 17 is the end. The positions in the tests below
  // are counted from these.
  static constexpr const char* kText = "one\r\ntwo\r\nthree\r\n";
  std::string path;
  TEditorChain chain;
};

// Positions refer to the original text, whatever was inserted before. In "two places in one pass",
// CopyTo(3) stops after "one" and "!" goes in; CopyTo(8) still means the end of "two" in the
// original, DeleteTo(10) drops its line end and "2\r\n" replaces it. Text after the last position
// is kept without a copy.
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
         // The first failure sticks: the insert and the copy to 5 would be valid on a fresh
         // writer, but are refused here.
         EXPECT_FALSE(w.CopyTo(-1));
         EXPECT_FALSE(w.Insert("x"));
         EXPECT_FALSE(w.CopyTo(5));
       }, nullptr},
      {"no text", [](TIEditWriter& w) { EXPECT_FALSE(w.Insert(nullptr)); }, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both kinds of writer must give the same text; they differ only in whether the edit can be
    // undone.
    for (bool undoable : {true, false}) {
      SCOPED_TRACE(undoable ? "undoable" : "plain");
      {
        Ref<TIEditWriter> w = Ref<TIEditWriter>::Adopt(undoable ? chain.Editor->CreateUndoableWriter()
                                                                 : chain.Editor->CreateWriter());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->CurrentPos(), 0);
        row.edit(*w);
        // The writer is still alive here, so even a row that succeeds must not have touched the
        // buffer yet.
        EXPECT_EQ(host.BufferText(path), kText) << "changed before the release";
      }
      EXPECT_EQ(host.BufferText(path), row.expected ? row.expected : kText);
      // A rewrite that gives the same text counts as no change: the file stays unmodified and no
      // undo step is added.
      EXPECT_EQ(host.Modified(path), row.expected != nullptr);
      EXPECT_EQ(host.CanUndo(path), undoable && row.expected);
      // The file was never saved: opening it again starts the next row afresh.
      chain = {};
      host.Close(path);
      host.OpenFile(path);
      // Taken again because the old interfaces belonged to the buffer that was just closed.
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
      // The results are not checked, because which call fails depends on failAt; what counts is
      // that no part of the edit reaches the buffer.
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
    // Removes "three" (10 to 15) but not its line end, which stays after the "3" inserted next.
    w->DeleteTo(15);
    w->Insert("3");
  }
  const std::string edited = "one;\r\ntwo\r\n3\r\n";
  EXPECT_EQ(host.BufferText(path), edited);
  {
    // A second writer makes a second step, so the first undo takes away only the "#".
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
  // Three line ends and the empty line after the last one make 4.
  EXPECT_EQ(chain.Editor->LinesInBuffer(), 4);   // the line index follows undo and redo
}

// A rewrite of a large unit that changes it in a few places apart keeps the
// runs between them in the buffer and applies the pieces around them as one
// step. Random units and changes, checked against the texts themselves:
// the rewritten text, its line starts, and undo and redo over several steps.
TEST_F(TWriterTest, ARewriteInSeveralPlacesOfALargeUnitIsOneStepRestoredExactly) {
  // A fixed seed, so that a failing round can be repeated.
  std::mt19937 random(5);
  // n must not be 0. The units stay far larger than the few hundred bytes an edit can remove at
  // each place, so picking a place in the text is always valid.
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const auto someLines = [&](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "  line " + std::to_string(random() % 100000) + ";\r\n";
    return text;
  };
  const auto checkLines = [&](const std::string& text) {
    // Changes anywhere can split a CR LF: a lone CR or LF ends a line too.
    std::vector<int> starts{0};
    // A CR directly before an LF is skipped and the LF counts for both. "a\r\nb\rc" gives the
    // starts 0, 3 and 5.
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
        starts.push_back(static_cast<int>(i + 1));
    ASSERT_EQ(chain.Editor->LinesInBuffer(), static_cast<int>(starts.size()));
    // Samples 20 lines, as a unit can have more than 20000. Line numbers count from 1 in TCharPos
    // but from 0 in starts.
    for (int k = 0; k < 20; ++k) {
      const std::size_t line = pick(starts.size());
      ASSERT_EQ(chain.View->CharPosToPos(TCharPos{0, static_cast<int>(line) + 1}), starts[line]) << "line " << line + 1;
    }
  };
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    chain = {};
    host.Close(path);
    const std::string unit = someLines(6000 + pick(20000));  // 100 KB to 400 KB
    path = OpenText("large" + std::to_string(round) + ".pas", unit);
    chain = CurrentEditorChain();
    // texts[0] is the opened text and each later entry the result of one undo step, so the index
    // is also the number of steps applied.
    std::vector<std::string> texts{unit};
    for (int edit = 0; edit < 3; ++edit) {
      // Changes at 1 to 5 places, at line starts or anywhere: inserted, removed or replaced text.
      std::string now = texts.back();
      std::vector<std::size_t> places;
      for (std::size_t k = 1 + pick(5); k > 0; --k) places.push_back(pick(now.size()));
      // Sorted from the last place to the first, so that a change does not shift the places still
      // to come. A removal may run over a place already handled, which is harmless.
      std::sort(places.rbegin(), places.rend());
      for (const std::size_t at : places) {
        // One time in three removes up to 299 bytes, cut off at the end of the text; the next line
        // inserts nothing one time in four. When both come to nothing, the text may stay as it
        // was.
        const std::size_t removed = pick(3) == 0 ? std::min(now.size() - at, pick(300)) : 0;
        now.replace(at, removed, pick(4) == 0 ? std::string() : someLines(1 + pick(8)));
      }
      {
        Ref<TIEditWriter> w = Undoable();
        if (pick(2) == 0) {
          ASSERT_TRUE(w->DeleteTo(static_cast<int>(texts.back().size())));
          ASSERT_TRUE(w->Insert(now.c_str()));
        } else {
          // A rewrite of all but the last bytes, then the rest copied on.
          const std::size_t kept = std::min<std::size_t>(10, std::min(now.size(), texts.back().size()));
          // Needs the same ending in both texts. Otherwise the unused writer is released, which
          // changes nothing, and the next edit begins.
          if (now.compare(now.size() - kept, kept, texts.back(), texts.back().size() - kept, kept) != 0) continue;
          ASSERT_TRUE(w->DeleteTo(static_cast<int>(texts.back().size() - kept)));
          ASSERT_TRUE(w->Insert(now.substr(0, now.size() - kept).c_str()));
          // The target is a position in the old text. With 100000 old and 100050 new bytes, the
          // delete runs to 99990, the insert gives 100040 bytes, and this copies the last 10.
          ASSERT_TRUE(w->CopyTo(static_cast<int>(texts.back().size())));
        }
      }
      ASSERT_EQ(host.BufferText(path), now);
      checkLines(now);
      // An edit that changed nothing adds no undo step, so recording it would put the undo loop
      // below out of step.
      if (now != texts.back()) texts.push_back(now);
    }
    // With three recorded edits this checks texts[2], texts[1] and texts[0]; with none it does
    // nothing.
    for (std::size_t k = texts.size() - 1; k > 0; --k) {
      ASSERT_TRUE(host.Undo(path));
      ASSERT_EQ(host.BufferText(path), texts[k - 1]) << "undo to " << k - 1;
    }
    checkLines(texts.front());
    EXPECT_FALSE(host.Modified(path));
    for (std::size_t k = 1; k < texts.size(); ++k) {
      ASSERT_TRUE(host.Redo(path));
      ASSERT_EQ(host.BufferText(path), texts[k]) << "redo to " << k;
    }
    checkLines(texts.back());
  }
}

// Each insert goes to the start of the buffer: "a", then "ba", back to "a" by undo, then "ca" and
// at last "dca". The temporary writers are released at the end of their statement, which applies
// them.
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
  // Position 3 is valid in either text; the call fails because the second writer changed the
  // buffer after the first was created.
  EXPECT_FALSE(first->CopyTo(3));
  // Released by hand so that the check below sees that the pending "first " was dropped.
  first.Reset();
  EXPECT_EQ(host.BufferText(path), std::string("second ") + kText);
}

}  // namespace
