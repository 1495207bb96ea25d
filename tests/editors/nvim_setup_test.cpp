// editors/nvim/wexhost.lua as a user loads it: Neovim (Debian's `neovim`),
// headless, started with the file as its init and the built wexhost first on
// the PATH (or named by vim.g.wexhost_cmd, with no wexhost on the PATH),
// opens a copy of an example unit under a lower-case and an upper-case name.
// The buffer must be Pascal, the wexhost client attached, and the method
// line's code actions must offer Copy Method. On a unit with one method body,
// Neovim shows the warning of the method without one, and
// vim.lsp.buf.implementation on the other's declaration lands on its body.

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

long LineOf(const std::string& text, const std::string& needle) {
  const std::size_t at = text.find(needle);
  if (at == std::string::npos) return 0;
  return 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
}

struct TNvimRun {
  bool Exited = false;   // Neovim ended with status 0
  std::string Result;    // what nvim_check.lua wrote
  std::string Errors;    // Neovim's standard error
};

/// Neovim with editors/nvim/wexhost.lua as its init, on a copy of `unit` named
/// `fileName` in a folder of its own, with the built wexhost first on the PATH
/// or (commandSetting) named by vim.g.wexhost_cmd; nvim_check.lua asks for the
/// code actions of `line` and, where `implementationLine` is not 0, goes to the
/// implementation of the declaration there.
TNvimRun RunNvim(const std::string& name, const std::string& fileName, const std::string& unit, long line,
                 long implementationLine, bool commandSetting) {
  const std::string nvim = FindOnPath("nvim");
  const fs::path bin = fs::path(TestBuildDir()) / "bin";
  const fs::path source = fs::path(TestSourceDir());
  const fs::path folder = fs::temp_directory_path() / ("wex-nvim-setup-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / fileName;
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
      " PATH=" + ShellQuote(commandSetting ? path : bin.string() + ":" + path) +
      " WEX_LSP_LINE=" + std::to_string(line) +
      (implementationLine ? " WEX_IMPLEMENTATION_LINE=" + std::to_string(implementationLine) : std::string()) +
      " WEX_RESULT=" + ShellQuote(result.string()) + " " + ShellQuote(nvim) + " --headless -n -i NONE" +
      (commandSetting ? " --cmd " + ShellQuote(setting) : std::string()) + " -u " +
      ShellQuote((source / "editors" / "nvim" / "wexhost.lua").string()) + " -c " +
      ShellQuote("luafile " + (source / "tests" / "editors" / "nvim_check.lua").string()) + " " +
      ShellQuote(file.string()) + " </dev/null >/dev/null 2>" + ShellQuote(errors.string());
  const int status = std::system(command.c_str());
  TNvimRun run{WIFEXITED(status) && WEXITSTATUS(status) == 0, ReadFile(result), ReadFile(errors)};
  fs::remove_all(folder);
  return run;
}

/// Skips without Neovim; fails without a built wexhost.
#define WEX_NEEDS_NVIM_AND_WEXHOST()                                                             \
  if (FindOnPath("nvim").empty()) GTEST_SKIP() << "nvim is not installed (Debian package neovim)"; \
  ASSERT_EQ(::access((fs::path(TestBuildDir()) / "bin" / "wexhost").c_str(), X_OK), 0) << "wexhost is not built"

struct TSetupCase {
  const char* Name;      // the test's name
  const char* File;      // the unit's file name
  bool CommandSetting;   // wexhost named by vim.g.wexhost_cmd rather than found on the PATH
};

class NvimSetupTest : public ::testing::TestWithParam<TSetupCase> {};

TEST_P(NvimSetupTest, AttachesAndOffersCopyMethodOnAMethodLine) {
  WEX_NEEDS_NVIM_AND_WEXHOST();
  const std::string unit = ReadFile(fs::path(TestSourceDir()) / "examples" / "Stacks.pas");
  const long line = LineOf(unit, "procedure Push");
  ASSERT_NE(line, 0);

  const TNvimRun run = RunNvim(GetParam().Name, GetParam().File, unit, line, 0, GetParam().CommandSetting);
  ASSERT_TRUE(run.Exited) << run.Errors;
  const std::string& found = run.Result;
  EXPECT_EQ(Values(found, "error"), std::vector<std::string>{}) << found;
  EXPECT_EQ(Values(found, "filetype"), std::vector<std::string>{"pascal"}) << found;
  EXPECT_EQ(Values(found, "client"), std::vector<std::string>{"wexhost"}) << found << run.Errors;
  const std::string server =
      GetParam().CommandSetting ? (fs::path(TestBuildDir()) / "bin" / "wexhost").string() : "wexhost";
  EXPECT_EQ(Values(found, "cmd"), std::vector<std::string>{server + " lsp"}) << found;
  const std::vector<std::string> titles = Values(found, "title");
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Copy Method"), titles.end()) << found;
  const std::vector<std::string> diagnostics = Values(found, "diagnostic");
  const std::string pop = std::to_string(LineOf(unit, "function Pop")) + " WARN `TStack.Pop` is declared but has no body";
  EXPECT_NE(std::find(diagnostics.begin(), diagnostics.end(), pop), diagnostics.end()) << found;
}

// One method with a body, one without, in CR LF line ends as a unit written
// on Windows has them.
TEST(NvimLanguageFeaturesTest, WarnsOfAMethodWithoutBodyAndGoesToTheBody) {
  WEX_NEEDS_NVIM_AND_WEXHOST();
  const std::string unit =
      "unit Shapes;\r\n\r\ninterface\r\n\r\ntype\r\n  TShape = class(TObject)\r\n  public\r\n"
      "    procedure Draw;\r\n    procedure Move(X, Y: Integer);\r\n  end;\r\n\r\nimplementation\r\n\r\n"
      "procedure TShape.Draw;\r\nbegin\r\nend;\r\n\r\nend.\r\n";
  const long draw = LineOf(unit, "procedure Draw");
  const long move = LineOf(unit, "procedure Move");
  const long body = LineOf(unit, "procedure TShape.Draw");

  const TNvimRun run = RunNvim("Features", "Shapes.pas", unit, draw, draw, false);
  ASSERT_TRUE(run.Exited) << run.Errors;
  const std::string& found = run.Result;
  EXPECT_EQ(Values(found, "error"), std::vector<std::string>{}) << found;
  EXPECT_EQ(Values(found, "diagnostic"),
            std::vector<std::string>{std::to_string(move) + " WARN `TShape.Move` is declared but has no body"})
      << found;
  EXPECT_EQ(Values(found, "implementation"), std::vector<std::string>{std::to_string(body)}) << found;
}

INSTANTIATE_TEST_SUITE_P(Cases, NvimSetupTest,
                         ::testing::Values(TSetupCase{"Lower", "Stacks.pas", false},
                                           TSetupCase{"Upper", "STACKS.PAS", false},
                                           TSetupCase{"CommandSetting", "Stacks.pas", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
