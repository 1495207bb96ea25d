// Findings of the fault-injection tests in the Stavik package.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host_fixture.h"

namespace {

std::string Source(const std::string& relative) {
  const char* source = std::getenv("WEX_SOURCE_DIR");
  return ReadBytes(std::string(source ? source : ".") + "/" + relative);
}

class StavikFinding : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    if (HasFatalFailure()) return;
    const char* build = std::getenv("WEX_BUILD_DIR");
    host.LoadDefaultPackages(std::string(build ? build : ".") + "/lib");
  }
};

// The snapshot reads the buffer without looking at what GetText answers
// (addin/EditorItems.cpp, ReadEditorText): a reader that copies fewer
// characters than asked leaves the end of the snapshot as NUL characters.
// Copy Method then misses the unit's "implementation" line and writes the
// method right after the first line of the unit, without a word. Expected:
// the command reports that it could not read the buffer and writes nothing
// (or reads on until it has the whole buffer).
TEST_F(StavikFinding, DISABLED_CopyMethodWithAReaderAnsweringFewerCharactersWritesNothingInTheWrongPlace) {
  const std::string original = Source("examples/Stacks.pas");
  const std::string path = OpenText("Stacks.pas", original);
  host.SetCursor(path, 12, 1);   // constructor Create;
  host.Faults().ReaderLimit = static_cast<int>(original.size()) - 30;
  const TClickResult r = host.Click("CopyMethod");
  host.Faults() = THostFaults{};
  EXPECT_TRUE(r.Found);
  const std::string after = host.BufferText(path);
  const bool unchanged = after == original;
  // Done right, the method goes after the "implementation" line.
  const bool inPlace = after.find("implementation\r\n\r\n\r\n//---") != std::string::npos;
  EXPECT_TRUE(unchanged || inPlace) << "Raised: " << r.Raised << " " << r.Message << "\n" << after;
}

}  // namespace
