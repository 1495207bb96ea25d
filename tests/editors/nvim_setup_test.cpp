// editors/nvim/wexhost.lua as a user loads it: Neovim (Debian's `neovim`),
// headless, started with the file as its init and the built wexhost first on
// the PATH (or named by vim.g.wexhost_cmd, with no wexhost on the PATH),
// opens a copy of an example unit under a lower-case and an upper-case name.
// The buffer must be Pascal, the wexhost client attached, and the method
// line's code actions must offer Copy Method.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "build_paths.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

std::string ShellQuote(const std::string& s) {
  std::string quoted = "'";
  for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

/// The values of the result file's lines "key: value" for one key, in order.
std::vector<std::string> Values(const std::string& result, const std::string& key) {
  std::vector<std::string> values;
  const std::string prefix = key + ": ";
  for (std::size_t start = 0; start < result.size();) {
    std::size_t end = result.find('\n', start);
    if (end == std::string::npos) end = result.size();
    const std::string line = result.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) values.push_back(line.substr(prefix.size()));
    start = end + 1;
  }
  return values;
}

struct TSetupCase {
  const char* Name;      // the test's name
  const char* File;      // the unit's file name
  bool CommandSetting;   // wexhost named by vim.g.wexhost_cmd rather than found on the PATH
};

class NvimSetupTest : public ::testing::TestWithParam<TSetupCase> {};

TEST_P(NvimSetupTest, AttachesAndOffersCopyMethodOnAMethodLine) {
  const std::string nvim = FindOnPath("nvim");
  if (nvim.empty()) GTEST_SKIP() << "nvim is not installed (Debian package neovim)";
  const fs::path bin = fs::path(TestBuildDir()) / "bin";
  ASSERT_EQ(::access((bin / "wexhost").c_str(), X_OK), 0) << "wexhost is not built in " << bin;

  const fs::path source = fs::path(TestSourceDir());
  const std::string unit = ReadFile(source / "examples" / "Stacks.pas");
  ASSERT_FALSE(unit.empty());
  const std::size_t at = unit.find("procedure Push");
  ASSERT_NE(at, std::string::npos);
  const long line = 1 + std::count(unit.begin(), unit.begin() + static_cast<long>(at), '\n');

  const fs::path folder = fs::temp_directory_path() /
                          ("wex-nvim-setup-" + std::to_string(::getpid()) + "-" + GetParam().Name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / GetParam().File;
  std::ofstream(file, std::ios::binary) << unit;

  const fs::path result = folder / "result.txt";
  const fs::path errors = folder / "nvim.err";
  const std::string q = ShellQuote(folder.string());
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  const std::string setting =
      "lua vim.g.wexhost_cmd = { [[" + (bin / "wexhost").string() + "]], 'lsp' }";
  const std::string command =
      "cd " + q + " && HOME=" + q + " XDG_STATE_HOME=" + q + " XDG_DATA_HOME=" + q + " XDG_CONFIG_HOME=" + q +
      " WEX_REGISTRY=" + ShellQuote((folder / "registry.ini").string()) +
      " PATH=" + ShellQuote(GetParam().CommandSetting ? path : bin.string() + ":" + path) +
      " WEX_LSP_LINE=" + std::to_string(line) + " WEX_RESULT=" + ShellQuote(result.string()) + " " +
      ShellQuote(nvim) + " --headless -n -i NONE" +
      (GetParam().CommandSetting ? " --cmd " + ShellQuote(setting) : std::string()) + " -u " +
      ShellQuote((source / "editors" / "nvim" / "wexhost.lua").string()) + " -c " +
      ShellQuote("luafile " + (source / "tests" / "editors" / "nvim_check.lua").string()) + " " +
      ShellQuote(file.string()) + " </dev/null >/dev/null 2>" + ShellQuote(errors.string());
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(errors);

  const std::string found = ReadFile(result);
  EXPECT_EQ(Values(found, "error"), std::vector<std::string>{}) << found;
  EXPECT_EQ(Values(found, "filetype"), std::vector<std::string>{"pascal"}) << found;
  EXPECT_EQ(Values(found, "client"), std::vector<std::string>{"wexhost"}) << found << ReadFile(errors);
  const std::string server = GetParam().CommandSetting ? (bin / "wexhost").string() : "wexhost";
  EXPECT_EQ(Values(found, "cmd"), std::vector<std::string>{server + " lsp"}) << found;
  const std::vector<std::string> titles = Values(found, "title");
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Copy Method"), titles.end()) << found;
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, NvimSetupTest,
                         ::testing::Values(TSetupCase{"Lower", "Stacks.pas", false},
                                           TSetupCase{"Upper", "STACKS.PAS", false},
                                           TSetupCase{"CommandSetting", "Stacks.pas", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
