// `wexhost run` and `wexhost script` with a command that also changes a
// second file (the fixture's "Note In Both": a line at the end of U.pas and
// of U.inc beside it): both saved, each checked before either is written,
// and what --stdout and --diff make of the second.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "WexhostProcess.h"
#include "build_paths.h"
#include "lock_holder.h"

namespace {

const std::string kUnit = "unit U;\r\n{$i U.inc}\r\nend.\r\n";
const std::string kInclude = "procedure P;\r\nbegin\r\nend;\r\n";
const std::string kUnitNoted = kUnit + "// noted\r\n";
const std::string kIncludeNoted = kInclude + "// noted in U.pas\r\n";

class TwoFilesTest : public TWexhostTest {
 protected:
  // The unit and its include file in `folder` ("" or "src/"), with line ends `end`.
  void WriteBoth(const std::string& folder, const std::string& end) {
    if (!folder.empty()) std::filesystem::create_directories(Path(folder));
    Write(folder + "U.pas", WithEnds(kUnit, end));
    Write(folder + "U.inc", WithEnds(kInclude, end));
  }
  TProcessResult Run(const std::string& unit, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--package", Package(), "run", unit, "--line", "1", "--click", "Note In Both"};
    args.insert(args.end(), more.begin(), more.end());
    return Wexhost(args);
  }
  static std::string Package() { return TestBuildDir() + "/fixtures/packages/libFixtureTwoFiles.so"; }
};

TEST_F(TwoFilesTest, RunSavesBothFilesInTheirLineEndsAndSaysWhatItDidToEach) {
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    WriteBoth("src/", end);
    const TProcessResult r = Run("src/U.pas");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out,
              "src/U.pas: Note In Both changed 1 line (+1 -0)\n"
              "src/U.inc: Note In Both changed 1 line (+1 -0)\n");
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(Read("src/U.pas"), WithEnds(kUnitNoted, end));
    EXPECT_EQ(Read("src/U.inc"), WithEnds(kIncludeNoted, end));
  }
}

TEST_F(TwoFilesTest, ASecondFileThatRefusesLeavesBothFilesUntouched) {
  WriteBoth("", "\r\n");
  ASSERT_EQ(::chmod(Path("U.inc").c_str(), 0444), 0);
  TFileIdentity unit = Identity("U.pas"), include = Identity("U.inc");
  TProcessResult r = Run("U.pas");
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "wexhost: " + Path("U.inc") + " is read-only\n");
  EXPECT_EQ(Identity("U.pas"), unit);
  EXPECT_EQ(Identity("U.inc"), include);

  r = Run("U.pas", {"--force"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Read("U.pas"), kUnitNoted);
  EXPECT_EQ(Read("U.inc"), kIncludeNoted);
  EXPECT_EQ(Identity("U.inc").Mode & 07777, 0444u);

  // The include file is a link into a folder whose lock another process holds.
  WriteBoth("", "\r\n");
  std::filesystem::create_directories(Path("other"));
  Write("other/U.inc", kInclude);
  std::filesystem::remove(Path("U.inc"));
  std::filesystem::create_symlink(Path("other/U.inc"), Path("U.inc"));
  const std::vector<std::string> names = Listing();
  unit = Identity("U.pas");
  include = Identity("other/U.inc");
  TLockHolder holder(Path("other"), true);
  ASSERT_TRUE(holder.Held());
  r = Run("U.pas");
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "wexhost: " + Path("U.inc") + " is locked by another process\n");
  EXPECT_EQ(Identity("U.pas"), unit) << "the unit waits for its include file";
  EXPECT_EQ(Identity("other/U.inc"), include);
  EXPECT_EQ(Listing(), names) << "a file was left beside them";
}

TEST_F(TwoFilesTest, StdoutAndDiffLeaveBothFilesAndShowTheSecond) {
  WriteBoth("", "\n");
  TProcessResult r = Run("U.pas", {"--stdout"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, WithEnds(kUnitNoted, "\n"));
  EXPECT_EQ(r.Err, "wexhost: the command also changes U.inc; not saved with --stdout\n");

  r = Run("U.pas", {"--diff"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "--- U.pas\n+++ U.pas\n@@ -1,3 +1,4 @@\n unit U;\n {$i U.inc}\n end.\n+// noted\n"
            "--- U.inc\n+++ U.inc\n@@ -1,3 +1,4 @@\n procedure P;\n begin\n end;\n+// noted in U.pas\n");
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(Read("U.pas"), WithEnds(kUnit, "\n"));
  EXPECT_EQ(Read("U.inc"), WithEnds(kInclude, "\n"));
}

TEST_F(TwoFilesTest, AScriptSavesBothOrUndoesBoth) {
  WriteBoth("", "\r\n");
  Write("undo.txt", "open U.pas\nclick Note In Both\nundo\nsave\n");
  TProcessResult r = Wexhost({"--package", Package(), "script", "undo.txt"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Read("U.pas"), kUnit);
  EXPECT_EQ(Read("U.inc"), kInclude);

  Write("save.txt", "open U.pas\nclick Note In Both\nsave\n");
  r = Wexhost({"--package", Package(), "script", "save.txt"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Read("U.pas"), kUnitNoted);
  EXPECT_EQ(Read("U.inc"), kIncludeNoted);
}

}  // namespace
