// Scanning routines: substring search, class heads, the place for new bodies,
// existing headings, method kinds, class names and the end of a class.

#include <gtest/gtest.h>

#include "stavik/stexp.h"
#include "stavik/stexp_internal.h"
#include "engine_support.h"

namespace {

// A unit with a class, a published section and one routine body.
const LineTable kStacks = {
    "unit Stacks;",                                              // 0
    "",                                                          // 1
    "interface",                                                 // 2
    "",                                                          // 3
    "uses Classes;",                                             // 4
    "",                                                          // 5
    "type",                                                      // 6
    "  TStack = class(TObject)",                                 // 7
    "  private",                                                 // 8
    "    FItems : TList;",                                       // 9
    "  public",                                                  // 10
    "    constructor Create;",                                   // 11
    "    destructor Destroy; override;",                         // 12
    "    function Pop: Pointer;",                                // 13
    "    procedure Push(Item: Pointer; Count: Integer); virtual;",  // 14
    "  published",                                               // 15
    "  end;",                                                    // 16
    "",                                                          // 17
    "implementation",                                            // 18
    "",                                                          // 19
    "{$R *.DFM}",                                                // 20
    "",                                                          // 21
    "procedure TStack.Push(Item: Pointer; Count: Integer);",     // 22
    "begin",                                                     // 23
    "  FItems.Add(Item);",                                       // 24
    "end;",                                                      // 25
    "",                                                          // 26
    "end.",                                                      // 27
};

// Positions count from 1 and 0 means absent, so "lo" in "hello" gives 4, where a search counting
// from 0 would give 3. An empty text to find gives 0, even in an empty string, unlike
// std::string::find, which would match it at the start. Of the two "=" in the last row, the first
// counts.
TEST(Upos, IsExactCaseSensitiveAndNeverFindsEmptyTexts) {
  struct Row {
    std::string find, in;
    int want;
  };
  const Row rows[] = {
      {"lo", "hello", 4},     {"h", "hello", 1},  {"hello", "hello", 1}, {"L", "hello", 0},
      {"hello!", "hello", 0}, {"", "hello", 0},   {"a", "", 0},          {"", "", 0},
      {"end;", "  end;", 3},  {"=", "a = b = c", 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.find + " in " + row.in);
    EXPECT_EQ(upos(row.find, row.in), row.want);
  }
}

// Tries each line of the unit as the start of an upward search. Starts 7 to 16 reach the head at
// 7; 16 still belongs to the class because an "end;" on the start line itself does not stop the
// search. From 17 on, an "end;" above the start stops it first, and starts 0 to 6 have no head at
// or above them.
TEST(FindClassLine, FindsTheHeadFromInsideTheClassOnly) {
  const TStringList lines = MakeLines(kStacks);
  for (int start = 0; start < lines.Count(); ++start) {
    SCOPED_TRACE(start);
    EXPECT_EQ(FindClassLine(lines, start), (start >= 7 && start <= 16) ? 7 : -1);
  }
  // A start of -1 is answered with -1 and raises nothing, unlike a start past the end.
  EXPECT_EQ(FindClassLine(lines, -1), -1);
}

TEST(FindClassLine, MatchesBySubstringNotByWord) {
  struct Row {
    const char* name;
    LineTable lines;
    int start, want;
  };
  const Row rows[] = {
      {"a method named Append stops the search",
       {"  TList = class(TObject)", "    procedure Append;", "    procedure Clear;"}, 2, -1},
      {"a record is no head and is passed",
       {"  TStack = class(TObject)", "    FPoint : record", "      X : Integer;", "    Y : Integer;"}, 3, 0},
      {"lower-case class in the type name ahead of =",
       {"  Tclassic = class(TObject)", "    FCount : Integer;"}, 1, -1},
      {"a forward declaration passes the head test", {"  TStack = class;", "    FCount : Integer;"}, 1, 0},
      {"the start line is tested as a head only", {"  TStack = class(TObject)", "  end;"}, 1, 0},
      {"a start on a head is that head", {"  TStack = class(TObject) end;"}, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FindClassLine(MakeLines(row.lines), row.start), row.want);
  }
}

TEST(FindClassLine, StartPastTheEndIsAnIndexError) {
  const TStringList lines = MakeLines(kStacks);
  EXPECT_EQ(Outcome([&] { FindClassLine(lines, 28); }), "EStringListError: List index out of bounds (28)");
}

// A body's "end;" counts only at the start of a line, which is how the class's own indented "end;"
// is passed over. A result of 0 is ambiguous: it may be the index of a real match, or the answer
// when two or more lines hold nothing that qualifies, as with "unit A;" and "end.".
TEST(FindLastPosFor, GivesTheLastBodyOrTheUnitsImplementationStart) {
  LineTable noBodies(kStacks.begin(), kStacks.begin() + 19);  // lines 0..18
  noBodies.push_back("end.");
  struct Row {
    const char* name;
    LineTable lines;
    int want;
  };
  const Row rows[] = {
      {"Stacks unit: the end; of the last body", kStacks, 25},
      {"no bodies, no resource directive: implementation", noBodies, 18},
      {"resource directive before implementation when no bodies",
       {"implementation", "", "{$R *.DFM}", "", "end."}, 2},
      {"indented end; and end. are passed",
       {"implementation", "procedure X;", "  begin", "  end;", "end."}, 0},
      {"one line beginning with end;", {"end;"}, 0},
      {"one line without it", {"end."}, -1},
      {"two lines, nothing qualifies", {"unit A;", "end."}, 0},
      {"the last line counts only as end;", {"implementation", "", "{$R *.DFM}"}, 0},
      {"empty list", {}, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FindLastPosFor(MakeLines(row.lines)), row.want);
  }
}

TEST(FindLine, FindsTheHeadingUpToItsCommentNearestTheEnd) {
  const TStringList lines = MakeLines(kStacks);
  struct Row {
    std::string heading;
    int want;
  };
  const Row rows[] = {
      {"procedure TStack.Push(Item: Pointer; Count: Integer); //  virtual;", 22},
      {"function TStack.Pop: Pointer;", -1},
      {"procedure  TStack.Push(Item: Pointer; Count: Integer);", -1},  // other spacing
      {"Procedure TStack.Push(Item: Pointer; Count: Integer);", -1},   // other case
      {"Pointer;", 22},  // nearest the end wins over line 13
      {"", -1},
      {"   \t", -1},
      {"// only a comment", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.heading);
    EXPECT_EQ(FindLine(lines, row.heading), row.want);
  }
}

// The kinds are 1 procedure, 2 function, 3 constructor, 4 destructor and 0 for none. The words are
// matched anywhere in the line, inside names and comments too, so the order of the tests decides
// when two occur: "function procedureCount" gives 1, and a destructor whose comment says
// "constructor" gives 3. Case matters, so "ProcedureCount" leaves the function a 2.
TEST(IsMethod, TakesTheFirstKindInTestOrder) {
  const TStringList lines = MakeLines(kStacks);
  for (int i = 0; i < lines.Count(); ++i) {
    SCOPED_TRACE(i);
    const int want = i == 11 ? 3 : i == 12 ? 4 : i == 13 ? 2 : (i == 14 || i == 22) ? 1 : 0;
    EXPECT_EQ(IsMethod(lines[i]), want);
  }
  struct Row {
    std::string line;
    int want;
  };
  const Row rows[] = {
      {"    class function Create: TStack;", 2},
      {"    function procedureCount: Integer;", 1},
      {"    function ProcedureCount: Integer;", 2},
      {"  end;", 0},
      {"    constructor Create; // calls the destructor", 3},
      {"    destructor Destroy; // not a constructor", 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(IsMethod(row.line), row.want);
  }
}

// Without an "=" the whole line is trimmed and returned, so a result does not prove that the line
// was a class head.
TEST(GetClassName, TakesTheTrimmedTextInFrontOfTheFirstEquals) {
  struct Row {
    std::string line, want;
  };
  const Row rows[] = {
      {"  TStack = class(TObject)", "TStack"},
      {"\tTStack=class", "TStack"},
      {"  TStack  ", "TStack"},
      {"  TA = class(TB) // x = y", "TA"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(GetClassName(row.line), row.want);
  }
}

// Searches downward from the start line, that line included, and stops at the text or at "end;",
// whichever comes first. The index alone does not tell which was met: a caller has to look at the
// line, as the "published" search from 16 shows.
TEST(FindInClass, FindsTheTextOrTheFirstEndLine) {
  const TStringList lines = MakeLines(kStacks);
  EXPECT_EQ(FindInClass(lines, 7, "end;"), 16);
  EXPECT_EQ(FindInClass(lines, 7, "published"), 15);
  EXPECT_EQ(FindInClass(lines, 16, "published"), 16);  // the start line holds "end;"
  EXPECT_EQ(FindInClass(lines, 17, ""), 25);           // an empty text finds only "end;"
  // Only an empty line and "end." are left from 26 on, and "end." does not hold "end;".
  EXPECT_EQ(FindInClass(lines, 26, "published"), -1);
  // The bounds behave the other way round from FindClassLine: a start past the end gives -1, while
  // a negative start raises the index error, even for an empty list.
  EXPECT_EQ(FindInClass(lines, 28, "end;"), -1);
  EXPECT_EQ(Outcome([&] { FindInClass(lines, -1, "end;"); }), "EStringListError: List index out of bounds (-1)");
  EXPECT_EQ(Outcome([] { FindInClass(TStringList(), -1, "end;"); }),
            "EStringListError: List index out of bounds (-1)");
}

}  // namespace
