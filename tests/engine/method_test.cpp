// Method implementations: full headings, method texts by kind, and planning
// and inserting an implementation into a unit.

#include <gtest/gtest.h>

#include "stavik/stexp.h"
#include "stavik/stexp_internal.h"
#include "engine_support.h"

namespace {

// Pins down how a method declaration in a class becomes an implementation: MakeFullMethod
// qualifies the heading, MakeMethod wraps it in a template, GetNewClassMethod plans the text and
// the line to insert it after, and AddNewClassMethod carries the plan out on the list. The tests
// work on small units held as line tables, where the index of a line is what the calls take, so
// adding or removing a table line shifts the expected numbers. This unit has a class with four
// methods and an empty implementation part, the starting point for most of the planning tests.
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
    "  end;",                                                    // 15
    "",                                                          // 16
    "implementation",                                            // 17
    "",                                                          // 18
    "end.",                                                      // 19
};

// Lines 15 to 53 after Copy Method on lines 13, 14, 11 and 12.
LineTable StacksAfterFourCopiesFrom15() {
  const std::string& sep = SeparatorLine();
  return {
      "  end;", "", "implementation", "", "",                                        // 15-19
      sep, "function TStack.Pop: Pointer;", "begin", "  Result := ", "end;", "", "",  // 20-26
      sep, "procedure TStack.Push(Item: Pointer; Count: Integer); //  virtual;",     // 27-28
      "begin", "  ", "end;", "", "",                                                 // 29-33
      sep, "constructor TStack.Create;", "begin", "  inherited;", "  ", "end;", "", "",  // 34-41
      sep, "destructor TStack.Destroy; //  override;",                               // 42-43
      "begin", "  ", "  inherited;", "end;",                                         // 44-47
      "", "", "", "", "", "end.",                                                    // 48-53
  };
}

// What the copy-method command does with a plan: put the text at the start
// of the line after the insertion line, in the unit's text.
void InsertIntoText(TStrings& lines, const TNewMethod& method) {
  std::string text = lines.Text();
  size_t at = 0;
  for (int i = 0; i <= method.InsertLine; ++i) at += lines[i].size() + 2;
  text.insert(at, method.Text);
  lines.SetText(text);
}

TEST(MakeFullMethod, QualifiesTheNameAndCommentsOutDirectives) {
  struct Row {
    std::string declaration, want;
  };
  // Two steps explain most rows. The class name goes behind the first blank after the method
  // keyword, and " // " goes directly behind the ";" that ends the heading when at least two
  // characters follow it. The blank that stood behind the ";" is kept, hence two blanks in "//
  // virtual;" but one in "// xy". The search for that ";" starts behind the first ")", which
  // protects the ones between parameters.
  const Row rows[] = {
      {"    function Pop: Pointer;", "function TStack.Pop: Pointer;"},
      {"    procedure Push(Item: Pointer; Count: Integer); virtual;",
       "procedure TStack.Push(Item: Pointer; Count: Integer); //  virtual;"},
      {"    destructor Destroy; override;", "destructor TStack.Destroy; //  override;"},
      {"    function Find(const Key: string; Start: Integer): Integer; virtual; abstract;",
       "function TStack.Find(const Key: string; Start: Integer): Integer; //  virtual; abstract;"},
      {"    procedure   Clear;", "procedure   TStack.Clear;"},
      {"    procedure Clear; // empties the stack", "procedure TStack.Clear; //  // empties the stack"},
      {"    procedure Clear;x", "procedure TStack.Clear;x"},
      {"    procedure Clear;xy", "procedure TStack.Clear; // xy"},
      // A ";" in front of the first ")" does not end the heading.
      {"    procedure Push(A: Integer; B: Integer);", "procedure TStack.Push(A: Integer; B: Integer);"},
      // The first ")" may stand in a trailing comment; no ";" behind it, no marker.
      {"    function Get: Integer; inline; // (fast)", "function TStack.Get: Integer; inline; // (fast)"},
      // No blank: nothing to qualify.
      {"\tDestroy;", "Destroy;"},
      // A tab is no blank: the name goes behind the first real blank.
      {"procedure\tClear; x;", "procedure\tClear; //  TStack.x;"},
      // Class methods: the name follows the method keyword.
      {"    class function Create: TFoo; static;", "class function TStack.Create: TFoo; //  static;"},
      {"    class  procedure Reset;", "class  procedure TStack.Reset;"},
      {"    classic procedure Reset;", "classic TStack.procedure Reset;"},
      // No ";" ends the heading: no comment marker anywhere.
      {"    procedure Push(Item: Pointer;", "procedure TStack.Push(Item: Pointer;"},
      {"    procedure Push(Item: Pointer)", "procedure TStack.Push(Item: Pointer)"},
      {"    procedure Clear", "procedure TStack.Clear"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.declaration);
    EXPECT_EQ(MakeFullMethod(row.declaration, "TStack"), row.want);
  }
}

TEST(MakeMethod, BuildsTheTemplateOfTheHeadingsKind) {
  const std::string sep = "\r\n\r\n" + SeparatorLine() + "\r\n";
  // Two CR LF pairs make 4 characters, the separator 79 ("//" and 77 dashes) and the last line end
  // 2, together 85.
  ASSERT_EQ(sep.size(), 85u);
  struct Row {
    std::string heading, body, want;
  };
  // The body line lands at a different place for each kind: a constructor calls inherited before
  // it, a destructor after it, and a function puts "Result := " in front of it. An empty body
  // still leaves its indented line, and a heading of no known kind gives an empty text.
  const Row rows[] = {
      {"procedure T.P;", "X := 1;", sep + "procedure T.P;\r\nbegin\r\n  X := 1;\r\nend;\r\n\r\n"},
      {"function T.F: Integer;", "FX;", sep + "function T.F: Integer;\r\nbegin\r\n  Result := FX;\r\nend;\r\n\r\n"},
      {"constructor T.Create;", "FX := 0;",
       sep + "constructor T.Create;\r\nbegin\r\n  inherited;\r\n  FX := 0;\r\nend;\r\n\r\n"},
      {"destructor T.Destroy; //  override;", "FX.Free;",
       sep + "destructor T.Destroy; //  override;\r\nbegin\r\n  FX.Free;\r\n  inherited;\r\nend;\r\n\r\n"},
      {"function T.F: Integer;", "", sep + "function T.F: Integer;\r\nbegin\r\n  Result := \r\nend;\r\n\r\n"},
      // The kind comes from the whole heading, class name included.
      {"function Tprocedures.Count: Integer;", "",
       sep + "function Tprocedures.Count: Integer;\r\nbegin\r\n  \r\nend;\r\n\r\n"},
      {"property T.X;", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.heading);
    EXPECT_EQ(MakeMethod(row.heading, row.body), row.want);
  }
}

TEST(GetNewClassMethod, PlansPopAfterImplementationWith145Characters) {
  const TStringList lines = MakeLines(kStacks);
  // Planning on an empty implementation part picks the "implementation" line, 17. The 145
  // characters are 85 up to the separator's line end, 31 for the heading, 7 for "begin", 14 for
  // the result line, 6 for "end;" and 2 for the closing blank line, line ends included.
  const TNewMethod method = GetNewClassMethod(lines, 13, "");
  EXPECT_EQ(method.InsertLine, 17);
  EXPECT_EQ(method.Text.size(), 145u);
  EXPECT_EQ(method.Text, "\r\n\r\n" + SeparatorLine() +
                             "\r\nfunction TStack.Pop: Pointer;\r\nbegin\r\n  Result := \r\nend;\r\n\r\n");
  EXPECT_EQ(LineDiff(lines, kStacks), "");  // planning never changes the list
  EXPECT_EQ(GetMethod(lines, 13), "    function Pop: Pointer;");
}

// The four Copy Method calls in sequence, each placed where the command
// places it; inserting through AddNewClassMethod gives the same unit.
TEST(GetNewClassMethod, FourCopiesInSequenceGatherAfterTheLastBody) {
  TStringList viaText = MakeLines(kStacks);
  TStringList viaList = MakeLines(kStacks);
  struct Step {
    int line, insertLine;
  };
  const Step steps[] = {{13, 17}, {14, 24}, {11, 31}, {12, 39}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    const TNewMethod method = GetNewClassMethod(viaText, step.line, "");
    EXPECT_EQ(method.InsertLine, step.insertLine);
    ASSERT_FALSE(method.Text.empty());
    InsertIntoText(viaText, method);
    // viaText was planned and changed first, while viaList plans for itself here. Both lists must
    // hold the same lines before each step, or the two ways could no longer be compared.
    EXPECT_TRUE(AddNewClassMethod(viaList, step.line, ""));
  }
  LineTable want(kStacks.begin(), kStacks.begin() + 15);
  for (auto& line : StacksAfterFourCopiesFrom15()) want.push_back(line);
  EXPECT_EQ(LineDiff(viaText, want), "");
  EXPECT_EQ(LineDiff(viaList, want), "");

  // Once more on Pop: the heading is there (line 21), nothing to add.
  const TNewMethod again = GetNewClassMethod(viaList, 13, "");
  // The plan names an insertion line, the last "end;", even when there is nothing to add. Only the
  // empty Text tells a caller that the implementation exists.
  EXPECT_EQ(again.InsertLine, 47);
  EXPECT_EQ(again.Text, "");
  EXPECT_FALSE(AddNewClassMethod(viaList, 13, ""));
  EXPECT_EQ(LineDiff(viaList, want), "");

  EXPECT_EQ(Outcome([&] { GetNewClassMethod(viaList, 9, ""); }), "Exception: Must be over method line");
  EXPECT_EQ(Outcome([&] { GetNewClassMethod(viaList, 21, ""); }), "Exception: Must be inside a class");
  EXPECT_EQ(Outcome([&] { AddNewClassMethod(viaList, 9, ""); }), "Exception: Must be over method line");
  EXPECT_EQ(Outcome([&] { AddNewClassMethod(viaList, 21, ""); }), "Exception: Must be inside a class");
  EXPECT_EQ(Outcome([&] { AddNewClassMethod(viaList, 54, ""); }), "EStringListError: List index out of bounds (54)");
  EXPECT_EQ(Outcome([&] { GetNewClassMethod(viaList, -1, ""); }), "EStringListError: List index out of bounds (-1)");
  EXPECT_EQ(LineDiff(viaList, want), "");
}

TEST(GetNewClassMethod, ExistingImplementationsAreFoundByExactText) {
  struct Row {
    const char* name;
    std::string extraLine;  // put in front of the unit's closing line
    bool wantText;
  };
  const Row rows[] = {
      {"nothing there yet", "", true},
      {"same heading", "function TStack.Pop: Pointer;", false},
      {"a comment holding the heading", "// function TStack.Pop: Pointer; was removed", false},
      {"other spacing", "function TStack.Pop : Pointer;", true},
      {"other case", "function TStack.pop: Pointer;", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TStringList lines = MakeLines(kStacks);
    // Index 19 is the "end." line, so the extra line falls within the implementation part. The
    // heading is looked for as plain text anywhere in a line, with case and blanks counting: a
    // comment that holds it suppresses the new body, while a blank before the colon does not.
    if (!row.extraLine.empty()) lines.Insert(19, row.extraLine);
    EXPECT_EQ(!GetNewClassMethod(lines, 13, "").Text.empty(), row.wantText);
  }
}

// A declaration whose parameter list goes on over the next lines cannot give a
// one-line heading; the class and method checks still come first.
TEST(GetNewClassMethod, RefusesADeclarationThatContinuesOnTheNextLine) {
  const LineTable unit = {
      "type",                                                      // 0
      "  TTree = class(TObject)",                                  // 1
      "    function FindKey(Key: Pointer;",                        // 2
      "      const OnCompare: TListSortCompare): TAVLTreeNode;",  // 3
      "    procedure Clear; // see Reset(",                        // 4
      "    procedure Walk(Visit: TVisit); // (a comment",          // 5
      "    procedure Add(Item: Pointer); // closes later)",        // 6
      "  end;",                                                    // 7
      "procedure Free(Item: Pointer;",                             // 8
      "implementation",                                            // 9
      "end.",                                                      // 10
  };
  struct Row {
    const char* name;
    int index;
    std::string want;
  };
  const Row rows[] = {
      {"parameter list open at the end of the line", 2,
       "Exception: Method declaration continues on the next line"},
      {"a '(' inside the comment does not count", 4, "ok"},
      {"balanced before the comment", 5, "ok"},
      {"a ')' inside the comment does not count either", 6, "ok"},
      {"the continuation line declares no method", 3, "Exception: Must be over method line"},
      {"outside a class the class check comes first", 8, "Exception: Must be inside a class"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TStringList lines = MakeLines(unit);
    EXPECT_EQ(Outcome([&] { GetNewClassMethod(lines, row.index, ""); }), row.want);
    EXPECT_EQ(Outcome([&] { AddNewClassMethod(lines, row.index, ""); }), row.want);
    // The rows that succeed have just had a body inserted by AddNewClassMethod, so only a refused
    // call must leave the list equal to the table.
    if (row.want != "ok") {
      EXPECT_EQ(LineDiff(lines, unit), "");
    }
  }
}

TEST(GetNewClassMethod, BodyLineGoesIntoTheTemplate) {
  const LineTable unit = {
      "type",
      "  Tprocedures = class(TObject)",
      "    function Count: Integer;",
      "  end;",
      "  TList = class(TObject)",
      "    constructor Create; override;",
      "    destructor Destroy; override;",
      "  end;",
      "implementation",
      "end.",
  };
  // One constant list serves all three plans, since GetNewClassMethod leaves the list alone and no
  // plan sees the text of another.
  const TStringList lines = MakeLines(unit);
  // A class name holding "procedure" turns a function into the procedure template.
  EXPECT_EQ(GetNewClassMethod(lines, 2, "FCount;").Text,
            "\r\n\r\n" + SeparatorLine() + "\r\nfunction Tprocedures.Count: Integer;\r\nbegin\r\n  FCount;\r\nend;\r\n\r\n");
  EXPECT_EQ(GetNewClassMethod(lines, 5, "FList := TList.Create;").Text,
            "\r\n\r\n" + SeparatorLine() +
                "\r\nconstructor TList.Create; //  override;\r\nbegin\r\n  inherited;\r\n  FList := TList.Create;\r\nend;\r\n\r\n");
  EXPECT_EQ(GetNewClassMethod(lines, 6, "FList.Free;").Text,
            "\r\n\r\n" + SeparatorLine() +
                "\r\ndestructor TList.Destroy; //  override;\r\nbegin\r\n  FList.Free;\r\n  inherited;\r\nend;\r\n\r\n");
}

TEST(AddNewClassMethod, InsertsEightOrNineLinesAfterTheInsertionLine) {
  TStringList lines = MakeLines(kStacks);
  ASSERT_TRUE(AddNewClassMethod(lines, 14, "Inc(FCount);"));
  EXPECT_EQ(lines.Count(), 28);
  ASSERT_TRUE(AddNewClassMethod(lines, 12, ""));
  EXPECT_EQ(lines.Count(), 37);
  EXPECT_EQ(lines[23], "  Inc(FCount);");
  EXPECT_EQ(lines[35], "");
  EXPECT_EQ(lines[36], "end.");
}

}  // namespace
