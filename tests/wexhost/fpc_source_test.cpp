// The installed Free Pascal sources that wexhost gives the packages when
// neither the command line nor the settings name them: the highest version
// that holds rtl/, versions compared number by number.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "wexhost/SourcePathOptions.h"

namespace {

namespace fs = std::filesystem;

TEST(DefaultFpcSource, TakesTheHighestVersionThatHoldsRtl) {
  char pattern[] = "/tmp/wex-fpcsrc-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  EXPECT_EQ(DefaultFpcSource(root.string()), "") << "no version";
  EXPECT_EQ(DefaultFpcSource((root / "missing").string()), "");
  const struct {
    const char* Version;
    bool Rtl;
    const char* Newest;   // after this one is added
  } steps[] = {
      {"3.0.4", true, "3.0.4"},
      {"3.2.2", true, "3.2.2"},
      {"3.9.9", false, "3.2.2"},   // no rtl/: no sources
      {"3.10.0", true, "3.10.0"},  // 10 after 2, not before
      {"3.10", true, "3.10.0"},    // fewer numbers, the same start: older
      {"latest", true, "3.10.0"},  // no version
      {"4", true, "4"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Version);
    fs::create_directories(root / step.Version / (step.Rtl ? "rtl" : "packages"));
    EXPECT_EQ(DefaultFpcSource(root.string()), (root / step.Newest).string());
  }
  fs::remove_all(root);
}

TEST(AbsoluteFolder, RelativeFoldersAreTakenFromTheWorkingFolder) {
  const std::string here = fs::current_path().string();
  EXPECT_EQ(AbsoluteFolder("units"), here + "/units");
  EXPECT_EQ(AbsoluteFolder("./a/../b/"), here + "/b");
  EXPECT_EQ(AbsoluteFolder("/"), "/");
  EXPECT_EQ(AbsoluteFolder("/x//y/"), "/x/y");
}

}  // namespace
