// Routine bodies of the implementation part and of programs: qualified
// headings, what a body spans, nested routines, bodies without a block.
#include <gtest/gtest.h>

#include <string>

#include "Describe.h"

namespace {

using namespace pascal;
using pascal_test::At;
using pascal_test::Describe;
using pascal_test::Read;

std::string RoutinesOf(const std::string& implementation, const std::string& mode = "objfpc") {
  const Unit u = Read("unit U; {$mode " + mode + "} interface implementation\n" + implementation + "\nend.");
  std::string out;
  for (const Routine& r : u.routines) out += (out.empty() ? "" : " | ") + Describe(r);
  return out;
}

// The expected texts show what the model keeps: names stay as spelled (tfoo.Make) while keywords
// come out in lower case (CLASS FUNCTION). A forward or external routine is marked with that word
// in place of a body range. A forward heading and its later body are not merged, so procedure A is
// listed twice.
TEST(Routines, Headings) {
  const struct {
    const char* name;
    const char* text;
    const char* expected;
    const char* mode;
  } cases[] = {
      {"qualified method", "procedure TFoo.Run(const A: Integer = 1); begin end;",
       "procedure TFoo.Run(const A: Integer = 1) body[1-1]", "objfpc"},
      {"nested types", "procedure TOuter.TInner.Run; begin end;", "procedure TOuter.TInner.Run body[1-1]", "objfpc"},
      {"class method and any case", "CLASS FUNCTION tfoo.Make: TFoo; BEGIN END;", "class function tfoo.Make: TFoo body[1-1]",
       "objfpc"},
      {"generic type in Delphi mode", "function TList<T>.Get(I: Integer): T; begin end;",
       "function TList<T>.Get(I: Integer): T body[1-1]", "delphi"},
      {"generic method in ObjFPC mode", "generic function TFoo.Conv<T>(X: T): T; begin end;",
       "generic function TFoo.Conv<T>(X: T): T body[1-1]", "objfpc"},
      {"class operator", "class operator TRec.+(const A, B: TRec): TRec; begin end;",
       "class operator TRec.+(const A, B: TRec): TRec body[1-1]", "objfpc"},
      {"named operator", "class operator TRec.Implicit(X: Integer): TRec; begin end;",
       "class operator TRec.Implicit(X: Integer): TRec body[1-1]", "delphi"},
      {"global operator with result name", "operator := (X: Integer) R: TRec; begin end;",
       "operator :=(X: Integer) R: TRec body[1-1]", "objfpc"},
      {"constructor and destructor", "constructor TFoo.Create; begin inherited; end; destructor TFoo.Destroy; begin end;",
       "constructor TFoo.Create body[1-1] | destructor TFoo.Destroy body[1-1]", "objfpc"},
      {"directives before the body", "procedure P; cdecl; [public, alias: 'P_ALIAS']; begin end;",
       "procedure P [cdecl; [ public, alias: 'P_ALIAS'] body[1-1]", "objfpc"},
      {"forward and external", "procedure A; forward; procedure B; external 'lib' name 'b'; "
                               "procedure C; [external name 'C']; procedure A; begin end;",
       "procedure A [forward] forward | procedure B [external 'lib' name 'b'] external | "
       "procedure C [[ external name 'C'] external | procedure A body[1-1]", "objfpc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoutinesOf(c.text, c.mode), c.expected);
  }
}

TEST(Routines, BodiesSpanNestedBlocks) {
  // The text mixes constructs that close with "end" and ones that do not: the variant "case" in a
  // record shares the record's "end", and "repeat" closes with "until". A reader that miscounts
  // one of them ends Calc too early or too late, and the checks below then fail. The numbers at
  // the right are the 0-based lines that the expected ranges use.
  const Unit u = Read(
      "unit U; interface implementation\n"        // 0
      "function TFoo.Calc(X: Integer): Integer;\n"  // 1
      "type TLocal = record A: Integer; case Byte of 0: (B: Byte); end;\n"  // 2
      "const K: array[0..1] of Integer = (1, 2);\n"  // 3
      "var I: Integer;\n"                         // 4
      "  procedure Inner;\n"                      // 5
      "    procedure Deeper; begin end;\n"        // 6
      "  begin\n"                                 // 7
      "    asm mov eax, 1 end;\n"                 // 8
      "  end;\n"                                  // 9
      "begin\n"                                   // 10
      "  case X of 1: begin end; else Result := 0; end;\n"  // 11
      "  try if X > 0 then begin end; finally end;\n"       // 12
      "  try except on E: Exception do ; end;\n"            // 13
      "  repeat until True; with Self do begin end;\n"      // 14
      "end;\n"                                    // 15
      "procedure TFoo.Fast; assembler; nostackframe;\n"  // 16
      "asm\n"                                     // 17
      "  @loop: jmp @loop\n"                      // 18
      "end;\n"                                    // 19
      "end.");
  // The implementation part has four headings, but Inner and Deeper are nested, so they hang below
  // Calc and do not appear in the unit's own list.
  ASSERT_EQ(u.routines.size(), 2u);
  EXPECT_TRUE(u.types.empty()) << "local types are not part of the unit's types";
  const Routine& calc = u.routines[0];
  EXPECT_EQ(Describe(calc), "function TFoo.Calc(X: Integer): Integer body[1-15] "
                            "{procedure Inner body[5-9] {procedure Deeper body[6-6]}}");
  // Column 40 lies just after the semicolon, so the heading's range includes it; the routine's
  // range likewise ends after the semicolon of "end;", at 15:4.
  EXPECT_EQ(At(calc.headingRange), "1:0-1:40");
  EXPECT_EQ(At(calc.range), "1:0-15:4");
  ASSERT_TRUE(calc.beginKeyword && calc.endKeyword);
  EXPECT_EQ(At(*calc.beginKeyword), "10:0-10:5");
  EXPECT_EQ(At(*calc.endKeyword), "15:0-15:3");
  const Routine& fast = u.routines[1];
  EXPECT_EQ(Describe(fast), "procedure TFoo.Fast [assembler; nostackframe] body[16-19]");
  // For an assembler routine the opening keyword is "asm", so the range is three characters wide.
  EXPECT_EQ(At(*fast.beginKeyword), "17:0-17:3");
}

TEST(Routines, ProgramRoutinesAndMainBlock) {
  const Unit u = Read(
      "program P;\n"
      "procedure A; begin end;\n"
      "function B: Integer; begin Result := 1 end;\n"
      "begin\n"
      "  A; if B = 1 then begin end;\n"
      "end.\n");
  ASSERT_EQ(u.routines.size(), 2u);
  EXPECT_EQ(Describe(u.routines[1]), "function B: Integer body[2-2]");
  ASSERT_TRUE(u.beginKeyword);
  EXPECT_EQ(At(*u.beginKeyword), "3:0-3:5");
  EXPECT_EQ(At(*u.endKeyword), "5:0-5:3");
}

TEST(Routines, QualifiedNameKeepsGenericArguments) {
  const Unit u = Read(
      "unit U; {$mode delphi} interface implementation\n"
      "procedure TOuter<K, V>.TInner.Run; begin end;\n"
      "end.");
  ASSERT_EQ(u.routines.size(), 1u);
  const RoutineHeading& h = u.routines[0].heading;
  ASSERT_EQ(h.nameParts.size(), 3u);
  EXPECT_EQ(h.nameParts[0].name, "TOuter");
  EXPECT_EQ(h.nameParts[0].genericArgs, "<K, V>");
  // The range of a name part covers its generic arguments too: "TOuter<K, V>" is 12 characters
  // from column 10, hence 22, while the name itself is just "TOuter".
  EXPECT_EQ(At(h.nameParts[0].range), "1:10-1:22");
  EXPECT_EQ(h.nameParts[1].genericArgs, "");
  EXPECT_EQ(h.Name(), "Run");
  // QualifiedName puts the arguments back in, whereas Name gives the last part alone. Code that
  // needs a key without arguments has to join the name of each part itself, as MatchBodies does.
  EXPECT_EQ(h.QualifiedName(), "TOuter<K, V>.TInner.Run");
}

}  // namespace
