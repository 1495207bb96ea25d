// Findings of the settings-store fuzz target.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "vcl/Registry.h"

namespace {

class RegistryFinding : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "wex-regress-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    SetRegistryFile(folder_ + "/registry.ini");
  }
  void TearDown() override {
    SetRegistryFile("");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  void WriteStore(const std::string& text) { std::ofstream(folder_ + "/registry.ini", std::ios::binary) << text; }

  std::string folder_;
};

// A store edited by hand may name one section twice (sections compare
// ignoring case). ReadString answers from the first of them, and WriteString
// writes into that one too: a value written into the last would not read back
// and the old one would keep answering.
// Fuzz input: tests/fuzz/regressions/inputs/registry/duplicate_section.
TEST_F(RegistryFinding, AValueWrittenIntoASectionNamedTwiceReadsBack) {
  WriteStore("[\\Software\\Vantrel Software\\Plovik]\nAuthor='old'\n"
             "[\\Software\\Vantrel Software\\plovik]\nX='1'\n");
  TRegIniFile reg("\\Software\\Vantrel Software");
  reg.WriteString("Plovik", "Author", "new");
  EXPECT_EQ(reg.ReadString("Plovik", "Author", ""), "new");
  EXPECT_EQ(reg.ReadString("Plovik", "X", ""), "1");
}

}  // namespace
