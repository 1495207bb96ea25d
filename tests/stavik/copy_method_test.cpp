// "&Copy Method" through the host's menu: the worked Stacks unit, the cases
// where nothing is written, and the engine's errors reaching the host.

#include "stavik/stexp.h"
#include "stavik_fixture.h"

namespace {

const std::string kSeparator = "//-----------------------------------------------------------------------------";

// Stacks.pas after Copy Method on the declarations of Pop, Push, Create and
// Destroy, in this order.
std::string StacksWithFourMethods() {
  return JoinLines({
      "unit Stacks;",
      "",
      "interface",
      "",
      "uses Classes;",
      "",
      "type",
      "  TStack = class(TObject)",
      "  private",
      "    FItems : TList;",
      "  public",
      "    constructor Create;",
      "    destructor Destroy; override;",
      "    function Pop: Pointer;",
      "    procedure Push(Item: Pointer; Count: Integer); virtual;",
      "  end;",
      "",
      "implementation",
      "",
      "",
      kSeparator,
      "function TStack.Pop: Pointer;",
      "begin",
      "  Result := ",
      "end;",
      "",
      "",
      kSeparator,
      "procedure TStack.Push(Item: Pointer; Count: Integer); //  virtual;",
      "begin",
      "  ",
      "end;",
      "",
      "",
      kSeparator,
      "constructor TStack.Create;",
      "begin",
      "  inherited;",
      "  ",
      "end;",
      "",
      "",
      kSeparator,
      "destructor TStack.Destroy; //  override;",
      "begin",
      "  ",
      "  inherited;",
      "end;",
      "",
      "",
      "",
      "",
      "",
      "end.",
  });
}

}  // namespace

TEST_F(TStavikTest, CopyMethodBuildsTheStacksImplementations) {
  const std::string path = Open("Stacks.pas", ExampleText("Stacks.pas"));
  for (int line : {14, 15, 12, 13}) {  // Pop, Push, Create, Destroy
    SCOPED_TRACE("cursor line " + std::to_string(line));
    Cursor(path, line);
    const TClickResult r = Click("CopyMethod");
    ASSERT_TRUE(r.Found) << r.Message;
    ASSERT_FALSE(r.Raised) << r.Message;
  }
  EXPECT_TRUE(SameText(StacksWithFourMethods(), host.BufferText(path)));
}

TEST_F(TStavikTest, CopyMethodWritesNothingWhenTheImplementationExists) {
  // TCounter.Reset is implemented already.
  const std::string text = ExampleText("Counters.pas");
  const std::string path = Open("Counters.pas", text);
  Cursor(path, 10);
  const TClickResult r = Click("CopyMethod");
  EXPECT_FALSE(r.Raised) << r.Message;
  EXPECT_EQ(host.BufferText(path), text);
  EXPECT_FALSE(host.Modified(path));
  EXPECT_FALSE(host.CanUndo(path));
}

// A method whose parameter list goes on over the next line.
const std::string kTwoLineDeclaration = JoinLines({
    "unit Trees;",
    "interface",
    "type",
    "  TTree = class(TObject)",
    "    function FindKey(Key: Pointer;",
    "      const OnCompare: TListSortCompare): TAVLTreeNode;",
    "  end;",
    "implementation",
    "end.",
});

TEST_F(TStavikTest, EngineErrorsReachTheHostAndTheBufferKeepsItsText) {
  struct Row {
    const char* Name;
    const char* Unit;
    int Line;
    const char* Item;
    const char* Message;
  };
  const Row rows[] = {
      {"copy on a field line", "Stacks.pas", 10, "CopyMethod", "Must be over method line"},
      {"copy on an implementation", "Counters.pas", 16, "CopyMethod", "Must be inside a class"},
      {"property outside a class", "Counters.pas", 16, "PropertyRead", "Must be inside a class"},
      {"property on a method line", "Counters.pas", 10, "PropertyReadWrite",
       "Must be over property attribute starting by F"},
      {"read-only field property on a method line", "Counters.pas", 10, "Property_read",
       "Must be over property attribute starting by F"},
      {"copy on a declaration that goes on over two lines", "Trees.pas", 5, "CopyMethod",
       "Method declaration continues on the next line"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    const std::string text = std::string(row.Unit) == "Trees.pas" ? kTwoLineDeclaration : ExampleText(row.Unit);
    const std::string path = Open(row.Unit, text);
    Cursor(path, row.Line);
    const TClickResult r = Click(row.Item);
    EXPECT_TRUE(r.Found);
    EXPECT_TRUE(r.Raised);
    EXPECT_EQ(r.Message, row.Message);
    EXPECT_EQ(host.BufferText(path), text);
    EXPECT_FALSE(host.CanUndo(path));
  }
}

TEST_F(TStavikTest, CursorLineZeroRaisesTheListIndexError) {
  const std::string text = ExampleText("Stacks.pas");
  const std::string path = Open("Stacks.pas", text);
  Cursor(path, 0);
  ASSERT_EQ(host.Cursor(path).Line, 0) << "the host moved the cursor";
  for (const char* item : {"CopyMethod", "PropertyReadWrite", "Property_read"}) {
    SCOPED_TRACE(item);
    const TClickResult r = Click(item);
    EXPECT_TRUE(r.Raised);
    EXPECT_EQ(r.Message, "List index out of bounds (-1)");
    EXPECT_EQ(host.BufferText(path), text);
  }
}

TEST_F(TStavikTest, CopyMethodInAOneLineUnitGoesToTheStartOfTheBuffer) {
  // A one-line unit has no place after a routine body: the insertion line is
  // -1 and the text goes in front of everything. No final line end either.
  const std::string line = "  TBox = class procedure Open; end";
  const std::string path = Open("Box.pas", line);
  Cursor(path, 1);
  const TClickResult r = Click("CopyMethod");
  ASSERT_FALSE(r.Raised) << r.Message;

  TStringList lines;
  lines.SetText(line);
  const TNewMethod method = GetNewClassMethod(lines, 0, "");
  ASSERT_EQ(method.InsertLine, -1);
  ASSERT_FALSE(method.Text.empty());
  EXPECT_EQ(host.BufferText(path), method.Text + line);
}

TEST_F(TStavikTest, CopyMethodAfterTheLastLineOfTheUnit) {
  // The unit's last line is its last routine body's "end;": the text goes at
  // the end of the buffer, which has no final line end.
  const std::vector<std::string> unit = {"unit Tail;", "type", "  TTail = class", "    procedure Wag;",
                                         "  end;", "implementation", "end;"};
  const std::string text = JoinLines(unit, false);
  const std::string path = Open("Tail.pas", text);
  Cursor(path, 4);
  const TClickResult r = Click("CopyMethod");
  ASSERT_FALSE(r.Raised) << r.Message;

  TStringList lines;
  lines.SetText(text);
  const TNewMethod method = GetNewClassMethod(lines, 3, "");
  ASSERT_EQ(method.InsertLine, 6);
  EXPECT_EQ(host.BufferText(path), text + method.Text);
}
