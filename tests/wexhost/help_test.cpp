// Each command's --help: every option the parser takes for it (its own and
// wexhost's) is listed, and its exit statuses are its own; the program shows
// exactly that help.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "wexhost/CommandLine.h"

namespace {

// The statuses that a help's "Exit status:" section lists ("  0  ..." lines).
std::set<int> ListedStatuses(const std::string& help) {
  const std::size_t section = help.find("Exit status:\n");
  if (section == std::string::npos) return {};
  std::set<int> statuses;
  for (std::size_t at = section; (at = help.find("\n  ", at)) != std::string::npos; ++at) {
    const std::string_view line = std::string_view(help).substr(at + 3, 3);
    if (line.size() == 3 && line[0] >= '0' && line[0] <= '9' && line.substr(1) == "  ") statuses.insert(line[0] - '0');
  }
  return statuses;
}

// Whether `help` has a line that starts with the option's name (after the
// indent), as CLI11 lists an option: "  --line N REQUIRED   Cursor line".
bool Lists(const std::string& help, const CLI::Option& option) {
  const std::string name = option.get_name(false, true);   // "--line", "-h,--help", "FILE"
  return help.find("\n  " + name + ' ') != std::string::npos;
}

struct THelpCase {
  const char* Command;
  std::set<int> Statuses;
  const char* OwnWords;      // a phrase of this command's exit statuses
  const char* ForeignWords;  // one of another command's, which must not be here
};

const THelpCase kCases[] = {
    {"run", {0, 1, 2}, "the clicked command raised", "shutdown"},
    {"script", {0, 1, 2}, "the script stops there", "shutdown"},
    {"menu", {0, 2}, "the listing was written", "the clicked command raised"},
    {"experts", {0, 2}, "the listing was written", "the clicked command raised"},
    {"lsp", {0, 1, 2}, "the client asked for shutdown", "the clicked command raised"},
};

void PrintTo(const THelpCase& c, std::ostream* os) { *os << c.Command; }

class HelpTest : public ::testing::TestWithParam<THelpCase> {};

TEST_P(HelpTest, ListsEveryOptionTheCommandTakesAndItsOwnExitStatuses) {
  const THelpCase& c = GetParam();
  TCommandLine line;
  const CLI::App* command = line.App.get_subcommand(c.Command);
  const std::string help = command->help();

  std::vector<const CLI::Option*> options = command->get_options();
  for (const CLI::Option* option : ProgramOptions(line.App)) options.push_back(option);
  ASSERT_GT(options.size(), 4u) << "the command's help and the program's four options at least";
  for (const CLI::Option* option : options)
    EXPECT_TRUE(Lists(help, *option)) << option->get_name(false, true) << " is not in:\n" << help;

  EXPECT_EQ(ListedStatuses(help), c.Statuses) << help;
  EXPECT_NE(help.find(c.OwnWords), std::string::npos) << help;
  EXPECT_EQ(help.find(c.ForeignWords), std::string::npos) << help;
}

// The help the program prints is the parser's, and it counts as a run that worked.
TEST_P(HelpTest, TheProgramPrintsTheParsersHelp) {
  const char* wexhost = std::getenv("WEXHOST");
  ASSERT_NE(wexhost, nullptr) << "WEXHOST names the program under test";
  const std::string command = std::string("'") + wexhost + "' " + GetParam().Command + " --help";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  TCommandLine line;
  EXPECT_EQ(out, line.App.get_subcommand(GetParam().Command)->help("wexhost"));
}

INSTANTIATE_TEST_SUITE_P(Commands, HelpTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Command); });

TEST(ProgramHelpTest, NamesEveryCommandAndHowToGetItsHelp) {
  TCommandLine line;
  const std::string help = line.App.help();
  for (const CLI::App* command : line.App.get_subcommands({}))
    EXPECT_NE(help.find("\n  " + command->get_name() + ' '), std::string::npos) << command->get_name();
  for (const CLI::Option* option : line.App.get_options()) EXPECT_TRUE(Lists(help, *option)) << option->get_name();
  EXPECT_NE(help.find("wexhost COMMAND --help"), std::string::npos) << help;
}

}  // namespace
