// `wexhost menu`, `wexhost experts` and the options every command takes.

#include <sstream>

#include <gtest/gtest.h>

#include "WexhostProcess.h"

namespace {

// Splits at LF and drops it. A final line end adds no empty entry, while an empty line in the
// middle is kept: "a\n\nb\n" gives "a", "" and "b". A CR before the LF would stay in the line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using ListingTest = TWexhostTest;

TEST_F(ListingTest, MenuShowsStavikAfterHelpWithItsNineItems) {
  TProcessResult r = Wexhost({"menu"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::vector<std::string> topMenus;
  const std::vector<std::string> lines = Lines(r.Out);
  // Items are indented and top menus are not, so the first character tells them apart. What comes
  // before the first blank is the name: `StavikMenu "S&tavik"` gives StavikMenu.
  for (const std::string& line : lines)
    if (!line.empty() && line[0] != ' ') topMenus.push_back(line.substr(0, line.find(' ')));
  auto help = std::find(topMenus.begin(), topMenus.end(), "HelpMenu");
  ASSERT_NE(help, topMenus.end()) << r.Out;
  // HelpMenu could be the last one; this has to be known before the next entry is read below.
  ASSERT_NE(help + 1, topMenus.end()) << r.Out;
  EXPECT_EQ(*(help + 1), "StavikMenu");

  // Searched among all lines, not in topMenus, because the items that follow it are needed too.
  auto stavik = std::find(lines.begin(), lines.end(), "StavikMenu \"S&tavik\"");
  ASSERT_NE(stavik, lines.end()) << r.Out;
  const std::vector<std::string> expected = {
      "  CopyMethod \"&Copy Method\"",
      "  DeleteMethod \"&Delete Method\" (no handler)",
      "  PropertyReadWrite \"&Property Read Write\"",
      "  Property_readWrite \"Property read &Write\"",
      "  PropertyRead \"Property &Read\"",
      "  Property_read_write \"Property read wri&te\"",
      "  Property_read \"Property r&ead\"",
      "  PropertyDelete \"Property De&lete\" (no handler)",
      "  Rename \"Rena&me\" (no handler)",
  };
  // The menu's own line and nine items make ten. Without this check, stavik + 10 could point past
  // the end of the lines in the next statement.
  ASSERT_GE(lines.end() - stavik, 10);
  EXPECT_EQ(std::vector<std::string>(stavik + 1, stavik + 10), expected);
}

TEST_F(ListingTest, ExpertsShowsEachQuestionTheHostAsked) {
  TProcessResult r = Wexhost({"experts"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  for (const char* line : {"Name: WexAddStavik", "Comment: Stavik for properties", "Page:", "Style: esAddIn",
                           "State: [esEnabled]", "MenuText: WexAddClass", "Package: Stavik"}) {
    SCOPED_TRACE(line);
    // The line ends on both sides demand a whole line, so "Page:" matches only with nothing after
    // it. The one put before r.Out lets the first line of the output match as well.
    EXPECT_NE(("\n" + r.Out).find(std::string("\n") + line + "\n"), std::string::npos) << r.Out;
  }
  // The author differs from one user to the next, so only the label is expected, and below only
  // the end of the IDString.
  EXPECT_NE(r.Out.find("\nAuthor: "), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find(".WexAddClass\n"), std::string::npos) << "IDString: the author, then the module's name";
}

// Gives --package once before the command and once after it; both places must load the library.
// The package comes in addition to Stavik, whose expert is still listed.
TEST_F(ListingTest, ExtraPackageAddsItsExpertAndItems) {
  const std::string example = BuildLibrary("libWexExample.so");
  TProcessResult r = Wexhost({"--package", example, "experts"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("Name: WexAddStavik\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("Name: Wex Example\n"), std::string::npos) << r.Out;

  r = Wexhost({"menu", "--package", example});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("\"New Wex &Unit\""), std::string::npos) << r.Out;
}

TEST_F(ListingTest, SettingsGoWhereTheOptionOrTheEnvironmentSays) {
  // The Stavik module stores its author as the user's default when it loads.
  TProcessResult r = Wexhost({"--registry", Path("chosen.ini"), "menu"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(Read("chosen.ini").find("Author"), std::string::npos);
  // An author stored there would have left some text in the file.
  EXPECT_EQ(Read("registry.ini"), "") << "--registry wins over WEX_REGISTRY";

  TSpawnOptions env;
  // Set for the started process only, through the spawn options. This run has no --registry, so
  // the variable alone decides where the settings go.
  env.Env["WEX_REGISTRY"] = Path("from-env.ini");
  r = Wexhost({"experts"}, env);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(Read("from-env.ini").find("Author"), std::string::npos);
}

// Help and version are answers and not errors: status 0, with the text on standard output.
TEST_F(ListingTest, HelpAndVersion) {
  TProcessResult r = Wexhost({"--help"});
  EXPECT_EQ(r.Status, 0);
  for (const char* word : {"run", "menu", "experts", "script", "--package", "--registry", "--version", "Exit status"}) {
    SCOPED_TRACE(word);
    EXPECT_NE(r.Out.find(word), std::string::npos) << r.Out;
  }
  r = Wexhost({"run", "--help"});
  EXPECT_EQ(r.Status, 0);
  for (const char* word : {"--line", "--col", "--click", "--stdout", "--diff"}) {
    SCOPED_TRACE(word);
    EXPECT_NE(r.Out.find(word), std::string::npos) << r.Out;
  }
  r = Wexhost({"--version"});
  EXPECT_EQ(r.Status, 0);
  // rfind from position 0 tests how the text begins; the version after the name is left open.
  EXPECT_EQ(r.Out.rfind("wexhost ", 0), 0u) << r.Out;
}

}  // namespace
