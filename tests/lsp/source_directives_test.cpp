// The directives of a text as folding and include files need them: regions
// of conditional compilation and included names, with strings and comments
// passed over, on any line ends.

#include <gtest/gtest.h>

#include "lsp/SourceDirectives.h"

namespace {

TEST(SourceDirectivesTest, RegionsAndIncludesOutsideStringsAndComments) {
  const struct {
    const char* Name;
    std::string Text;
    std::vector<TDirectiveRegion> Regions;
    std::vector<std::string> Includes;
  } rows[] = {
      {"nested regions close inner first", "{$ifdef A}\n{$IFNDEF B}\n{$endif}\n{$else}\n{$ENDIF}\n", {{1, 2}, {0, 4}}, {}},
      {"{$if} to {$ifend}, in (*$ *) too", "(*$if X > 1*)\r\nx\r\n(*$ifend*)\r\n", {{0, 2}}, {}},
      {"lone CR line ends", "{$ifopt R+}\rx\r{$endif}", {{0, 2}}, {}},
      {"in a string or a comment: no directive", "s := '{$ifdef X}';\n// {$endif}\n{ {$ifdef Y} }\n", {}, {}},
      {"an end without a start, a start without an end", "{$endif}\n{$ifdef A}\n", {}, {}},
      {"includes as written", "{$I defs.inc}\n{$include 'my parts.inc'}\n{$i ..\\inc\\x}\n", {}, {"defs.inc", "my parts.inc", "..\\inc\\x"}},
      {"I/O checks are no includes", "{$I+}\n{$I-}\n", {}, {}},
      {"a comment that does not end hides the rest", "{ open\n{$ifdef A}\n{$endif}\n", {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    const TSourceDirectives found = ScanSourceDirectives(row.Text);
    EXPECT_EQ(found.Regions, row.Regions);
    EXPECT_EQ(found.Includes, row.Includes);
  }
}

}  // namespace
