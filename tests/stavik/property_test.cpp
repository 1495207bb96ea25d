// The property commands through the host's menu: the worked Counters unit,
// the five access sets, and buffers whose shape tests the rewrite of the
// whole buffer (no final line end, a very long last line, chunk sizes).

#include "stavik/stexp.h"
#include "host_spy.h"
#include "stavik_fixture.h"

namespace {

const std::string kSeparator = "//-----------------------------------------------------------------------------";

// Counters.pas after "&Property Read Write" on the FCount line.
std::string CountersWithReadWriteProperty() {
  return JoinLines({
      "unit Counters;",
      "",
      "interface",
      "",
      "type",
      "  TCounter = class(TObject)",
      "  private",
      "    FCount : Integer;",
      "  public",
      "    procedure Reset;",
      "    function  GetCount : Integer; virtual;",
      "    procedure SetCount(value:Integer); virtual;",
      "  published",
      "    property Count : Integer read GetCount write SetCount;",
      "  end;",
      "",
      "implementation",
      "",
      "procedure TCounter.Reset;",
      "begin",
      "  FCount := 0;",
      "end;",
      "",
      "",
      kSeparator,
      "procedure TCounter.SetCount(value:Integer); //  virtual;",
      "begin",
      "  FCount := value;",
      "end;",
      "",
      "",
      kSeparator,
      "function  TCounter.GetCount : Integer; //  virtual;",
      "begin",
      "  Result := FCount;",
      "end;",
      "",
      "",
      "",
      "end.",
  });
}

// What the engine makes of `text` for a cursor on line-list index `index`,
// in the text form that the commands write back.
std::string EngineResult(const std::string& text, int index, TAddPropertySet kinds) {
  TStringList lines;
  lines.SetText(text);
  AddPropertyUnder(lines, index, kinds);
  return lines.Text();
}

struct TPropertyItem {
  const char* Item;
  TAddPropertySet Kinds;
  const char* PropertyLine;  // as the class gets it from "    FCount : Integer;"
};

const TPropertyItem kPropertyItems[] = {
    {"PropertyReadWrite", {ProRead, proWrite}, "    property Count : Integer read GetCount write SetCount;"},
    {"Property_readWrite", {proFRead, proWrite}, "    property Count : Integer read FCount write SetCount;"},
    {"PropertyRead", {ProRead}, "    property Count : Integer read GetCount;"},
    {"Property_read_write", {proFRead, proFWrite}, "    property Count : Integer read FCount write FCount;"},
    {"Property_read", {proFRead}, "    property Count : Integer read FCount;"},
};

constexpr int kFieldLine = 8;  // "    FCount : Integer;" in Counters.pas, counted from 1

}  // namespace

TEST_F(TStavikTest, PropertyReadWriteBuildsTheCountersExample) {
  const std::string path = Open("Counters.pas", ExampleText("Counters.pas"));
  Cursor(path, kFieldLine);
  const TClickResult r = Click("PropertyReadWrite");
  ASSERT_FALSE(r.Raised) << r.Message;
  EXPECT_TRUE(SameText(CountersWithReadWriteProperty(), host.BufferText(path)));
}

TEST_F(TStavikTest, EachPropertyItemAsksForItsAccess) {
  const std::string text = ExampleText("Counters.pas");
  for (const TPropertyItem& row : kPropertyItems) {
    SCOPED_TRACE(row.Item);
    const std::string path = Open("Counters.pas", text);
    Cursor(path, kFieldLine);
    const TClickResult r = Click(row.Item);
    ASSERT_FALSE(r.Raised) << r.Message;
    const std::string result = host.BufferText(path);
    EXPECT_NE(result.find("\r\n" + std::string(row.PropertyLine) + "\r\n  end;\r\n"), std::string::npos)
        << "property line missing in front of the class's end";
    EXPECT_TRUE(SameText(EngineResult(text, kFieldLine - 1, row.Kinds), result));
    host.Close(path);
  }
}

// Without a "published" line the access methods are declared in front of the
// property line that names them.
TEST_F(TStavikTest, WithoutPublishedEachItemDeclaresItsMethodsBeforeTheProperty) {
  std::string text = ExampleText("Counters.pas");
  const std::string published = "  published\r\n";
  ASSERT_NE(text.find(published), std::string::npos);
  text.erase(text.find(published), published.size());
  const std::string getter = "    function  GetCount : Integer; virtual;\r\n";
  const std::string setter = "    procedure SetCount(value:Integer); virtual;\r\n";
  const std::string declarations[] = {getter + setter, setter, getter, "", ""};
  for (std::size_t i = 0; i < std::size(kPropertyItems); ++i) {
    const TPropertyItem& row = kPropertyItems[i];
    SCOPED_TRACE(row.Item);
    const std::string path = Open("Counters.pas", text);
    Cursor(path, kFieldLine);
    const TClickResult r = Click(row.Item);
    ASSERT_FALSE(r.Raised) << r.Message;
    const std::string result = host.BufferText(path);
    EXPECT_NE(result.find("    procedure Reset;\r\n" + declarations[i] + row.PropertyLine + "\r\n  end;\r\n"),
              std::string::npos)
        << result;
    EXPECT_TRUE(SameText(EngineResult(text, kFieldLine - 1, row.Kinds), result));
    host.Close(path);
  }
}

// A field whose type goes on over the next line gives a setter declaration
// with an open parameter list; the command refuses and writes nothing.
TEST_F(TStavikTest, ASetterThatWouldContinueOnTheNextLineLeavesTheBufferAlone) {
  std::string text = ExampleText("Counters.pas");
  const std::string field = "    FCount : Integer;\r\n";
  ASSERT_NE(text.find(field), std::string::npos);
  text.replace(text.find(field), field.size(), "    FMode : (mdOff,\r\n      mdOn);\r\n");
  for (const char* item : {"PropertyReadWrite", "Property_readWrite"}) {
    SCOPED_TRACE(item);
    const std::string path = Open("Counters.pas", text);
    Cursor(path, kFieldLine);
    const TClickResult r = Click(item);
    EXPECT_TRUE(r.Raised);
    EXPECT_EQ(r.Message, "Method declaration continues on the next line");
    EXPECT_EQ(host.BufferText(path), text);
    EXPECT_FALSE(host.CanUndo(path));
    host.Close(path);
  }
}

TEST_F(TStavikTest, PropertyCommandEndsABufferWithoutFinalLineEndWithCrLf) {
  std::string text = ExampleText("Counters.pas");
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  text.resize(text.size() - 2);  // "... end." with no line end
  const std::string path = Open("Counters.pas", text);
  Cursor(path, kFieldLine);
  ASSERT_FALSE(Click("Property_read").Raised);
  const std::string result = host.BufferText(path);
  EXPECT_EQ(result.substr(result.size() - 6), "end.\r\n");
  EXPECT_TRUE(SameText(EngineResult(text, kFieldLine - 1, {proFRead}), result));
}

TEST_F(TStavikTest, PropertyCommandKeepsALastLineLongerThan1000Characters) {
  // The whole last line must come out once and whole, not cut at character
  // 1000 with its rest left behind the rewritten text.
  const std::string longLine = "// " + std::string(1500, 'x') + " tail";
  for (bool finalLineEnd : {false, true}) {
    SCOPED_TRACE(finalLineEnd ? "with a final line end" : "without a final line end");
    std::string text = ExampleText("Counters.pas") + longLine;
    if (finalLineEnd) text += "\r\n";
    const std::string path = Open("Counters.pas", text);
    Cursor(path, kFieldLine);
    ASSERT_FALSE(Click("PropertyReadWrite").Raised);
    const std::string result = host.BufferText(path);
    EXPECT_TRUE(SameText(EngineResult(text, kFieldLine - 1, {ProRead, proWrite}), result));
    EXPECT_EQ(result.substr(result.size() - 7), " tail\r\n");
    host.Close(path);
  }
}

TEST_F(TStavikTest, BuffersAreReadInChunksOfAtMost30000Characters) {
  // Counters.pas padded with a comment line to an exact size.
  struct Row {
    int Size;
    std::vector<TGetTextCall> Reads;
  };
  const Row rows[] = {
      {30000, {{0, 30000}}},
      {30001, {{0, 30000}, {30000, 1}}},
      {60001, {{0, 30000}, {30000, 30000}, {60000, 1}}},
  };
  const std::string unit = ExampleText("Counters.pas");
  for (const Row& row : rows) {
    SCOPED_TRACE("size " + std::to_string(row.Size));
    const std::string padding = "//" + std::string(row.Size - unit.size() - 4, '-') + "\r\n";
    const std::string text = unit + padding;
    ASSERT_EQ(text.size(), static_cast<std::size_t>(row.Size));
    const std::string path = Open("Counters.pas", text);
    Cursor(path, kFieldLine);
    {
      THostSpy spy;
      ASSERT_FALSE(Click("Property_read_write").Raised);
      EXPECT_EQ(spy.Reads(), row.Reads);
    }
    EXPECT_TRUE(SameText(EngineResult(text, kFieldLine - 1, {proFRead, proFWrite}), host.BufferText(path)));
    host.Close(path);
  }
}

TEST_F(TStavikTest, AReaderThatCopiesAtMost30000CharactersStillGivesTheWholeBuffer) {
  const std::string unit = ExampleText("Counters.pas");
  const std::string text = unit + "//" + std::string(30001 - unit.size() - 4, '-') + "\r\n";
  const std::string path = Open("Counters.pas", text);
  Cursor(path, kFieldLine);
  Faults().ReaderLimit = 30000;
  ASSERT_FALSE(Click("PropertyRead").Raised);
  Faults() = THostFaults{};
  EXPECT_TRUE(SameText(EngineResult(text, kFieldLine - 1, {ProRead}), host.BufferText(path)));
}
