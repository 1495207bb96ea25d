// The source paths that wexhost gives the packages (the fixture's "Source
// Paths" writes what SourcePaths() answers into the unit): the command line's
// folders before the stored ones, relative ones made absolute, the Free Pascal
// sources given, stored, turned off or found installed, and sources that are
// no folder refused.

#include <gtest/gtest.h>

#include <filesystem>

#include "WexhostProcess.h"
#include "build_paths.h"

namespace {

// Also serves as the mark by which Paths() finds where the fixture's lines end.
const std::string kUnit = "unit U;\r\nend.\r\n";

class SourcePathsTest : public TWexhostTest {
 protected:
  void SetUp() override {
    // Comes first, since Path() below relies on what the base class sets up.
    TWexhostTest::SetUp();
    for (const char* dir : {"units", "inc", "fpc"}) std::filesystem::create_directories(Path(dir));
  }
  // What the packages got, as the lines the fixture wrote before the unit.
  TProcessResult Paths(const std::vector<std::string>& options, const std::string& command = "run") {
    Write("U.pas", kUnit);
    std::vector<std::string> args{"--package", TestBuildDir() + "/fixtures/packages/libFixtureTwoFiles.so"};
    // Both ways click the same item and print the unit without saving it, so one expectation
    // serves for both.
    if (command == "run") {
      args.insert(args.end(), {"run", "U.pas", "--line", "1", "--click", "Source Paths", "--stdout"});
    } else {
      Write("paths.txt", "open U.pas\nclick Source Paths\nprint\n");
      args.insert(args.end(), {"script", "paths.txt"});
    }
    // The options go behind the command and its own arguments.
    args.insert(args.end(), options.begin(), options.end());
    TProcessResult r = Wexhost(args);
    // Cuts the unit off only if the output ends with it; a failed run keeps its output as it is.
    // The size is compared first, as the subtraction would wrap around on a shorter text.
    if (r.Out.size() >= kUnit.size() && r.Out.compare(r.Out.size() - kUnit.size(), kUnit.size(), kUnit) == 0)
      r.Out.resize(r.Out.size() - kUnit.size());
    return r;
  }
  // Replaces the whole file, so settings from an earlier call do not linger.
  void Store(const std::string& values) { Write("registry.ini", "[\\Software\\Vantrel Software\\Wexhost]\n" + values); }
};

// The installed sources when there are any, as `fpc: ...`.
std::string InstalledFpcLine() {
  // With an error code, is_directory does not throw; a folder that cannot be examined counts as
  // not installed.
  std::error_code ec;
  return std::filesystem::is_directory("/usr/share/fpcsrc/3.2.2/rtl", ec) ? "" : "none";
}

// The empty entry in 'stored/u1;;/abs/u2' is dropped, "/x/../y/" becomes /y, and "./inc" and
// "stored/i" are completed with the test's folder. Most of these folders do not exist and are
// passed on all the same; only the Free Pascal sources have to be there.
TEST_F(SourcePathsTest, CommandLineFoldersComeBeforeTheStoredOnesAllAbsolute) {
  Store("unit-path='stored/u1;;/abs/u2'\ninclude-path='stored/i'\nfpc-source='fpc'\n");
  for (const std::string command : {"run", "script"}) {
    SCOPED_TRACE(command);
    const TProcessResult r = Paths({"--unit-path", "units", "--unit-path", "/x/../y/", "--include-path", "./inc"}, command);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "unit: " + Path("units") + "\r\nunit: /y\r\nunit: " + Path("stored/u1") + "\r\nunit: /abs/u2\r\n" +
                         "include: " + Path("inc") + "\r\ninclude: " + Path("stored/i") + "\r\n" +
                         "fpc: " + Path("fpc") + "\r\n");
  }
}

// An empty value differs from an absent one: it turns the sources off, whether given or stored,
// and stops the search for installed ones. An option overrides the setting in both directions.
TEST_F(SourcePathsTest, TheFreePascalSourcesGivenStoredOffOrInstalled) {
  const std::string installed = InstalledFpcLine();
  struct TRow {
    const char* Name;
    std::string Stored;
    std::vector<std::string> Options;
    std::string Fpc;   // "" for the installed sources
  };
  const TRow rows[] = {
      {"given", "fpc-source=''\n", {"--fpc-source", "fpc"}, Path("fpc")},
      {"given as none", "fpc-source='fpc'\n", {"--fpc-source", ""}, "none"},
      {"stored as none", "fpc-source=''\n", {}, "none"},
      {"neither", "", {}, ""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    Store(row.Stored);
    const TProcessResult r = Paths(row.Options);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The last row depends on the machine, so the expected line is chosen by what
    // InstalledFpcLine() found.
    if (!row.Fpc.empty()) {
      EXPECT_EQ(r.Out, "fpc: " + row.Fpc + "\r\n");
    } else if (installed.empty()) {
      EXPECT_EQ(r.Out, "fpc: /usr/share/fpcsrc/3.2.2\r\n") << "the newest installed with rtl/";
    } else {
      EXPECT_EQ(r.Out, "fpc: none\r\n");
    }
  }
}

TEST_F(SourcePathsTest, FreePascalSourcesThatAreNoFolderAreAUsageError) {
  Store("");
  TProcessResult r = Paths({"--fpc-source", "missing"});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "wexhost: --fpc-source: the Free Pascal sources 'missing' are not a folder\n");
  // The command was never clicked, and the unit is as Paths() wrote it.
  EXPECT_EQ(Read("U.pas"), kUnit);

  Store("fpc-source='gone'\n");
  r = Paths({});
  EXPECT_EQ(r.Status, 2);
  // A stored value is reported with the setting and the file that holds it, so the user knows
  // where to correct it.
  EXPECT_EQ(r.Err, "wexhost: the setting fpc-source (" + Path("registry.ini") +
                       "): the Free Pascal sources 'gone' are not a folder\n");

  // The setting still says 'gone' here, but the message names the option, which takes precedence.
  // The lsp command must refuse it in the same words.
  r = Wexhost({"lsp", "--fpc-source", "missing"});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "wexhost: --fpc-source: the Free Pascal sources 'missing' are not a folder\n");
}

}  // namespace
