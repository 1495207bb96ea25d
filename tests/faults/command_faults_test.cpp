// Every Stavik command that edits, under every fault of the host's snapshot
// chain, reader and writer: the command reports (its handler raises, caught at
// the click) or does nothing, or, where the fault does not stop it, does
// exactly what it does without the fault. The buffer is never left half
// edited, the file on disk keeps its bytes, and no host reference stays taken.

#include <gtest/gtest.h>

#include <functional>

#include "fault_support.h"

namespace {

struct TFault {
  const char* Name;
  std::function<void(THostFaults&, int size)> Set;   // size: the unit's buffer size
};

const TFault kFaults[] = {
    {"no current file", [](THostFaults& f, int) { f.NoCurrentFile = true; }},
    {"no module", [](THostFaults& f, int) { f.NoModule = true; }},
    {"no editor", [](THostFaults& f, int) { f.NoEditor = true; }},
    {"no view", [](THostFaults& f, int) { f.NoView = true; }},
    {"no reader", [](THostFaults& f, int) { f.NoReader = true; }},
    {"no writer", [](THostFaults& f, int) { f.NoWriter = true; }},
    {"no undoable writer", [](THostFaults& f, int) { f.NoUndoableWriter = true; }},
    {"reader answers nothing", [](THostFaults& f, int) { f.ReaderLimit = 0; }},
    {"reader answers 1 character", [](THostFaults& f, int) { f.ReaderLimit = 1; }},
    {"reader answers 100 characters", [](THostFaults& f, int) { f.ReaderLimit = 100; }},
    {"reader answers all but the last 8 characters", [](THostFaults& f, int size) { f.ReaderLimit = size - 8; }},
    {"reader answers all but the last 30 characters", [](THostFaults& f, int size) { f.ReaderLimit = size - 30; }},
    {"writer fails at operation 0", [](THostFaults& f, int) { f.WriterFailAt = 0; }},
    {"writer fails at operation 1", [](THostFaults& f, int) { f.WriterFailAt = 1; }},
    {"writer fails at operation 2", [](THostFaults& f, int) { f.WriterFailAt = 2; }},
};

class CommandFaults : public TPackagesFixture {
 protected:
  struct TOutcome {
    TClickResult Click;
    std::string Buffer;
  };

  // Opens the unit afresh, clicks the command, closes the unit. The example
  // units have CR LF line ends, so the buffer starts as the file's bytes.
  TOutcome Run(const TActingCommand& command, const TFault* fault) {
    const std::string original = SourceFile(std::string("examples/") + command.Unit);
    const std::string path = OpenText(command.Unit, original);
    host.SetCursor(path, command.Line, 1);
    if (fault != nullptr) fault->Set(Faults(), static_cast<int>(host.BufferText(path).size()));
    TOutcome outcome{host.Click(command.Item), {}};
    Faults() = THostFaults{};
    outcome.Buffer = host.BufferText(path);
    EXPECT_EQ(ReadBytes(path), original) << "the file on disk changed";
    if (outcome.Buffer == original) {
      EXPECT_FALSE(host.Modified(path));
      EXPECT_FALSE(host.CanUndo(path)) << "an empty undo step";
    } else {
      // One undo step gives the file's text back.
      EXPECT_TRUE(host.Undo(path));
      EXPECT_EQ(host.BufferText(path), original);
    }
    host.Close(path);
    EXPECT_EQ(LiveHostObjects(), baseObjects_) << "references kept: " << DescribeLiveHostObjects();
    return outcome;
  }

  void SetUp() override {
    TPackagesFixture::SetUp();
    Faults();   // the decorator is in place before the objects are counted
    baseObjects_ = LiveHostObjects();
  }

  int baseObjects_ = 0;
};

TEST_F(CommandFaults, ACommandReportsOrDoesNothingOrDoesItsJobUnderEveryFault) {
  for (const TActingCommand& command : kActingCommands) {
    SCOPED_TRACE(command.Item);
    const TOutcome clean = Run(command, nullptr);
    ASSERT_FALSE(clean.Click.Raised) << clean.Click.Message;
    ASSERT_NE(clean.Buffer, SourceFile(std::string("examples/") + command.Unit)) << "the command must act here";

    for (const TFault& fault : kFaults) {
      SCOPED_TRACE(fault.Name);
      const TOutcome faulty = Run(command, &fault);
      EXPECT_TRUE(faulty.Click.Found) << faulty.Click.Message;
      if (faulty.Click.Raised) {
        EXPECT_FALSE(faulty.Click.Message.empty());
      }
      const bool unchanged = faulty.Buffer == SourceFile(std::string("examples/") + command.Unit);
      EXPECT_TRUE(unchanged || faulty.Buffer == clean.Buffer) << "a half-done or wrong edit:\n" << faulty.Buffer;
      if (faulty.Click.Raised) {
        EXPECT_TRUE(unchanged) << "a command that reported an error changed the buffer";
      }
    }
  }
}

}  // namespace
