// Runs a rewritten text keeps from the old one: every run found must hold
// equal bytes on both sides, in order, and the long runs of a few scattered
// changes must be found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/KeptRuns.h"

namespace {

std::string Lines(int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += "  Field" + std::to_string(i) + ": Integer;\r\n";
  return text;
}

TEST(KeptRunsTest, RunsHoldEqualBytesInOrderAndCoverWhatAFewChangesKeep) {
  const TKeptRunLimits limits{256, 64, 512, 4};
  const std::string body = Lines(0, 400);  // about 10 KB
  struct Row {
    const char* name;
    std::string before, now;
    std::size_t kept;  // at least this many bytes lie in runs
  };
  const Row rows[] = {
      {"lines added at both ends", "A" + body + "B", "X" + Lines(900, 3) + body + Lines(901, 5) + "Y", body.size()},
      {"lines added in three places", "A" + Lines(0, 100) + Lines(100, 200) + Lines(300, 100) + "B",
       "X" + Lines(0, 100) + "new\r\n" + Lines(100, 200) + "other\r\n" + Lines(300, 100) + "Y", body.size() - 200},
      {"lines removed", "A" + Lines(0, 150) + Lines(500, 20) + Lines(150, 250) + "B", "X" + body + "Y",
       body.size() - 200},
      {"nothing in common", "A" + body + "B", "X" + std::string(body.size(), '#') + "Y", 0},
      {"too short to search", "A" + Lines(0, 5) + "B", "X" + Lines(0, 5) + "Y", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<TKeptRun> runs = FindKeptRuns(row.before, row.now, limits);
    std::size_t kept = 0, oldEnd = 0, newEnd = 0;
    for (const TKeptRun& run : runs) {
      EXPECT_GE(run.Length, limits.MinRun);
      EXPECT_GE(run.Old, oldEnd);
      EXPECT_GE(run.New, newEnd);
      EXPECT_EQ(row.before.substr(run.Old, run.Length), row.now.substr(run.New, run.Length));
      oldEnd = run.Old + run.Length;
      newEnd = run.New + run.Length;
      kept += run.Length;
    }
    EXPECT_GE(kept, row.kept);
    if (row.kept == 0) {
      EXPECT_TRUE(runs.empty());
    }
  }
  // The default limits leave ordinary edits alone.
  EXPECT_TRUE(FindKeptRuns("A" + body + "B", "X" + body + "Y").empty());
}

}  // namespace
