// The host's line difference: lines as the scanner cuts them, the shortest
// runs of changed lines, two far-apart edits in a large text as two small
// changes, and texts that hardly share a line as one change.

#include "ide/LineDiff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesOf(std::string_view text) {
  const TTextLines lines(text);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.Count(); ++i) out.emplace_back(lines.Line(i));
  EXPECT_EQ(lines.Start(lines.Count()), text.size());
  return out;
}

// `before` with the changes applied, line by line; also checks that the
// lines the changes leave alone are equal on both sides.
std::string Apply(std::string_view before, std::string_view after, const std::vector<TLineChange>& changes) {
  const TTextLines a(before), b(after);
  std::string out;
  std::size_t i = 0, j = 0;
  auto keepTo = [&](std::size_t oldLine) {
    for (; i < oldLine; ++i, ++j) {
      EXPECT_EQ(a.Line(i), b.Line(j)) << "old line " << i << " kept as new line " << j;
      out += a.Line(i);
    }
  };
  for (const TLineChange& c : changes) {
    EXPECT_TRUE(c.OldCount > 0 || c.NewCount > 0);
    EXPECT_GE(c.OldFirst, i);
    keepTo(c.OldFirst);
    EXPECT_EQ(c.NewFirst, j);
    for (std::size_t k = 0; k < c.NewCount; ++k) out += b.Line(c.NewFirst + k);
    i += c.OldCount;
    j += c.NewCount;
  }
  keepTo(a.Count());
  EXPECT_EQ(j, b.Count());
  return out;
}

TEST(TextLines, EachLineKeepsItsEndAndAFinalEndAddsNoLine) {
  EXPECT_EQ(LinesOf("a\r\nb\rc\n"), (std::vector<std::string>{"a\r\n", "b\r", "c\n"}));
  EXPECT_EQ(LinesOf("a\n\nb"), (std::vector<std::string>{"a\n", "\n", "b"}));
  EXPECT_EQ(LinesOf("\r\r\n"), (std::vector<std::string>{"\r", "\r\n"}));
  EXPECT_EQ(LinesOf(""), (std::vector<std::string>{}));
  std::string long_(200, 'x');   // line ends on both sides of the scanner's 64-byte blocks
  EXPECT_EQ(LinesOf(long_ + "\r\n" + long_), (std::vector<std::string>{long_ + "\r\n", long_}));
}

TEST(LineDiff, GivesTheShortestRunsOfChangedLines) {
  struct Row {
    const char* name;
    std::string before, after;
    std::vector<TLineChange> changes;
  };
  const Row rows[] = {
      {"equal", "a\nb\n", "a\nb\n", {}},
      {"one line changed", "a\nb\nc\n", "a\nX\nc\n", {{1, 1, 1, 1}}},
      {"lines inserted", "a\nb\n", "a\nX\nY\nb\n", {{1, 0, 1, 2}}},
      {"lines dropped at the end", "a\nb\nc\n", "a\n", {{1, 2, 1, 0}}},
      {"two runs", "a\nb\nc\nd\n", "X\nb\nc\nY\nd\n", {{0, 1, 0, 1}, {3, 0, 3, 1}}},
      {"a line end is part of the line", "a\r\nb\r\n", "a\nb\r\n", {{0, 1, 0, 1}}},
      {"a last line gets its end", "a\nb", "a\nb\n", {{1, 1, 1, 1}}},
      {"into an empty text", "", "a\n", {{0, 0, 0, 1}}},
      {"all removed", "a\nb\n", "", {{0, 2, 0, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<TLineChange> changes = DiffLines(TTextLines(row.before), TTextLines(row.after));
    EXPECT_EQ(changes, row.changes);
    EXPECT_EQ(Apply(row.before, row.after, changes), row.after);
  }
}

TEST(LineDiff, ChangesAlwaysGiveTheNewTextOnRandomVersions) {
  const std::vector<std::string> pieces = {"a\n", "b\r\n", "begin\n", "end;\r", "x", "\r\n", "\n", "end;\n"};
  std::mt19937 random(20261222);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> lines;
    for (int i = static_cast<int>(random() % 40); i > 0; --i) lines.push_back(pieces[random() % pieces.size()]);
    std::vector<std::string> changed = lines;
    for (int c = 1 + static_cast<int>(random() % 6); c > 0; --c) {
      const std::size_t at = random() % (changed.size() + 1);
      if (random() % 2 == 0 || at == changed.size())
        changed.insert(changed.begin() + static_cast<long>(at), pieces[random() % pieces.size()]);
      else
        changed.erase(changed.begin() + static_cast<long>(at));
    }
    std::string before, after;
    for (const std::string& l : lines) before += l;
    for (const std::string& l : changed) after += l;
    SCOPED_TRACE(testing::PrintToString(before) + " -> " + testing::PrintToString(after));
    ASSERT_EQ(Apply(before, after, DiffLines(TTextLines(before), TTextLines(after))), after);
  }
}

TEST(LineDiff, TwoSmallEditsFarApartInALargeTextAreTwoSmallChanges) {
  // Repeated lines everywhere, so that nothing but the shortest script finds them.
  std::string before, after;
  const int lines = 400000;
  for (int i = 0; i < lines; ++i) {
    const std::string line = "  Inc(Count" + std::to_string(i % 7) + ");\r\n";
    before += line;
    after += line;
    if (i == 10) after += "  property Items: TList read GetItems;\r\n";
    if (i == lines - 10) after += "function TStack.GetItems: TList;\r\nbegin\r\n  Result := FItems;\r\nend;\r\n";
  }
  const std::vector<TLineChange> changes = DiffLines(TTextLines(before), TTextLines(after));
  EXPECT_EQ(changes, (std::vector<TLineChange>{{11, 0, 11, 1}, {lines - 9, 0, lines - 8, 4}}));
}

TEST(LineDiff, ChangesInAHugeTextAreFoundOneByOne) {
  // Far more lines than dtl takes in one piece; edits of 1 to 5 lines at
  // least 40 lines apart, among lines that repeat (so that a window could
  // sync in the wrong place) or not, and one block of 1500 added lines.
  std::mt19937 random(7);
  for (bool repeating : {false, true}) {
    SCOPED_TRACE(repeating ? "repeating lines" : "distinct lines");
    std::vector<std::string> lines;
    for (int i = 0; i < 120000; ++i) lines.push_back("l" + std::to_string(repeating ? i % 5 : i) + "\n");
    std::vector<std::string> changed = lines;
    std::vector<TLineChange> expected;
    std::size_t offset = 0;   // new line number minus old line number so far
    for (std::size_t at = 1000; at + 2000 < lines.size(); at += 40 + random() % 3000) {
      const std::size_t dropped = random() % 4, added = (dropped == 0 ? 1 : 0) + random() % 3 + (at == 1000 ? 1500 : 0);
      std::vector<std::string> block;
      for (std::size_t k = 0; k < added; ++k) block.push_back("new " + std::to_string(at) + "." + std::to_string(k) + "\n");
      const auto where = changed.begin() + static_cast<long>(at + offset);
      changed.erase(where, where + static_cast<long>(dropped));
      changed.insert(changed.begin() + static_cast<long>(at + offset), block.begin(), block.end());
      expected.push_back({at, dropped, at + offset, added});
      offset += added - dropped;
    }
    std::string before, after;
    for (const std::string& l : lines) before += l;
    for (const std::string& l : changed) after += l;
    const std::vector<TLineChange> changes = DiffLines(TTextLines(before), TTextLines(after));
    EXPECT_EQ(Apply(before, after, changes), after);
    if (!repeating) {
      EXPECT_EQ(changes, expected);   // repeated lines leave dtl a choice of where
    }
    EXPECT_EQ(changes.size(), expected.size());
  }
}

TEST(LineDiff, TextsThatHardlyShareALineAreOneChange) {
  std::string before = "head\n", after = "head\n";
  for (std::size_t i = 0; i < kMaxUnmatchedLines + 1; ++i) {
    before += "old " + std::to_string(i) + "\n";
    after += "new " + std::to_string(i) + "\n";
    if (i % 100 == 0) before += "shared\n", after += "shared\n";
  }
  before += "tail\n";
  after += "tail\n";
  const std::vector<TLineChange> changes = DiffLines(TTextLines(before), TTextLines(after));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].OldFirst, 1u);
  EXPECT_EQ(Apply(before, after, changes), after);
}

}  // namespace
