// A large unit read in parts on several threads gives what one reader gives:
// the same model, position for position, and the same trail; where a guess
// of the parts misleads (a nested type or routine where a part would start,
// a directive in a comment, a part inside a skipped branch) the answer is
// still the one reader's, and an error is the one reader's error.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Describe.h"
#include "pascal/EditedRead.h"
#include "pascal/PartedRead.h"
#include "pascal/Reader.h"

namespace {

using namespace pascal;

struct TTraps {
  bool nestedTypeAtTypeIndent = false;  // "  TInner = record" inside a class
  bool nestedRoutineAtColumnZero = false;
  bool directiveInComment = false;      // "{ {$ifdef X} }": no directive in a nesting mode
  bool skippedRoutines = false;         // routines in an {$ifdef} branch not read
};

// A unit of about `classes` * 730 bytes: classes with fields, methods and a
// nested type, then the bodies, with directives between some of them; the
// bodies are most of it, so that parts start among them too.
std::string LargeUnit(int classes, const TTraps& traps) {
  std::string text = "unit Large;\r\n{$mode objfpc}{$H+}\r\ninterface\r\nuses Classes;\r\ntype\r\n";
  for (int k = 0; k < classes; ++k) {
    const std::string n = std::to_string(k);
    text += "  TItem" + n + " = class(TObject)\r\n  private\r\n    FCount: Integer;\r\n";
    if (k % 97 == 5)
      text += traps.nestedTypeAtTypeIndent ? "  type\r\n  TInner = record A: Integer; end;\r\n"
                                           : "    type TInner = record A: Integer; end;\r\n";
    text += "  public\r\n    procedure Run(const S: string);\r\n    function Count: Integer;\r\n"
            "    property Items: Integer read FCount;\r\n  end;\r\n";
    if (k % 500 == 7) text += "  {$ifdef UNIX} TUnix" + n + " = record X: Integer; end; {$endif}\r\n";
  }
  text += "\r\nimplementation\r\n\r\n{$R *.res}\r\n";
  for (int k = 0; k < classes; ++k) {
    const std::string c = "TItem" + std::to_string(k);
    if (k % 300 == 11) text += traps.directiveInComment ? "{ see {$ifdef DEBUG} below }\r\n" : "// {$ifdef DEBUG}\r\n";
    if (k % 400 == 13 && traps.skippedRoutines)
      text += "{$ifdef WINDOWS}\r\nprocedure Skipped" + std::to_string(k) + ";\r\nbegin\r\nend;\r\n{$endif}\r\n";
    text += "procedure " + c + ".Run(const S: string);\r\n";
    if (traps.nestedRoutineAtColumnZero && k % 211 == 3) text += "procedure Local;\r\nbegin\r\nend;\r\n";
    text += "begin\r\n  FCount := Length(S); // '{$'\r\n";
    for (int line = 0; line < 8; ++line) text += "  if FCount > " + std::to_string(line) + " then Inc(FCount);\r\n";
    text += "end;\r\n\r\n";
    text += "function " + c + ".Count: Integer;\r\nbegin\r\n  Result := FCount + Ord('{'){$R+};\r\nend;\r\n\r\n";
  }
  text += "initialization\r\nend.\r\n";
  return text;
}

using pascal_test::PlacesOf;
using pascal_test::TPlace;

ReadOptions OneThread() {
  ReadOptions options;
  options.parallel = false;
  return options;
}

void ExpectAsOneReader(const std::string& text) {
  ReadTrail oneTrail, trail;
  Unit one, parted;
  std::string oneError = "no error", error = "no error";
  try {
    one = ReadUnit(text, OneThread(), oneTrail);
  } catch (const ReadError& e) {
    oneError = e.what();
  }
  try {
    parted = ReadUnit(text, {}, trail);
  } catch (const ReadError& e) {
    error = e.what();
  }
  ASSERT_EQ(error, oneError);
  EXPECT_TRUE(parted == one);
  EXPECT_TRUE(PlacesOf(parted) == PlacesOf(one));
  EXPECT_TRUE(trail.checkpoints == oneTrail.checkpoints);
  EXPECT_TRUE(PlacesOf(trail.directives) == PlacesOf(oneTrail.directives));
  EXPECT_EQ(trail.usable, oneTrail.usable);
}

bool Threads() { return std::thread::hardware_concurrency() >= 2; }

TEST(PartedRead, ReadsAsOneReader) {
  if (!Threads()) GTEST_SKIP() << "one hardware thread: nothing is read in parts";
  const std::string text = LargeUnit(8000, {});
  ASSERT_GE(text.size(), std::size_t{4} << 20);  // four parts or more
  ReadTrail trail;
  EXPECT_TRUE(ReadInParts(text, {}, LineIndex(text), trail).has_value()) << "the unit was not read in parts";
  ExpectAsOneReader(text);
}

TEST(PartedRead, MisleadingPartsStillReadAsOneReader) {
  if (!Threads()) GTEST_SKIP() << "one hardware thread: nothing is read in parts";
  const struct {
    const char* name;
    TTraps traps;
  } cases[] = {
      {"a nested type indented as a type section's", {.nestedTypeAtTypeIndent = true}},
      {"a nested routine at the first column", {.nestedRoutineAtColumnZero = true}},
      {"a directive inside a comment", {.directiveInComment = true}},
      {"routines in a skipped branch", {.skippedRoutines = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectAsOneReader(LargeUnit(8000, c.traps));
  }
}

// The scan for the directives before each part goes once through the text:
// "{$" after "//" is no directive; one that does not close near its start,
// or directives that are a large share of the text, make it give up, and the
// text is read in one go.
TEST(PartedRead, DirectivesThePartsCannotBeSureOfReadInOneGo) {
  if (!Threads()) GTEST_SKIP() << "one hardware thread: nothing is read in parts";
  const std::string text = LargeUnit(8000, {});
  const std::size_t bodiesEnd = text.rfind("initialization");
  std::string openings, filler, defines;
  for (int k = 0; k < 100000; ++k) openings += "{$";
  for (int k = 0; k < 2000; ++k) filler += "// no brace\r\n";  // more than the longest directive taken
  for (int k = 0; defines.size() < text.size() / 8; ++k) defines += "{$define D" + std::to_string(k) + "}";
  const struct {
    const char* name;
    std::string before;  // inserted after the last body
    std::string after;   // appended after `end.`
    bool inParts;
  } cases[] = {
      {"many {$ in a // comment, a { } after the unit", "// " + openings + "\r\n", "{ }\r\n", true},
      {"{$ in a string, closed only after the unit", "const S = '{$';\r\n" + filler, "{ }\r\n", false},
      {"{$ in a string, never closed", "const S = '{$';\r\n" + filler, "", false},
      {"an eighth of the text defines", defines + "\r\n", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string unit = text.substr(0, bodiesEnd) + c.before + text.substr(bodiesEnd) + c.after;
    ReadTrail trail;
    EXPECT_EQ(ReadInParts(unit, {}, LineIndex(unit), trail).has_value(), c.inParts);
    ExpectAsOneReader(unit);
  }
}

TEST(PartedRead, AnErrorIsOneReadersError) {
  if (!Threads()) GTEST_SKIP() << "one hardware thread: nothing is read in parts";
  const std::string text = LargeUnit(8000, {});
  std::mt19937 random(7);
  for (const char* junk : {"begin ", "end; ", "{", "'", "type ", "(*"}) {
    SCOPED_TRACE(junk);
    std::string broken = text;
    broken.insert(std::uniform_int_distribution<std::size_t>(text.size() / 4, text.size() - 10)(random), junk);
    ExpectAsOneReader(broken);
  }
}

}  // namespace
