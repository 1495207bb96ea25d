// The commands clicked by name through the host: each writes the
// engine's edit as one undo step; a refusal or a failing host raises with
// its message and leaves the buffer, its modified flag and its undo history
// as they were.

#include "classtools/engine/Commands.h"
#include "classtools_fixture.h"
#include "host_faults.h"

namespace {

// A unit with a field on line 9 and a method without a body on line 11
// (lines from 1).
const std::string kCounters = CrLf({
    "unit Counters;",
    "",
    "{$mode objfpc}{$H+}",
    "",
    "interface",
    "",
    "type",
    "  TCounter = class",
    "    FCount: Integer;",
    "  public",
    "    procedure Reset;",
    "  end;",
    "",
    "implementation",
    "",
    "end.",
});

constexpr int kFieldLine = 9;
constexpr int kMethodLine = 11;

// Pairs the name clicked in the host with the engine command that must give the same edit, and
// with a cursor line on which that command is not refused.
struct TItem {
  const char* Name;
  classtools::TCommand Command;
  int Line;
};

// The order matters: the failing-writer test picks its rows by index, 0 for the one-splice
// CompleteMethod and 2 for the two-splice PropertyGetSet. CompleteClass needs only a line inside
// the class, so the method's line serves it too.
const TItem kItems[] = {
    {"CompleteMethod", classtools::TCommand::CompleteMethod, kMethodLine},
    {"CompleteClass", classtools::TCommand::CompleteClass, kMethodLine},
    {"PropertyGetSet", classtools::TCommand::PropertyGetSet, kFieldLine},
    {"PropertyFieldSetter", classtools::TCommand::PropertyFieldSetter, kFieldLine},
    {"PropertyGetter", classtools::TCommand::PropertyGetter, kFieldLine},
    {"PropertyField", classtools::TCommand::PropertyField, kFieldLine},
    {"PropertyFieldReadOnly", classtools::TCommand::PropertyFieldReadOnly, kFieldLine},
};

}  // namespace

// The expected unit is spelled out here instead of being taken from the engine, so a wrong edit
// shows even when the host writes exactly what the engine gave. The new body goes between
// `implementation` and `end.`, with one blank line on either side.
TEST_F(TClassToolsTest, CompleteMethodWritesTheBodyBeforeTheUnitsEnd) {
  const std::string path = OpenAt("Counters.pas", kCounters, kMethodLine);
  const TClickResult r = host.Click("CompleteMethod");
  ASSERT_TRUE(r.Found) << r.Message;
  ASSERT_FALSE(r.Raised) << r.Message;
  EXPECT_EQ(host.BufferText(path), CrLf({
                                       "unit Counters;",
                                       "",
                                       "{$mode objfpc}{$H+}",
                                       "",
                                       "interface",
                                       "",
                                       "type",
                                       "  TCounter = class",
                                       "    FCount: Integer;",
                                       "  public",
                                       "    procedure Reset;",
                                       "  end;",
                                       "",
                                       "implementation",
                                       "",
                                       "procedure TCounter.Reset;",
                                       "begin",
                                       "end;",
                                       "",
                                       "end.",
                                   }));
}

TEST_F(TClassToolsTest, EveryItemWritesTheEnginesEditAsOneUndoStep) {
  for (const TItem& item : kItems) {
    SCOPED_TRACE(item.Name);
    const std::string path = OpenAt("Counters.pas", kCounters, item.Line);
    // The engine runs directly on the same text to give the expected edit. The two asserts below
    // keep the row from passing emptily: with a refusal or an empty edit, an unchanged buffer
    // would compare equal.
    const classtools::TCommandResult expected = classtools::RunCommand(item.Command, kCounters, item.Line - 1);
    ASSERT_EQ(expected.Refusal, "");
    ASSERT_FALSE(expected.Edit.empty());

    const TClickResult r = host.Click(item.Name);
    ASSERT_TRUE(r.Found) << r.Message;
    ASSERT_FALSE(r.Raised) << r.Message;
    const std::string changed = host.BufferText(path);
    EXPECT_EQ(changed, classtools::ApplyLineEdit(kCounters, expected.Edit));

    // A single undo must bring back the whole original and leave nothing more to undo. A command
    // whose two splices were recorded as separate steps would fail here, with the first splice
    // still in the buffer.
    ASSERT_TRUE(host.Undo(path));
    EXPECT_EQ(host.BufferText(path), kCounters);
    EXPECT_FALSE(host.CanUndo(path));
    ASSERT_TRUE(host.Redo(path));
    EXPECT_EQ(host.BufferText(path), changed);
    // Each row opens the same file name again, so the buffer is closed to let the next one start
    // from the original text and an empty undo history.
    host.Close(path);
  }
}

TEST_F(TClassToolsTest, ARefusalRaisesItsMessageAndWritesNothing) {
  struct Row {
    const char* Item;
    int Line;
    const char* Message;
  };
  const Row rows[] = {
      {"CompleteMethod", kFieldLine, "No method is declared on line 9"},
      {"CompleteClass", 14, "No class, object, record or helper is declared around line 14"},
      {"PropertyGetSet", kMethodLine, "No field is declared on line 11"},
      {"PropertyFieldReadOnly", 1, "No field is declared on line 1"},
      {"SyncSignature", kMethodLine, "TCounter.Reset (line 11) has no body to bring in step: Complete Method"},
      {"DeclareMethod", kMethodLine, "No method body starts on line 11"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Item);
    const std::string path = OpenAt("Counters.pas", kCounters, row.Line);
    const TClickResult r = host.Click(row.Item);
    ASSERT_TRUE(r.Found);
    EXPECT_TRUE(r.Raised);
    EXPECT_EQ(r.Message.rfind(row.Message, 0), 0u) << r.Message;
    EXPECT_EQ(host.BufferText(path), kCounters);
    EXPECT_FALSE(host.Modified(path));
    EXPECT_FALSE(host.CanUndo(path));
    host.Close(path);
  }
}

TEST_F(TClassToolsTest, AUnitTheReaderCannotFollowIsRefusedNamingThePlace) {
  // TFoo has no `end;` of its own, so the class is still open when `implementation` comes. The
  // check below asks for a line in the message but leaves its number open.
  const std::string broken = CrLf({"unit Broken;", "interface", "type", "  TFoo = class", "    procedure Run;", "implementation", "end."});
  const std::string path = OpenAt("Broken.pas", broken, 5);
  const TClickResult r = host.Click("CompleteMethod");
  EXPECT_TRUE(r.Raised);
  EXPECT_NE(r.Message.find("Cannot read the unit: line "), std::string::npos) << r.Message;
  EXPECT_EQ(host.BufferText(path), broken);
  EXPECT_FALSE(host.CanUndo(path));
}

TEST_F(TClassToolsTest, AFailingWriterRaisesAndLeavesTheBufferAsItWas) {
  THostFaultInjection injection;
  // Complete Method writes CopyTo then Insert; the getter and setter
  // property two splices (declarations and property, then the bodies) of
  // CopyTo and Insert each: a failure in the second splice undoes the first.
  const std::pair<const TItem*, int> rows[] = {{&kItems[0], 0}, {&kItems[0], 1}, {&kItems[2], 0}, {&kItems[2], 2}, {&kItems[2], 3}};
  // Operations count from 0 across the whole command. For the getter and setter property, 0 is the
  // first splice's CopyTo, while 2 and 3 are the second splice's CopyTo and Insert, where text
  // already written has to be taken back.
  for (const auto& [item, failAt] : rows) {
    SCOPED_TRACE(std::string(item->Name) + " failing at operation " + std::to_string(failAt));
    const std::string path = OpenAt("Counters.pas", kCounters, item->Line);
    // Set once the file is open and cleared right after the click, so that only the command meets
    // the fault, not the checks or the next row.
    injection.Faults().WriterFailAt = failAt;
    const TClickResult r = host.Click(item->Name);
    injection.Faults() = THostFaults{};
    EXPECT_TRUE(r.Raised);
    EXPECT_EQ(r.Message.rfind("Cannot change the editor buffer: ", 0), 0u) << r.Message;
    EXPECT_EQ(host.BufferText(path), kCounters);
    EXPECT_FALSE(host.Modified(path));
    EXPECT_FALSE(host.CanUndo(path));
    host.Close(path);
  }
}

TEST_F(TClassToolsTest, WithoutAnEditorViewReaderOrWriterNothingHappensOrItIsSaid) {
  THostFaultInjection injection;
  const std::string path = OpenAt("Counters.pas", kCounters, kMethodLine);
  // The loop goes through pointers to the fault flags and resets them all first, so each click
  // meets exactly one fault. These four must pass without raising; the buffer check at the end
  // covers their clicks as well.
  for (bool THostFaults::*fault : {&THostFaults::NoModule, &THostFaults::NoEditor, &THostFaults::NoView, &THostFaults::NoReader}) {
    injection.Faults() = THostFaults{};
    injection.Faults().*fault = true;
    const TClickResult r = host.Click("CompleteMethod");
    EXPECT_FALSE(r.Raised) << r.Message;
  }
  injection.Faults() = THostFaults{};
  injection.Faults().NoUndoableWriter = true;
  const TClickResult r = host.Click("CompleteMethod");
  injection.Faults() = THostFaults{};
  EXPECT_TRUE(r.Raised);
  EXPECT_EQ(r.Message, "Cannot change the editor buffer: the editor gives no writer");
  EXPECT_EQ(host.BufferText(path), kCounters);
  EXPECT_FALSE(host.CanUndo(path));
}

TEST_F(TClassToolsTest, AReaderThatGivesLittleAtATimeIsReadToTheEnd) {
  THostFaultInjection injection;
  // The unit is far longer than 7 characters, so one read would stop at about `unit Co` and the
  // command must go on reading to see the field.
  injection.Faults().ReaderLimit = 7;
  const std::string path = OpenAt("Counters.pas", kCounters, kFieldLine);
  const TClickResult r = host.Click("PropertyField");
  ASSERT_FALSE(r.Raised) << r.Message;
  // The expected edit is worked out from the full text, so a buffer read short or joined wrongly
  // would show as a different result.
  const classtools::TCommandResult expected = classtools::RunCommand(classtools::TCommand::PropertyField, kCounters, kFieldLine - 1);
  EXPECT_EQ(host.BufferText(path), classtools::ApplyLineEdit(kCounters, expected.Edit));
}

namespace {

// A method whose parameters changed in the class (line 7) beside its old
// body (line 12), a method without a body (line 8), and a body of a method
// no longer declared (line 16).
const std::string kStale = CrLf({
    "unit Stale;",
    "{$mode objfpc}{$H+}",
    "interface",
    "type",
    "  TSig = class",
    "  public",
    "    function Count(A, B: Integer): Integer;",
    "    procedure Fresh;",
    "  end;",
    "implementation",
    "",
    "function TSig.Count(A: Integer): Integer;",
    "begin",
    "  Result := A;",
    "end;",
    "procedure TSig.Removed;",
    "begin",
    "end;",
    "end.",
});

}  // namespace

TEST_F(TClassToolsTest, SyncAndDeclareWriteOneUndoStepAndANoteNeverStopsAnEdit) {
  const struct {
    const char* Item;
    int Line;  // from 1
  } rows[] = {{"SyncSignature", 7}, {"SyncSignature", 12}, {"DeclareMethod", 16}, {"CompleteClass", 5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.Item) + " at " + std::to_string(row.Line));
    const std::string path = OpenAt("Stale.pas", kStale, row.Line);
    const TClickResult r = host.Click(row.Item);
    ASSERT_TRUE(r.Found) << r.Message;
    ASSERT_FALSE(r.Raised) << r.Message;
    EXPECT_NE(host.BufferText(path), kStale);
    ASSERT_TRUE(host.Undo(path));
    EXPECT_EQ(host.BufferText(path), kStale);
    EXPECT_FALSE(host.CanUndo(path));
    host.Close(path);
  }

  // Complete Class with nothing it may write says why, and writes nothing.
  // (A note is told, not raised: the click succeeds.)
  const std::string onlyStale = CrLf({"unit Stale;", "{$mode objfpc}{$H+}", "interface", "type", "  TSig = class",
                                      "    function Count(A, B: Integer): Integer;", "  end;", "implementation",
                                      "function TSig.Count(A: Integer): Integer;", "begin", "end;", "end."});
  const std::string path = OpenAt("Stale.pas", onlyStale, 5);
  notices.clear();
  const TClickResult r = host.Click("CompleteClass");
  EXPECT_FALSE(r.Raised) << r.Message;
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("No body was written for TSig.Count (line 6)"), std::string::npos) << notices[0];
  EXPECT_EQ(host.BufferText(path), onlyStale);
  EXPECT_FALSE(host.CanUndo(path));
  host.Close(path);
}
