// The bash completion of wexhost (host/wexhost/completion/wexhost.bash): bash
// sources it, and its function completes a command line as bash would ask it
// to (COMP_WORDS, COMP_CWORD), in a folder of a few files.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "build_paths.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// What bash prints for `script`, run in `folder` with the completion sourced
// (as bash-completion loads it: in a shell with no other setup).
std::string Bash(const fs::path& folder, const std::string& script) {
  const std::string file = TestSourceDir() + "/host/wexhost/completion/wexhost.bash";
  const std::string command = "cd " + Quoted(folder.string()) + " && bash --norc --noprofile -c " +
                              Quoted("source " + Quoted(file) + " || exit 9\n" + script) + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\n(bash failed)";
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/wexhost-completion.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    for (const char* file : {"Stacks.pas", "Counters.pp", "notes.txt", "My Unit.pas", "libMine.so"})
      std::ofstream(dir_ / file) << "unit X;\n";
    fs::create_directory(dir_ / "units");
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// The completions of the last word of `words` (words[0] is the program).
  std::vector<std::string> Complete(std::vector<std::string> words) {
    std::string script = "COMP_WORDS=(";
    for (const std::string& word : words) script += Quoted(word) + ' ';
    script += ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) +
              "\n_wexhost\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    std::vector<std::string> found = Lines(Bash(dir_, script));
    found.erase(std::remove(found.begin(), found.end(), ""), found.end());
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir_;
};

TEST_F(CompletionTest, IsTheCompletionOfWexhost) {
  EXPECT_EQ(Bash(dir_, "complete -p wexhost"), "complete -F _wexhost wexhost\n");
}

using TWords = std::vector<std::string>;

TEST_F(CompletionTest, CompletesCommandsOptionsAndUnits) {
  const struct {
    TWords Words;
    TWords Expected;
  } cases[] = {
      {{"wexhost", ""}, {"experts", "jump", "lsp", "menu", "run", "script"}},
      {{"wexhost", "s"}, {"script"}},
      {{"wexhost", "--r"}, {"--registry"}},
      // run's own options and the program's, which it takes too.
      {{"wexhost", "run", "Stacks.pas", "--"},
       {"--click", "--col", "--diff", "--force", "--fpc-source", "--help", "--include-path", "--line", "--package",
        "--registry", "--stdout", "--unit-path", "--version"}},
      {{"wexhost", "lsp", "--"},
       {"--force", "--fpc-source", "--help", "--include-path", "--package", "--registry", "--unit-path", "--version"}},
      {{"wexhost", "menu", "--"}, {"--force", "--help", "--package", "--registry", "--version"}},
      // The unit: Object Pascal files and folders, names with blanks whole.
      {{"wexhost", "run", ""}, {"Counters.pp", "My Unit.pas", "Stacks.pas", "units"}},
      {{"wexhost", "--force", "run", "S"}, {"Stacks.pas"}},
      {{"wexhost", "script", "n"}, {"notes.txt"}},
      {{"wexhost", "--package", ""}, {"libMine.so", "units"}},
      {{"wexhost", "run", "Stacks.pas", "--line", ""}, {}},
      // The source path options take folders only, and the word after one is no command.
      {{"wexhost", "run", "--unit-path", ""}, {"units"}},
      {{"wexhost", "script", "--unit-path", "units", "n"}, {"notes.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Words));
    EXPECT_EQ(Complete(c.Words), c.Expected);
  }
}

// --click takes the names and the captions (without '&') of the items that
// the loaded packages put in the menu: those of a --package on the line too.
TEST_F(CompletionTest, CompletesTheItemsOfTheMenuWithThePackagesOfTheLine) {
  const std::string wexhost = TestWexhost();
  const TWords copy = Complete({wexhost, "run", "Stacks.pas", "--line", "14", "--click", "Cop"});
  for (const char* item : {"CopyMethod", "Copy\\ Method"})
    EXPECT_NE(std::find(copy.begin(), copy.end(), item), copy.end()) << item << " in " << ::testing::PrintToString(copy);
  EXPECT_EQ(std::find(copy.begin(), copy.end(), "CompleteMethod"), copy.end());

  // A quoted word gets the caption as it is, for bash to close the quote.
  const TWords quoted = Complete({wexhost, "run", "--click", "\"Complete M"});
  EXPECT_EQ(quoted, TWords{"Complete Method"});

  const std::string example = TestBuildDir() + "/lib/libWexExample.so";
  EXPECT_EQ(Complete({wexhost, "run", "--click", "NewWexU"}), TWords{});
  EXPECT_EQ(Complete({wexhost, "--package", example, "run", "--click", "NewWexU"}), TWords{"NewWexUnit"});
}

}  // namespace
