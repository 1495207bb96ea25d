// String lists: splitting a text at CR LF, lone CR and lone LF, and joining
// it again with CR LF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Strings.h"

namespace {

TEST(TStringsTest, SetTextSplitsAtEveryLineEndAndTextJoinsWithCrLf) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"empty", "", {}},
      {"one line without an end", "abc", {"abc"}},
      {"no empty last line", "a\r\nb\r\n", {"a", "b"}},
      {"only a line end", "\r\n", {""}},
      {"each kind of end", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"empty lines between", "\n\n\r\rx\r", {"", "", "", "", "x"}},
      {"long lines", std::string(100, 'x') + "\r\n" + std::string(50, 'y'),
       {std::string(100, 'x'), std::string(50, 'y')}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TStringList list;
    list.Add("left from before");
    list.SetText(row.text);
    EXPECT_EQ(list.Lines(), row.lines);
    std::string joined;
    for (const std::string& line : row.lines) joined += line + "\r\n";
    EXPECT_EQ(list.Text(), joined);
  }
}

}  // namespace
