// A real client: Neovim (Debian's package `neovim`), headless, with its
// built-in LSP client started on `wexhost lsp` (or, where wexhost has no lsp
// command, the test program wexlsp_stdio) opens an example unit, applies
// "Copy Method" from the code actions of a method line and writes the file,
// which must then hold what the host itself makes of it; and shows the
// diagnostics of a unit, which follow an edit of the buffer.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "lsp_support.h"
#include "build_paths.h"

namespace {

// Tries the PATH entries in order and answers the first candidate this process may execute, or an
// empty string when there is none, which the tests take as a reason to skip.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // The fallback is for an unset PATH only. One that is set but empty gives a single empty entry,
  // so the candidate is the bare program name, relative to the current directory.
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // Without a further colon, find gives npos, which min cuts to the size. For "/usr/bin:/bin"
    // the ends are 8 and 13; start then becomes 14, past the size of 13, and the loop stops.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// Inside single quotes the shell takes every character literally except the quote itself, so each
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. JSON
// and multi-line text pass through unchanged.
std::string ShellQuote(const std::string& s) {
  std::string quoted = "'";
  for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

/// Runs a shell command line; answers its exit status (-1 when it did not exit).
int Shell(const std::string& command) {
  // std::system waits for the command and gives a wait status, not an exit code, hence the macros.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LspNeovimTest : public TLspTest {
 protected:
  /// The server's command line: `wexhost lsp` when that answers initialize, else wexlsp_stdio.
  std::vector<std::string> ServerCommand(const std::string& registry) {
    const std::filesystem::path bin = std::filesystem::path(TestBuildDir()) / "bin";
    const std::string wexhost = (bin / "wexhost").string();
    if (::access(wexhost.c_str(), X_OK) == 0) {
      const std::string in = Folder() + "/probe.in";
      const std::string out = Folder() + "/probe.out";
      WriteFileBytes(in, Frame(json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                                    {"params", {{"capabilities", json::object()}}}}) +
                             Frame(json{{"jsonrpc", "2.0"}, {"method", "exit"}}));
      // The exit status is left unused because the protocol has a server end with 1 when exit
      // comes without shutdown. Only the output decides.
      Shell("WEX_REGISTRY=" + ShellQuote(registry) + " " + ShellQuote(wexhost) + " lsp <" + ShellQuote(in) + " >" +
            ShellQuote(out) + " 2>/dev/null");
      if (ReadFileBytes(out).find("\"capabilities\"") != std::string::npos) {
        std::cout << "[ INFO     ] server: wexhost lsp\n";
        return {wexhost, "lsp"};
      }
    }
    std::cout << "[ INFO     ] server: wexlsp_stdio (wexhost lsp does not answer yet)\n";
    // The registry goes in as an argument here, while wexhost gets it through WEX_REGISTRY, which
    // both tests set for nvim.
    return {(bin / "wexlsp_stdio").string(), "--registry", registry};
  }
};

TEST_F(LspNeovimTest, CopyMethodFromTheCodeActionsOfAMethodLine) {
  const std::string nvim = FindOnPath("nvim");
  if (nvim.empty()) GTEST_SKIP() << "nvim is not installed (Debian package neovim): the real-client test is skipped";

  const std::string source = (std::filesystem::path(TestSourceDir()) / "examples" / "Stacks.pas").string();
  const std::string original = ReadFileBytes(source);
  ASSERT_FALSE(original.empty()) << source;
  // Neovim writes the file it edits, so it gets a copy and the example in the source tree stays as
  // it is.
  const std::string file = Folder() + "/Stacks.pas";
  WriteFileBytes(file, original);
  const std::size_t at = original.find("procedure Push");
  ASSERT_NE(at, std::string::npos);
  const int line = 1 + static_cast<int>(std::count(original.begin(), original.begin() + static_cast<long>(at), '\n'));

  const std::string registry = Folder() + "/registry.ini";
  const std::string script = (std::filesystem::path(TestSourceDir()) / "tests" / "lsp" /
                              "neovim_copy_method.lua").string();
  const std::string errors = Folder() + "/nvim.err";
  // HOME and the XDG folders point into the test's folder, and --clean, -n and -i NONE keep user
  // configuration, swap files and shada out of the run. ServerCommand runs its probe while this
  // string is built, before nvim starts.
  const std::string command =
      "HOME=" + ShellQuote(Folder()) + " XDG_STATE_HOME=" + ShellQuote(Folder()) +
      " XDG_DATA_HOME=" + ShellQuote(Folder()) + " XDG_CONFIG_HOME=" + ShellQuote(Folder()) +
      " WEX_REGISTRY=" + ShellQuote(registry) + " WEX_LSP_CMD=" + ShellQuote(json(ServerCommand(registry)).dump()) +
      " WEX_LSP_FILE=" + ShellQuote(file) + " WEX_LSP_LINE=" + std::to_string(line) + " " + ShellQuote(nvim) +
      " --headless --clean -n -i NONE -c " + ShellQuote("luafile " + script) + " </dev/null >/dev/null 2>" +
      ShellQuote(errors);
  ASSERT_EQ(Shell(command), 0) << ReadFileBytes(errors);

  // Runs after nvim has ended, in this process and on a separate file, host-Stacks.pas, with the
  // same registry file.
  const std::string expected = HostResult("Stacks.pas", original, line, "CopyMethod");
  // Without this, a command that changed nothing on either side would pass the comparison below.
  ASSERT_NE(expected, original);
  EXPECT_EQ(ReadFileBytes(file), expected);
}

TEST_F(LspNeovimTest, DiagnosticsAppearAndFollowAnEdit) {
  const std::string nvim = FindOnPath("nvim");
  if (nvim.empty()) GTEST_SKIP() << "nvim is not installed (Debian package neovim): the real-client test is skipped";
  const std::string file = Folder() + "/Counters.pas";
  WriteFileBytes(file,
                 "unit Counters;\n{$mode objfpc}{$H+}\ninterface\ntype\n  TCounter = class\n    procedure Reset;\n"
                 "    procedure Step;\n  end;\nimplementation\nprocedure TCounter.Step;\nbegin\nend;\nend.\n");
  const std::string registry = Folder() + "/registry.ini";
  const std::string script = (std::filesystem::path(TestSourceDir()) / "tests" / "lsp" / "neovim_diagnostics.lua").string();
  const std::string errors = Folder() + "/nvim.err";
  const std::string report = Folder() + "/report.txt";
  const std::string command =
      "HOME=" + ShellQuote(Folder()) + " XDG_STATE_HOME=" + ShellQuote(Folder()) +
      " XDG_DATA_HOME=" + ShellQuote(Folder()) + " XDG_CONFIG_HOME=" + ShellQuote(Folder()) +
      " WEX_REGISTRY=" + ShellQuote(registry) + " WEX_LSP_CMD=" + ShellQuote(json(ServerCommand(registry)).dump()) +
      " WEX_LSP_FILE=" + ShellQuote(file) + " WEX_LSP_REPORT=" + ShellQuote(report) +
      " WEX_LSP_BODY=" + ShellQuote("procedure TCounter.Reset;\nbegin\nend;") + " " + ShellQuote(nvim) +
      " --headless --clean -n -i NONE -c " + ShellQuote("luafile " + script) + " </dev/null >/dev/null 2>" +
      ShellQuote(errors);
  ASSERT_EQ(Shell(command), 0) << ReadFileBytes(errors);
  EXPECT_EQ(ReadFileBytes(report), "6: `TCounter.Reset` is declared but has no body\n--\n");
}

}  // namespace
