// The cache of the last unit read: the same text is read once, whichever way
// it comes (whole or as lines); any change of it, also one of the same
// length, is read again; a refusal is kept as one and gives way to a text
// that reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classtools/engine/ParsedUnitCache.h"

using classtools::TParsedUnitCache;

namespace {

std::vector<std::string> UnitLines(const std::string& typeName) {
  return {"unit u;", "interface", "type", "  " + typeName + " = class", "    procedure Run;", "  end;",
          "implementation", "end."};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const classtools::TUnitSource& ReadLines(TParsedUnitCache& cache, const std::vector<std::string>& lines) {
  return cache.ReadLines(lines.size(), [&](std::size_t i) { return std::string_view(lines[i]); });
}

std::string FirstTypeName(const classtools::TUnitSource& source) { return source.Model().types.at(0).name; }

}  // namespace

TEST(ParsedUnitCache, ReadsTheSameTextOnceAndAChangedTextAgain) {
  TParsedUnitCache cache;
  const std::vector<std::string> a = UnitLines("TFoo");
  EXPECT_EQ(FirstTypeName(ReadLines(cache, a)), "TFoo");
  EXPECT_EQ(FirstTypeName(ReadLines(cache, a)), "TFoo");
  EXPECT_EQ(FirstTypeName(cache.Read(Joined(a))), "TFoo");  // the same bytes given whole
  EXPECT_EQ(cache.Reads(), 1u);

  struct Row {
    const char* Name;
    std::vector<std::string> Lines;
    std::string TypeName;
  };
  std::vector<std::string> sameLength = UnitLines("TBar");
  std::vector<std::string> moreLines = UnitLines("TBar");
  moreLines.push_back("");
  std::vector<std::string> lineLess = moreLines;
  lineLess.pop_back();
  std::vector<std::string> splitDifferently = UnitLines("TBar");
  splitDifferently[0] = "unit";
  splitDifferently[1] = " u;interface";  // same bytes but for one line end less
  const Row rows[] = {
      {"one letter changed, same length", sameLength, "TBar"},
      {"an empty line more", moreLines, "TBar"},
      {"the kept text less its last line", lineLess, "TBar"},
      {"back to the first text", a, "TFoo"},
      {"the line ends elsewhere", splitDifferently, "TBar"},
  };
  std::size_t reads = cache.Reads();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(FirstTypeName(ReadLines(cache, row.Lines)), row.TypeName);
    EXPECT_EQ(cache.Reads(), ++reads);
  }
}

TEST(ParsedUnitCache, KeepsARefusalUntilTheTextReads) {
  TParsedUnitCache cache;
  std::vector<std::string> broken = UnitLines("TFoo");
  broken[3] = "  TFoo = class(";
  EXPECT_THROW(ReadLines(cache, broken), pascal::ReadError);
  EXPECT_THROW(ReadLines(cache, broken), pascal::ReadError);
  EXPECT_EQ(cache.Reads(), 1u);
  EXPECT_EQ(FirstTypeName(ReadLines(cache, UnitLines("TFoo"))), "TFoo");
  EXPECT_EQ(cache.Reads(), 2u);
}

// An edit read again from the declaration it starts in: the source then
// answers as a fresh read of the edited text does, also for what it finds on
// first use (lines, bodies, tokens), and a refused edit gives way to a whole
// read.
TEST(ParsedUnitCache, AnEditedTextAnswersAsAFreshRead) {
  const std::string first = Joined({"unit u;", "interface", "type", "  TFoo = class", "    procedure Run;",
                                    "    procedure Stop;", "  end;", "implementation", "procedure TFoo.Run;",
                                    "begin", "end;", "end."});
  std::string edited = first;
  edited.replace(edited.find("begin\r\nend;"), 11, "begin\r\n  Stop;\r\nend;\r\nprocedure TFoo.Stop;\r\nbegin\r\nend;");
  std::string broken = edited;
  broken.replace(broken.find("  Stop;"), 7, "  Stop; begin");

  TParsedUnitCache cache;
  const classtools::TUnitSource& before = cache.Read(first);
  ASSERT_EQ(before.Model().routines.size(), 1u);
  ASSERT_EQ(before.Bodies().Bodies().size(), 1u);
  ASSERT_TRUE(before.Model().types.at(0).methods.size() == 2);

  const classtools::TUnitSource& after = cache.Read(edited);
  const classtools::TUnitSource fresh(edited);
  EXPECT_EQ(cache.Reads(), 2u);
  EXPECT_TRUE(after.Model() == fresh.Model());
  EXPECT_EQ(after.Text(), edited);
  ASSERT_EQ(after.LineCount(), fresh.LineCount());
  for (int line = 0; line < fresh.LineCount(); ++line) EXPECT_EQ(after.Line(line), fresh.Line(line));
  EXPECT_EQ(after.Tokens().size(), fresh.Tokens().size());
  const pascal::TypeDecl& type = after.Model().types.at(0);
  const pascal::Routine* stop = after.Bodies().Find(0, type.methods.at(1).heading);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->range.begin.line, 12);

  EXPECT_THROW(cache.Read(broken), pascal::ReadError);
  EXPECT_EQ(cache.Read(first).Model().routines.size(), 1u);  // read whole: the refusal kept no source
}
