// Any text reads or raises ReadError: every prefix of a unit, damaged
// copies of it, and a large generated unit (for sanity; speed is measured
// by the benchmark only).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pascal/Reader.h"

namespace {

using namespace pascal;

// Damage can break this text in many ways: it holds a generic class, a variant record, a
// two-branch conditional, a nested routine with an asm block, and a string joined from quotes,
// character codes and ^M. TheSampleReads counts its types and routines, so adding one here changes
// the numbers there.
const char* const kSample =
    "unit Sample; {$mode objfpc}{$H+}\r\n"
    "interface\r\n"
    "uses Classes;\r\n"
    "type\r\n"
    "  generic TBox<T> = class(TObject)\r\n"
    "  strict private\r\n"
    "    FValue: T; FItems: array of record A, B: Integer; end;\r\n"
    "  public\r\n"
    "    type TInner = record case Byte of 0: (X: Integer); 1: (Y: Byte); end;\r\n"
    "    constructor Create(const AValue: T = Default(T)); virtual;\r\n"
    "    function Get(I: Integer): T; inline;\r\n"
    "    property Value: T read FValue write FValue; default;\r\n"
    "  end;\r\n"
    "{$ifdef UNIX} TOs = (osUnix); {$else} TOs = (osOther); {$endif}\r\n"
    "implementation\r\n"
    "constructor TBox.Create(const AValue: T);\r\n"
    "  procedure Local; begin asm nop end; end;\r\n"
    "begin\r\n"
    "  case 1 of 1: try FValue := AValue; except end; end; // done\r\n"
    "  S := 'it''s'#13#10^M;\r\n"
    "end;\r\n"
    "function TBox.Get(I: Integer): T; begin Result := FValue; end;\r\n"
    "initialization\r\n"
    "  (* nothing *)\r\n"
    "end.\r\n";

// Reads `text`; only a ReadError may come out, and its place lies in the text.
void ReadsOrRaises(const std::string& text) {
  // Any exception other than ReadError leaves this helper and fails the calling test. A failed
  // ASSERT returns from the helper alone, so the caller's loop goes on to its next text.
  try {
    ReadUnit(text);
  } catch (const ReadError& e) {
    // The bound is inclusive: an error may sit just past the last character, and for the empty
    // prefix 0 is the one offset that passes.
    ASSERT_LE(e.where.offset, text.size()) << e.what();
    ASSERT_GE(e.where.line, 0);
    ASSERT_GE(e.where.column, 0);
  }
}

TEST(Robustness, TheSampleReads) {
  const Unit u = ReadUnit(kSample);
  // The three are TBox, its nested TInner and one TOs, since a single branch of the conditional is
  // read. Local is part of Create's body and so is not among the two routines.
  EXPECT_EQ(u.types.size(), 3u);
  EXPECT_EQ(u.routines.size(), 2u);
}

TEST(Robustness, EveryPrefixReadsOrRaises) {
  const std::string sample = kSample;
  for (std::size_t n = 0; n < sample.size(); ++n) {
    SCOPED_TRACE(n);
    ReadsOrRaises(sample.substr(0, n));
  }
}

TEST(Robustness, DamagedCopiesReadOrRaise) {
  const std::string sample = kSample;
  const std::string alphabet = "{}()*'#$^;:=<>,.[]&/ \r\nabegindcls0";
  // The standard fixes the sequence mt19937 gives for a seed, and plain remainders keep the edits
  // the same with each library, which uniform_int_distribution would not.
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string text = sample;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = alphabet[random() % alphabet.size()]; break;
        case 1: text.erase(at, 1 + random() % 8); break;
        default: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
      }
      // The next edit takes a remainder by text.size(), which must not be zero.
      if (text.empty()) text = "x";
    }
    SCOPED_TRACE(text);
    ReadsOrRaises(text);
  }
}

TEST(Robustness, LargeGeneratedUnit) {
  const int classes = 2000;
  std::string text = "unit Big; {$mode objfpc} interface type\n";
  for (int i = 0; i < classes; ++i) {
    const std::string n = std::to_string(i);
    text += "  TC" + n + " = class(TObject)\n  private\n    F" + n + ": Integer;\n  public\n    procedure Run" + n +
            "(const A: Integer); virtual;\n    property P: Integer read F" + n + ";\n  end;\n";
  }
  text += "implementation\n";
  for (int i = 0; i < classes; ++i) {
    const std::string n = std::to_string(i);
    text += "procedure TC" + n + ".Run" + n + "(const A: Integer);\nbegin\n  if A > 0 then begin F" + n +
            " := A; end;\nend;\n";
  }
  text += "end.\n";
  const Unit u = ReadUnit(text);
  ASSERT_EQ(u.types.size(), static_cast<std::size_t>(classes));
  ASSERT_EQ(u.routines.size(), static_cast<std::size_t>(classes));
  EXPECT_EQ(u.types.back().methods.size(), 1u);
  // Tokens behind the reader are released as it goes; positions stay exact.
  const int firstBodyLine = 1 + 7 * classes + 1;
  const Routine& last = u.routines.back();
  EXPECT_EQ(last.heading.QualifiedName(), "TC1999.Run1999");
  EXPECT_EQ(last.range.begin.line, firstBodyLine + 4 * (classes - 1));
  EXPECT_EQ(last.range.end.line, firstBodyLine + 4 * (classes - 1) + 3);
  EXPECT_EQ(last.range.end.column, 4);
  EXPECT_EQ(u.types.back().range.begin.line, 1 + 7 * (classes - 1));
  EXPECT_EQ(u.endKeyword->begin.line, firstBodyLine + 4 * classes);
}

}  // namespace
