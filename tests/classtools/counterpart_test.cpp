// Pairing declarations with bodies for navigation: each half of a routine
// leads to the other, overloads to their own, and a half without the other
// says why.

#include <gtest/gtest.h>

#include <string>

#include "classtools/engine/Counterpart.h"

namespace {

using classtools::FindCounterparts;
using classtools::TCounterparts;
using classtools::TUnitSource;

// Lines from 0 are those in the comments' right margin.
constexpr const char* kUnit =
    "unit Pairs;\r\n"                                           // 0
    "{$mode objfpc}{$H+}{$modeswitch advancedrecords}\r\n"      // 1
    "interface\r\n"                                             // 2
    "type\r\n"                                                  // 3
    "  generic TList<T> = class\r\n"                            // 4
    "    function Get(I: Integer): T;\r\n"                      // 5
    "    procedure Draw; virtual; abstract;\r\n"                // 6
    "  end;\r\n"                                                // 7
    "  TPoint = record\r\n"                                     // 8
    "    X: Integer;\r\n"                                       // 9
    "    class operator +(const A, B: TPoint): TPoint;\r\n"     // 10
    "    procedure Clear;\r\n"                                  // 11
    "  end;\r\n"                                                // 12
    "  IRun = interface\r\n"                                    // 13
    "    procedure Run;\r\n"                                    // 14
    "  end;\r\n"                                                // 15
    "  TIntHelper = type helper for Integer\r\n"                // 16
    "    function Twice: Integer;\r\n"                          // 17
    "  end;\r\n"                                                // 18
    "implementation\r\n"                                        // 19
    "function TList.Get(I: Integer): T;\r\n"                    // 20
    "begin\r\n"                                                 // 21
    "end;\r\n"                                                  // 22
    "class operator TPoint.+(const A, B: TPoint): TPoint;\r\n"  // 23
    "begin\r\n"                                                 // 24
    "end;\r\n"                                                  // 25
    "procedure TPoint.Clear;\r\n"                               // 26
    "begin\r\n"                                                 // 27
    "end;\r\n"                                                  // 28
    "function TIntHelper.Twice: Integer;\r\n"                   // 29
    "begin\r\n"                                                 // 30
    "  Result := Self * 2;\r\n"                                 // 31
    "end;\r\n"                                                  // 32
    "procedure TPoint.Removed;\r\n"                             // 33
    "begin\r\n"                                                 // 34
    "end;\r\n"                                                  // 35
    "end.\r\n";                                                 // 36

TEST(Counterpart, EachHalfLeadsToTheOther) {
  const TUnitSource source(kUnit);
  struct Row {
    // The line asked from, counted from 0 as FindCounterparts takes it.
    int Line;
    int To;  // the counterpart's line
    int Column;
  } const rows[] = {
      {5, 20, 15},  {20, 5, 13},   // a generic type's method: TList.Get for generic TList<T>
      {10, 23, 22}, {23, 10, 19},  // an operator
      {11, 26, 17}, {26, 11, 14},  // a record's method
      {17, 29, 20}, {29, 17, 13},  // a helper's method
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Line);
    const TCounterparts c = FindCounterparts(source, row.Line);
    // ASSERT rather than EXPECT: without a counterpart the position checks below would have
    // nothing to compare.
    ASSERT_TRUE(c.Found()) << c.Message;
    EXPECT_EQ(c.Counterpart().line, row.To);
    EXPECT_EQ(c.Counterpart().column, row.Column);
    // Message is empty on success; the next test shows it filled when there is no counterpart.
    EXPECT_EQ(c.Message, "");
  }
}

// The rows cover three kinds of refusal: a declaration that takes no body, a body that no
// declaration of its type matches, and a line that is neither half, such as a statement inside a
// body (31) or a field (9).
TEST(Counterpart, AHalfWithoutTheOtherSaysWhy) {
  const TUnitSource source(kUnit);
  struct Row {
    int Line;
    const char* Message;
  } const rows[] = {
      {6, "TList.Draw (line 7) takes no body (it is abstract or external)"},
      {14, "IRun.Run (line 15) takes no body (a method of an interface)"},
      {33, "The body of TPoint.Removed (line 34) matches no declaration of TPoint"},
      {31, "No method or routine is declared on line 32, nor a body's heading"},
      {9, "No method or routine is declared on line 10, nor a body's heading"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Line);
    const TCounterparts c = FindCounterparts(source, row.Line);
    EXPECT_FALSE(c.Found());
    EXPECT_EQ(c.Message, row.Message);
  }
}

// On a unit of many overloaded methods of forward-declared classes whose
// bodies stand in another order than their declarations, every declaration
// and every body round-trips.
TEST(Counterpart, EveryDeclarationAndBodyOfALargeUnitRoundTrips) {
  std::string text = "unit Many;\r\n{$mode delphi}\r\ninterface\r\ntype\r\n";
  // Two overloads of each method name give 40 * 6 * 2 = 480 declarations and as many bodies.
  const int classes = 40, methods = 6;
  // Forward declarations first: a body's type is the full declaration.
  for (int c = 0; c < classes; ++c) text += "  TC" + std::to_string(c) + " = class;\r\n";
  for (int c = 0; c < classes; ++c) {
    text += "  TC" + std::to_string(c) + " = class\r\n";
    // Both overloads take one parameter, so the count of parameters can't tell them apart: only
    // the type can.
    for (int m = 0; m < methods; ++m) {
      text += "    procedure M" + std::to_string(m) + "(A: Integer); overload;\r\n";
      text += "    procedure M" + std::to_string(m) + "(const S: string); overload;\r\n";
    }
    text += "  end;\r\n";
  }
  text += "implementation\r\n";
  // Both loops count down and the string overload comes first, so the bodies stand in the exact
  // reverse of the declarations: TC39.M5(const S: string) is first and TC0.M0(A: Integer) last.
  // Pairing by position would fail. The test in c-- > 0 comes before the decrement, so c runs from
  // 39 to 0.
  for (int c = classes; c-- > 0;)
    for (int m = methods; m-- > 0;)
      for (const char* params : {"(const S: string)", "(A: Integer)"})
        text += "procedure TC" + std::to_string(c) + ".M" + std::to_string(m) + params + ";\r\nbegin\r\nend;\r\n";
  text += "end.\r\n";
  const TUnitSource source(text);
  int declarations = 0, bodies = 0;
  for (int line = 0; line < source.LineCount(); ++line) {
    const std::string_view l = source.Line(line);
    // In this text the word stands only in method declarations and body headings, so class
    // headings, forward declarations and begin or end lines are passed over.
    if (l.find("procedure") == std::string_view::npos) continue;
    SCOPED_TRACE(std::string(l));
    const TCounterparts c = FindCounterparts(source, line);
    ASSERT_TRUE(c.Found()) << c.Message;
    // The second lookup starts where the first one led and must come back to the line asked from.
    const TCounterparts back = FindCounterparts(source, c.Counterpart().line);
    ASSERT_TRUE(back.Found()) << back.Message;
    EXPECT_EQ(back.Counterpart().line, line);
    // OnBody has to differ between the two lookups, so two declarations or two bodies paired with
    // each other fail even if they lead back to their start.
    EXPECT_NE(c.OnBody, back.OnBody);
    // The pair has one name and one parameter list.
    const std::string_view other = source.Line(c.Counterpart().line);
    // The slice runs from the opening through the closing parenthesis, which leaves out the
    // "overload" only a declaration carries. The round trip alone would pass if the two overloads
    // of a name were swapped in both directions; this comparison catches that.
    const std::string_view params = l.substr(l.find('('), l.find(')') - l.find('(') + 1);
    EXPECT_NE(other.find(params), std::string_view::npos) << other;
    (c.OnBody ? bodies : declarations) += 1;
  }
  // Each lookup adds to one of the two counts, so a full run ends with 480 on both sides.
  EXPECT_EQ(declarations, bodies);
}

}  // namespace

// Among hundreds of overloads of one name, bodies in the reverse order: each
// declaration finds its own body, the one body whose types are spelt
// otherwise by its count of parameters (no other overload has two), and the
// overload without a body none.
TEST(Counterpart, AmongManyOverloadsOfOneNameEachFindsItsOwn) {
  const int overloads = 300;
  std::string text = "unit One;\r\n{$mode delphi}\r\ninterface\r\ntype\r\n  TC = class\r\n";
  // The types T0 to T299 are declared nowhere in the unit, so their spelling is all there is to
  // match. Some are prefixes of others, as T1 is of T10, so the whole name has to count.
  for (int k = 0; k < overloads; ++k) text += "    procedure Run(A: T" + std::to_string(k) + "); overload;\r\n";
  text += "    procedure Run(A, B: Integer); overload;\r\n";
  text += "    procedure Run(const S: string; N: Integer; X: Double); overload;\r\n";
  text += "  end;\r\nimplementation\r\n";
  text += "procedure TC.Run(A, B: System.Integer);\r\nbegin\r\nend;\r\n";
  // T299 comes first and T0 last, all after the body with two parameters.
  for (int k = overloads; k-- > 0;) text += "procedure TC.Run(A: T" + std::to_string(k) + ");\r\nbegin\r\nend;\r\n";
  text += "end.\r\n";
  const TUnitSource source(text);
  // Five lines precede the first declaration: unit, mode, interface, type and the class heading.
  constexpr int kFirstDeclaration = 5;
  // The 4 stands for the two further declarations, the class's end and "implementation": 5 + 300 +
  // 4 = 309. Adding a line to the text above means changing this sum.
  const int firstBody = kFirstDeclaration + overloads + 4;
  for (int k = 0; k < overloads; ++k) {
    SCOPED_TRACE(k);
    const TCounterparts c = FindCounterparts(source, kFirstDeclaration + k);
    ASSERT_TRUE(c.Found()) << c.Message;
    // Each body takes three lines and the one at firstBody belongs to the two-parameter overload,
    // so T299 is at 309 + 3 * 1 = 312 and T0 at 309 + 3 * 300 = 1209.
    EXPECT_EQ(c.Counterpart().line, firstBody + 3 * (overloads - k));
  }
  const TCounterparts spelt = FindCounterparts(source, kFirstDeclaration + overloads);
  ASSERT_TRUE(spelt.Found()) << spelt.Message;
  EXPECT_EQ(spelt.Counterpart().line, firstBody);
  const TCounterparts none = FindCounterparts(source, kFirstDeclaration + overloads + 1);
  EXPECT_FALSE(none.Found());
  EXPECT_EQ(none.Message, "TC.Run (line " + std::to_string(kFirstDeclaration + overloads + 2) + ") has no body in the unit");
}
