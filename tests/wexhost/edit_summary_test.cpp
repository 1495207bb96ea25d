// The in-place run's line: captions as a menu shows them, and the lines an
// edit added and removed.

#include <gtest/gtest.h>

#include "wexhost/EditSummary.h"

namespace {

TEST(EditSummaryTest, CaptionsLoseTheirMarkers) {
  const std::pair<const char*, const char*> cases[] = {
      {"&Copy Method", "Copy Method"}, {"Rena&me", "Rename"},   {"Save && Close", "Save & Close"},
      {"Plain", "Plain"},              {"Trailing&", "Trailing"}, {"", ""},
  };
  for (const auto& [caption, shown] : cases) EXPECT_EQ(PlainCaption(caption), shown) << caption;
}

TEST(EditSummaryTest, CountsTheLinesAddedAndRemoved) {
  const struct {
    const char* before;
    const char* after;
    const char* summary;
  } cases[] = {
      {"a\nb\n", "a\nb\n", ""},
      {"a\nb\n", "a\nx\ny\nb\n", "changed 2 lines (+2 -0)"},
      {"a\nb\nc\n", "a\nc\n", "changed 1 line (+0 -1)"},
      {"a\nb\nc\n", "a\nB\nc\n", "changed 2 lines (+1 -1)"},   // a changed line: one out, one in
      {"a\r\nb\r\n", "a\r\nb\r\nc\r\n", "changed 1 line (+1 -0)"},
      {"a\nb", "a\nb\n", "changed 2 lines (+1 -1)"},            // a line end added to the last line
      {"", "unit U;\n", "changed 1 line (+1 -0)"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditSummary(c.before, c.after), c.summary) << c.before << "|" << c.after;
}

}  // namespace
