// The bytes wexhost saves: a buffer's line ends in its file's style, and the
// check that lets a buffer already in that style be saved as it is.

#include "wexhost/LineEnds.h"

#include <gtest/gtest.h>

namespace {

TEST(LineEnds, EveryEndIsWrittenInTheFilesStyle) {
  struct Row {
    const char* name;
    std::string buffer;
    TLineEndStyle style;
    std::string saved;
  };
  const Row rows[] = {
      {"CR LF kept", "a\r\nb\r\n", TLineEndStyle::CRLF, "a\r\nb\r\n"},
      {"to LF", "a\r\nb\r\nc", TLineEndStyle::LF, "a\nb\nc"},
      {"to CR", "a\r\n\r\nb", TLineEndStyle::CR, "a\r\rb"},
      {"lone ends a package inserted, to CR LF", "a\nb\rc\r\n", TLineEndStyle::CRLF, "a\r\nb\r\nc\r\n"},
      {"lone ends a package inserted, to LF", "\n\r\r\n", TLineEndStyle::LF, "\n\n\n"},
      {"no line end", "abc", TLineEndStyle::LF, "abc"},
      {"empty", "", TLineEndStyle::CRLF, ""},
      {"long runs", std::string(100, 'x') + "\r\n" + std::string(70, 'y') + "\n", TLineEndStyle::CRLF,
       std::string(100, 'x') + "\r\n" + std::string(70, 'y') + "\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WithLineEnds(row.buffer, row.style), row.saved);
    EXPECT_EQ(InLineEndStyle(row.buffer, row.style), row.saved == row.buffer);
  }
}

}  // namespace
