// Line edits as character splices: the offsets a forward-only writer gets,
// and the last line without a line end.

#include <gtest/gtest.h>

#include "classtools/engine/LineEdit.h"
#include "classtools/engine/TextSplices.h"

using classtools::ApplyLineEdit;
using classtools::TLineEdit;

// Each place in an edit gives a line from 0, the number of lines it replaces and the new lines.
// New lines end in CR LF whatever the text uses, and untouched lines keep their own ends. A text
// without a final line end stays without one, so appending to "a\r\nb" puts the CR LF before the
// x.
TEST(LineEdit, InsertsReplacesAndKeepsTheRestOfTheText) {
  struct Row {
    const char* Name;
    std::string Text;
    TLineEdit Edit;
    std::string Expected;
  };
  const Row rows[] = {
      {"insert before a line", "a\r\nb\r\n", {{1, 0, {"x"}}}, "a\r\nx\r\nb\r\n"},
      {"insert at the end", "a\r\nb\r\n", {{2, 0, {"x"}}}, "a\r\nb\r\nx\r\n"},
      {"replace one line", "a\r\nb\r\nc\r\n", {{1, 1, {"x", "y"}}}, "a\r\nx\r\ny\r\nc\r\n"},
      {"two places in order", "a\r\nb\r\nc\r\n", {{0, 0, {"x"}}, {2, 0, {"y"}}}, "x\r\na\r\nb\r\ny\r\nc\r\n"},
      {"no final line end: added after", "a\r\nb", {{2, 0, {"x"}}}, "a\r\nb\r\nx"},
      {"no final line end: last replaced", "a\r\nb", {{1, 1, {"x"}}}, "a\r\nx"},
      {"LF and CR line ends count as lines", "a\nb\rc", {{2, 0, {"x"}}}, "a\nb\rx\r\nc"},
      {"a CR at the end ends the last line", "a\r", {{1, 0, {"x"}}}, "a\rx\r\n"},
      {"CR LF after a CR: two line ends", "a\r\r\nb", {{1, 1, {"x"}}}, "a\rx\r\nb"},
      {"empty edit", "a\r\n", {}, "a\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(ApplyLineEdit(row.Text, row.Edit), row.Expected);
  }
}

TEST(LineEdit, AnEditOutsideTheTextOrOutOfOrderIsRefused) {
  // Inserting at the line count itself is allowed and appends; 3 lies beyond that for a text of
  // one line.
  EXPECT_THROW(classtools::ToTextSplices("a\r\n", {{3, 0, {"x"}}}), std::out_of_range);
  // Places must ascend, because the writer can't go back.
  EXPECT_THROW(classtools::ToTextSplices("a\r\nb\r\n", {{1, 0, {"x"}}, {0, 0, {"y"}}}), std::out_of_range);
  // The start is valid, but two lines are to be replaced where only one exists.
  EXPECT_THROW(classtools::ToTextSplices("a\r\n", {{0, 2, {}}}), std::out_of_range);
}

TEST(LineEdit, SplicesNameOnlyTheChangedLines) {
  const auto splices = classtools::ToTextSplices("ab\r\ncd\r\nef\r\n", {{1, 1, {"x"}}});
  ASSERT_EQ(splices.size(), 1u);
  // "ab" and its CR LF fill offsets 0 to 3. End is exclusive and takes in the old line end, which
  // is why the new text brings its own.
  EXPECT_EQ(splices[0].Offset, 4u);
  EXPECT_EQ(splices[0].End, 8u);
  EXPECT_EQ(splices[0].Text, "x\r\n");
}
