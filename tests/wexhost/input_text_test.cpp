// The words wexhost takes: plain decimal numbers only, and its input echoed
// with control characters escaped.

#include "wexhost/InputText.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(InputText, NumbersArePlainDecimal) {
  struct Row {
    const char* word;
    // An empty value means the word has to be refused.
    std::optional<int> value;
  };
  const Row rows[] = {
      {"14", 14},  {"014", 14},    {"1", 1},        {"2147483647", INT_MAX},
      {"0", {}},   {"0x0e", {}},   {"+14", {}},     {" 14", {}},
      {"14 ", {}}, {"-1", {}},     {"", {}},        {"1e3", {}},
      {"99", {}},  {"2147483648", {}}, {"１４", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    // The upper bound is 98 except in the row that expects INT_MAX, so "99" is well formed and
    // fails on the range alone, while "014" still gives 14.
    EXPECT_EQ(PlainDecimal(row.word, 1, row.value == INT_MAX ? INT_MAX : 98), row.value);
  }
  EXPECT_EQ(PlainDecimal("2147483647", 1, INT_MAX), INT_MAX);
  // One more than INT_MAX does not fit an int: it has to be refused, not wrapped round to a
  // negative number.
  EXPECT_EQ(PlainDecimal("2147483648", 1, INT_MAX), std::nullopt);
}

TEST(InputText, ControlCharactersAreEscaped) {
  EXPECT_EQ(EscapeControls("Copy Method"), "Copy Method");
  EXPECT_EQ(EscapeControls("a\x1b[2Jb"), "a\\x1b[2Jb");
  // The length 5 is needed because the literal starts with a NUL byte; without it the string would
  // be empty.
  EXPECT_EQ(EscapeControls(std::string("\0\t\n\r\x7f", 5)), "\\x00\\x09\\x0a\\x0d\\x7f");
  EXPECT_EQ(EscapeControls("\xc3\xa4\xff"), "\xc3\xa4\xff") << "bytes above 127 are kept";
}

}  // namespace
