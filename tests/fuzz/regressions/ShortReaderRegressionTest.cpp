// Findings of the fault-injection tests in the Stavik package.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host_fixture.h"
#include "build_paths.h"

namespace {

std::string Source(const std::string& relative) {
  return ReadBytes(TestSourceDir() + "/" + relative);
}

class StavikFinding : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    if (HasFatalFailure()) return;
    host.LoadDefaultPackages(TestBuildDir() + "/lib");
  }
};

// A reader that copies fewer characters than asked must not leave the end of
// the snapshot as NUL characters: Copy Method would then miss the unit's
// "implementation" line and write the method right after the unit's first
// line, without a word. The snapshot reads on from where a short read
// stopped, and reports a reader that stops giving characters.
TEST_F(StavikFinding, CopyMethodWithAReaderAnsweringFewerCharactersWritesNothingInTheWrongPlace) {
  const std::string original = Source("examples/Stacks.pas");
  const std::string path = OpenText("Stacks.pas", original);
  host.SetCursor(path, 12, 1);   // constructor Create;
  Faults().ReaderLimit = static_cast<int>(original.size()) - 30;
  const TClickResult r = host.Click("CopyMethod");
  Faults() = THostFaults{};
  EXPECT_TRUE(r.Found);
  const std::string after = host.BufferText(path);
  const bool unchanged = after == original;
  EXPECT_FALSE(unchanged) << "the snapshot reads on after a short read";
  // Done right, the method goes after the "implementation" line.
  const bool inPlace = after.find("implementation\r\n\r\n\r\n//---") != std::string::npos;
  EXPECT_TRUE(unchanged || inPlace) << "Raised: " << r.Raised << " " << r.Message << "\n" << after;
}

}  // namespace

namespace {

// A reader that stops giving characters before the end: the command reports
// it and writes nothing.
TEST_F(StavikFinding, ACommandWhoseReaderGivesNothingReportsItAndWritesNothing) {
  const std::string original = Source("examples/Stacks.pas");
  const std::string path = OpenText("Stacks.pas", original);
  host.SetCursor(path, 12, 1);
  Faults().ReaderLimit = 0;
  const TClickResult r = host.Click("CopyMethod");
  Faults() = THostFaults{};
  EXPECT_TRUE(r.Raised);
  EXPECT_NE(r.Message.find("Cannot read the editor buffer"), std::string::npos) << r.Message;
  EXPECT_EQ(host.BufferText(path), original);
}

}  // namespace
