// Format and FormatBuf over string arguments.
#include <gtest/gtest.h>

#include <vector>

#include "vcl/Format.h"
#include "vcl/SysUtils.h"

namespace {

struct TFormatCase {
  const char* fmt;
  std::vector<std::string> args;
  const char* result;  // nullptr: raises the format error
};

TEST(Format, DirectivesTable) {
  // After an index the plain directives go on from there, so "%0:s%0:s%s" over x and y gives x, x
  // and then y. Width pads on the left, or on the right with a minus, and never cuts: "%1s" leaves
  // "long" whole. Precision cuts first and width pads after, so "%-5.3s" turns abcdef into abc and
  // two spaces. Unused arguments are fine, but a missing one raises.
  const TFormatCase cases[] = {
      {"plain", {}, "plain"},
      {"%s and %s", {"a", "b"}, "a and b"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%0:s%0:s%s", {"x", "y"}, "xxy"},
      {"100%%", {}, "100%"},
      {"%%s", {"a"}, "%s"},
      {"[%4s|%-4s|%.2s|%-5.3s|%1s]", {"a", "b", "xyz", "abcdef", "long"}, "[   a|b   |xy|abc  |long]"},
      {"%2:-3s.", {"a", "b", "c"}, "c  ."},
      {"%S", {"upper"}, "upper"},
      {"%s", {"a", "unused"}, "a"},
      {"%s %s", {"only"}, nullptr},
      {"%2:s", {"a", "b"}, nullptr},
      {"%d", {"1"}, nullptr},
      {"%", {"a"}, nullptr},
      {"%-", {"a"}, nullptr},
      {"%.s", {"a"}, nullptr},
      {"%99999999999s", {"a"}, nullptr},
  };
  for (const TFormatCase& c : cases) {
    SCOPED_TRACE(c.fmt);
    if (c.result != nullptr) {
      EXPECT_EQ(Format(c.fmt, c.args), c.result);
    } else {
      try {
        Format(c.fmt, c.args);
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), std::string("Format '") + c.fmt + "' invalid or incompatible with argument");
      }
    }
  }
}

TEST(FormatBuf, NeverWritesBeyondTheCapacityAndAnswersTheCount) {
  const std::vector<std::string> args{"unit", "Form1", "x"};
  // The whole output is 21 characters, x being padded to 8. The capacities below lie under, at and
  // above that length.
  const std::string full = Format("%0:s %1:s; %-8s|", args);
  for (std::size_t capacity : {std::size_t{0}, std::size_t{1}, std::size_t{5}, full.size() - 1, full.size(), full.size() + 10}) {
    SCOPED_TRACE(capacity);
    // Four more bytes than the capacity are filled with '#', which does not occur in the output.
    // The check after n therefore shows an overrun and also a terminating zero, which FormatBuf
    // does not write.
    std::vector<char> buffer(capacity + 4, '#');
    const std::size_t n = FormatBuf(buffer.data(), capacity, "%0:s %1:s; %-8s|", args);
    EXPECT_EQ(n, std::min(capacity, full.size()));
    EXPECT_EQ(std::string(buffer.data(), n), full.substr(0, n));
    for (std::size_t i = n; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '#') << "written at " << i;
  }
}

TEST(FormatBuf, NoBufferWritesNothingAndStillParses) {
  const std::vector<std::string> args{"a", "b"};
  EXPECT_EQ(FormatBuf(nullptr, 0, "%4s|%-4s", args), 0u);
  // Without a buffer the capacity does not matter: even with 8 nothing is written and the count is
  // 0.
  EXPECT_EQ(FormatBuf(nullptr, 8, "%4s", args), 0u);
  // There are three directives and two arguments, so the third one raises although no text is
  // being stored.
  EXPECT_THROW(FormatBuf(nullptr, 0, "%4s %s %s", args), EConvertError);
}

TEST(FormatBuf, ABadDirectivePastTheCapacityStillRaises) {
  char buffer[4];
  const std::vector<std::string> args{"abcdef"};
  // The first argument fills all four bytes. The rest of the format is still parsed, so the second
  // directive is found to have no argument.
  EXPECT_THROW(FormatBuf(buffer, sizeof buffer, "%s %s", args), EConvertError);
}

TEST(TextHelpers, TrimFileNameAndExtension) {
  EXPECT_EQ(Trim("\t  a b \r\n"), "a b");
  EXPECT_EQ(ExtractFileName("C:\\dir\\Demo.dpr"), "Demo.dpr");
  EXPECT_EQ(ExtractFileName("C:Demo.pas"), "Demo.pas");
  EXPECT_EQ(ExtractFileName("/a/b.c"), "b.c");
  // Just the last extension goes, and a name without a dot stays as it is.
  EXPECT_EQ(RemoveFileExt("Demo.tar.gz"), "Demo.tar");
  EXPECT_EQ(RemoveFileExt("Demo"), "Demo");
}

}  // namespace
