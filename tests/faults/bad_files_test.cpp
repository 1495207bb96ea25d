// wexhost run on files that are not the tidy units it expects: NUL bytes,
// bytes that are not UTF-8, CR-only line ends, no line end at all, a line of
// 1 MB, a unit of 100 MB, binary junk, a folder. Each run does the job or
// refuses with a message "wexhost: ..." and exit status 2 (or 1 when the
// command itself reported an error), never crashes, ends before its deadline
// (a guard against hangs, not a timing) and holds at most a bounded multiple
// of the file's size in memory. A refused or failed run leaves the file as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "ChildProcess.h"
#include "build_paths.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr long kSanitizerFactor = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kSanitizerFactor = 3;
#else
constexpr long kSanitizerFactor = 1;
#endif
#else
constexpr long kSanitizerFactor = 1;
#endif

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The memory wexhost may hold for a file of `bytes`: about five copies of the
// unit at the peak (file, buffer, snapshot, lines, result) and room for the
// program and its packages.
long MemoryBoundKb(std::size_t bytes) {
  return kSanitizerFactor * (static_cast<long>(bytes / 1024) * 8 + 256 * 1024);
}

enum class TExpect { Ran, Refused, RanOrReported };

struct TCase {
  const char* Name;
  std::function<std::string()> Bytes;
  int Line;
  const char* Item;
  TExpect Expect;
  std::function<void(const std::string& before, const std::string& after)> Check;  // after a run that ran
};

std::string Unit(const std::string& end, const std::string& methodName = "P") {
  return "unit U;" + end + "interface" + end + "type" + end + "  T = class" + end + "    FX : Integer;" + end +
         "    procedure " + methodName + ";" + end + "  end;" + end + "implementation" + end + "end." + end;
}

std::string BigUnit() {
  std::string text = Unit("\r\n");
  text.resize(text.size() - std::string("end.\r\n").size());
  const std::string body =
      "procedure T.Filler;\r\nbegin\r\n  // a line that makes the unit large without many lines\r\nend;\r\n";
  text.reserve((100u << 20) + body.size() + 16);
  while (text.size() < (100u << 20)) text += body;
  return text + "end.\r\n";
}

const TCase kCases[] = {
    {"NUL bytes", [] { return "unit U;\r\n" + std::string(1, '\0') + "\r\nend.\r\n"; }, 1, "CopyMethod", TExpect::Refused,
     nullptr},
    {"bytes that are not UTF-8", [] { return Unit("\r\n", "\xff\xfe\xc3\x80P"); }, 6, "CopyMethod", TExpect::Ran,
     [](const std::string& before, const std::string& after) {
       EXPECT_NE(after.find("procedure T.\xff\xfe\xc3\x80P;"), std::string::npos) << "the bytes were not kept";
       EXPECT_EQ(after.substr(0, 60), before.substr(0, 60));
     }},
    {"CR-only line ends", [] { return Unit("\r"); }, 6, "CopyMethod", TExpect::Ran,
     [](const std::string&, const std::string& after) {
       EXPECT_EQ(after.find('\n'), std::string::npos) << "line ends other than CR were written";
       EXPECT_NE(after.find("\rprocedure T.P;\rbegin\r"), std::string::npos);
     }},
    {"no line end at all", [] { return std::string("type T = class procedure P; end;"); }, 1, "CopyMethod",
     TExpect::RanOrReported, nullptr},
    {"a line of 1 MB", [] { return Unit("\r\n").insert(0, "// " + std::string(1 << 20, 'x') + "\r\n"); }, 6,
     "PropertyReadWrite", TExpect::Ran,
     [](const std::string& before, const std::string& after) {
       EXPECT_EQ(after.substr(0, (1 << 20) + 5), before.substr(0, (1 << 20) + 5)) << "the long line changed";
       EXPECT_NE(after.find("property X : Integer read GetX write SetX;"), std::string::npos);
     }},
    {"a unit of 100 MB", BigUnit, 6, "CopyMethod", TExpect::Ran,
     [](const std::string& before, const std::string& after) {
       EXPECT_GT(after.size(), before.size());
       EXPECT_EQ(after.compare(0, 4096, before, 0, 4096), 0);
       EXPECT_NE(after.find("procedure T.P;\r\nbegin", after.size() - 4096), std::string::npos);
     }},
    {"binary junk", [] {
       std::mt19937 random(10);
       std::string junk(1 << 16, ' ');
       for (char& c : junk) c = static_cast<char>(1 + random() % 255);
       return junk;
     },
     3, "CopyMethod", TExpect::RanOrReported, nullptr},
};

class BadFiles : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wex-bad-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    wexhost_ = TestWexhost();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  TChildResult Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{wexhost_};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunChild(argv, folder_, {"WEX_REGISTRY=" + folder_ + "/registry.ini"}, 300);
  }

  std::string folder_, wexhost_;
};

TEST_F(BadFiles, RunDoesTheJobOrRefusesClearlyInBoundedMemory) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    const std::string before = c.Bytes();
    const std::string file = folder_ + "/unit.pas";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;

    const TChildResult r = Run({"run", "unit.pas", "--line", std::to_string(c.Line), "--click", c.Item});
    ASSERT_FALSE(r.Killed) << "wexhost did not end";
    EXPECT_EQ(r.Signal, 0) << "wexhost crashed: " << r.Err;
    EXPECT_LE(r.PeakRssKb, MemoryBoundKb(before.size()));
    const std::string after = ReadBytes(file);

    switch (c.Expect) {
      case TExpect::Ran:
        EXPECT_EQ(r.Status, 0) << r.Err;
        break;
      case TExpect::Refused:
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Err.rfind("wexhost: ", 0), 0u) << r.Err;
        break;
      case TExpect::RanOrReported:
        EXPECT_TRUE(r.Status == 0 || r.Status == 1) << r.Status << " " << r.Err;
        break;
    }
    if (r.Status != 0) {
      EXPECT_FALSE(r.Err.empty()) << "a failure without a message";
      EXPECT_TRUE(after == before) << "a run that did not succeed changed the file";
    } else if (c.Check) {
      c.Check(before, after);
    }
  }
}

TEST_F(BadFiles, WhatIsNotAReadableFileIsRefusedByName) {
  std::filesystem::create_directory(folder_ + "/folder.pas");
  for (const char* name : {"folder.pas", "missing.pas"}) {
    SCOPED_TRACE(name);
    const TChildResult r = Run({"run", name, "--line", "1", "--click", "CopyMethod"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Err.rfind("wexhost: ", 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find(name), std::string::npos) << r.Err;
  }
}

// Standard output closed: every command that writes there (the help and the
// version too) fails with status 2 and says so, instead of reporting success.
TEST_F(BadFiles, OutputThatCannotBeWrittenIsAFailure) {
  std::ofstream(folder_ + "/unit.pas", std::ios::binary) << ReadBytes(TestSourceDir() + "/examples/Stacks.pas");
  const std::vector<std::vector<std::string>> commands = {
      {"--help"}, {"--version"}, {"run", "--help"}, {"menu"}, {"experts"},
      {"run", "unit.pas", "--line", "14", "--click", "CopyMethod", "--stdout"},
      {"run", "unit.pas", "--line", "14", "--click", "CopyMethod", "--diff"}};
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command.front() + (command.size() > 1 ? " " + command[1] : ""));
    std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$@\" >&-", "sh", wexhost_};
    argv.insert(argv.end(), command.begin(), command.end());
    const TChildResult r = RunChild(argv, folder_, {"WEX_REGISTRY=" + folder_ + "/registry.ini"}, 300);
    EXPECT_EQ(r.Signal, 0) << r.Err;
    EXPECT_EQ(r.Status, 2) << r.Err;
    EXPECT_NE(r.Err.find("wexhost: cannot write to standard output"), std::string::npos) << r.Err;
  }
}

}  // namespace
