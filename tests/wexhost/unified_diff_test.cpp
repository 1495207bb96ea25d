// The unified diff that `wexhost run --diff` prints.

#include "wexhost/UnifiedDiff.h"

#include <gtest/gtest.h>

namespace {

// Checks UnifiedDiff on pairs of short texts against the exact expected output, then on one large
// text where a single inserted line must give a single small hunk. The table covers hunk ranges,
// context, missing final line ends and the different kinds of line end.
struct Row {
  const char* name;
  std::string before, after;
  std::string diff;   // without the two header lines; "" for none
};

TEST(UnifiedDiff, Table) {
  const Row rows[] = {
      {"equal texts", "a\nb\n", "a\nb\n", ""},
      {"one line changed", "a\nb\nc\n", "a\nX\nc\n", "@@ -1,3 +1,3 @@\n a\n-b\n+X\n c\n"},
      {"context is three lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\n2\n3\n4\nX\n6\n7\n8\n9\n",
       "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+X\n 6\n 7\n 8\n"},
      {"lines added at the start", "a\n", "X\nY\na\n", "@@ -1 +1,3 @@\n+X\n+Y\n a\n"},
      {"everything removed", "a\nb\n", "", "@@ -1,2 +0,0 @@\n-a\n-b\n"},
      {"into an empty file", "", "a\n", "@@ -0,0 +1 @@\n+a\n"},
      {"changes far apart make two hunks", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", "X\n2\n3\n4\n5\n6\n7\n8\n9\nY\n",
       "@@ -1,4 +1,4 @@\n-1\n+X\n 2\n 3\n 4\n@@ -7,4 +7,4 @@\n 7\n 8\n 9\n-10\n+Y\n"},
      {"changes six lines apart share a hunk", "1\n2\n3\n4\n5\n6\n7\n8\n", "X\n2\n3\n4\n5\n6\n7\nY\n",
       "@@ -1,8 +1,8 @@\n-1\n+X\n 2\n 3\n 4\n 5\n 6\n 7\n-8\n+Y\n"},
      {"dropped lines before added ones", "a\nb\nc\n", "a\nX\nY\nc\n", "@@ -1,3 +1,4 @@\n a\n-b\n+X\n+Y\n c\n"},
      {"no line end at the end", "a\nb", "a\nb\n", "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
      {"CR LF kept in every line", "a\r\nb\r\n", "a\r\nX\r\n", "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+X\r\n"},
      {"a line end changed", "a\r\nb\r\n", "a\nb\r\n", "@@ -1,2 +1,2 @@\n-a\r\n+a\n b\r\n"},
      {"lone CR shown as LF", "a\rb\r", "a\rX\r", "@@ -1,2 +1,2 @@\n a\n-b\n+X\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string header = "--- old.pas\n+++ new.pas\n";
    // Equal texts must give an empty string, without even the header lines.
    EXPECT_EQ(UnifiedDiff(row.before, row.after, "old.pas", "new.pas"), row.diff.empty() ? "" : header + row.diff);
  }
}

TEST(UnifiedDiff, LargeFileWithASmallEditGivesOneSmallHunk) {
  std::string before, after;
  for (int i = 0; i < 200000; ++i) {
    // The text repeats every 97 lines, so no line is unique and the match cannot be found by
    // content alone.
    const std::string line = "line " + std::to_string(i % 97) + "\n";
    before += line;
    after += line;
    if (i == 100000) after += "inserted\n";
  }
  const std::string diff = UnifiedDiff(before, after, "a", "a");
  EXPECT_EQ(diff.rfind("--- a\n+++ a\n@@ -99999,6 +99999,7 @@\n", 0), 0u) << diff.substr(0, 200);
  // Two header lines, one range line and seven body lines.
  EXPECT_EQ(std::count(diff.begin(), diff.end(), '\n'), 2 + 1 + 7);
}

}  // namespace
