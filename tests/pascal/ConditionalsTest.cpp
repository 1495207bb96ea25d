// Conditional compilation as the reader follows it: the branch the compiler
// would read for x86_64 Linux, defines and macros set in the unit.
#include <gtest/gtest.h>

#include <string>

#include "Describe.h"

namespace {

using namespace pascal;
using pascal_test::Describe;

// Puts the body into a class on lines of its own and describes that class, the unit's type 0. The
// line break after the body ends a string left open in its last line, so the closing end is still
// read. With no options given, the reader's default defines apply.
std::string FieldsOf(const std::string& body, const ReadOptions& options = {}) {
  const Unit u = ReadUnit("unit U; interface type TFoo = class\n" + body + "\nend; implementation end.", options);
  return Describe(u, 0);
}

TEST(Conditionals, BranchesFollowTheDefines) {
  const struct {
    const char* name;
    const char* body;
    // The star in public* marks a section that the source does not open with a visibility word, as
    // none of these bodies does.
    const char* expected;
  } cases[] = {
      {"ifdef of a platform symbol", "{$ifdef UNIX} A: Integer; {$else} B: Integer; {$endif}",
       "class TFoo {public*: A: Integer}"},
      {"ifndef", "{$IFNDEF windows} A: Integer; {$ENDIF}", "class TFoo {public*: A: Integer}"},
      {"else branch", "{$ifdef MSWINDOWS} A: Integer; {$else MSWINDOWS} B: Integer; {$endif MSWINDOWS}",
       "class TFoo {public*: B: Integer}"},
      {"nesting inside a skipped branch", "{$ifdef NONE} {$ifdef UNIX} A: Integer; {$else} B: Integer; {$endif} "
                                          "{$else} C: Integer; {$endif}",
       "class TFoo {public*: C: Integer}"},
      {"if with defined and version", "{$if defined(cpu64) and (FPC_FULLVERSION >= 30000)} A: Integer; {$ifend}",
       "class TFoo {public*: A: Integer}"},
      {"elseif", "{$if defined(win32)} A: Byte; {$elseif defined(linux)} B: Byte; {$else} C: Byte; {$endif}",
       "class TFoo {public*: B: Byte}"},
      {"not and or", "{$if not defined(darwin) or defined(none)} A: Byte; {$endif}", "class TFoo {public*: A: Byte}"},
      {"unknown expressions are false", "{$if declared(Foo)} A: Byte; {$else} B: Byte; {$endif}",
       "class TFoo {public*: B: Byte}"},
      {"an unknown side does not matter when the other decides",
       "{$if defined(UNIX) or declared(Foo)} A: Byte; {$endif} {$if declared(Foo) and defined(NONE)} B: Byte; {$endif}",
       "class TFoo {public*: A: Byte}"},
      {"nor does it decide when it matters", "{$if declared(Foo) or defined(NONE)} A: Byte; {$else} B: Byte; {$endif}",
       "class TFoo {public*: B: Byte}"},
      {"define in the unit", "{$define MINE} {$ifdef mine} A: Byte; {$endif} {$undef MINE} {$ifdef MINE} B: Byte; {$endif}",
       "class TFoo {public*: A: Byte}"},
      {"ifopt follows the switches", "{$ifopt R+} A: Byte; {$endif} {$R+,Q-} {$ifopt R+} B: Byte; {$endif} "
                                     "{$ifopt Q-} C: Byte; {$endif} {$ifopt I+} D: Byte; {$endif}",
       "class TFoo {public*: B: Byte; C: Byte; D: Byte}"},
      {"features are on", "{$ifdef FPC_HAS_FEATURE_THREADING} A: Byte; {$endif}", "class TFoo {public*: A: Byte}"},
      {"directives between a heading's words", "procedure Run; {$ifdef FPC} virtual; {$else} dynamic; {$endif} abstract;",
       "class TFoo {public*: procedure Run [virtual; abstract]}"},
      {"macro", "{$macro on}{$define extdecl := cdecl} procedure Run; extdecl;",
       "class TFoo {public*: procedure Run [cdecl]}"},
      {"a macro's text holds directives, read where it is used",
       "{$define fields := A: {$ifopt r+} 0..9 {$else} Byte {$endif}; {$define inner := Word} } fields B: inner;",
       "class TFoo {public*: A: Byte; B: Word}"},
      {"numeric macro in an expression", "{$define LEVEL := $0700} {$if LEVEL >= $0500} A: Byte; {$endif}",
       "class TFoo {public*: A: Byte}"},
      {"a skipped string ends at its line's end", "{$ifdef NONE} 'unterminated\n{$endif} A: Byte;",
       "class TFoo {public*: A: Byte}"},
      {"a skipped string hides a directive, as the compiler reads it",
       "{$ifdef NONE} 'abc {$endif}' {$else} B: Byte; {$endif} A: Byte;", "class TFoo {public*: B: Byte; A: Byte}"},
  };
  for (const auto& c : cases) {
    // Adds the row's name to any failure below, since all rows share one EXPECT line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FieldsOf(c.body), c.expected);
  }
}

TEST(Conditionals, DefinesComeFromTheOptions) {
  // The given defines replace the default ones instead of adding to them. UNIX, which is defined
  // by default, is absent from this list, so the else branch is read and B remains.
  ReadOptions windows;
  windows.defines = {"FPC", "MSWINDOWS", "WINDOWS"};
  EXPECT_EQ(FieldsOf("{$ifdef UNIX} A: Byte; {$else} B: Byte; {$endif}", windows), "class TFoo {public*: B: Byte}");
}

TEST(Conditionals, MacPasValuesAndDeclarationsOnlyUnits) {
  // The outer condition holds because MACOSALLINCLUDE is not defined, so its second half does not
  // matter. TARGET_BIG is set to FALSE, which leaves TLittle from the else branch, and LEVEL is
  // $0400, which passes the test against $0300 and adds TNew. The outer conditional closes only
  // after the final end, so the reader has to accept a directive there.
  const Unit u = ReadUnit(
      "{$ifc not defined MACOSALLINCLUDE or not MACOSALLINCLUDE}\n"
      "{$mode macpas}\n"
      "unit Mac; interface\n"
      "{$setc TARGET_BIG := FALSE}{$setc LEVEL := $0400}\n"
      "{$ifc TARGET_BIG} type TBig = Integer; {$elsec} type TLittle = Integer; {$endc}\n"
      "{$ifc LEVEL >= $0300 and defined LEVEL} type TNew = Integer; {$endc}\n"
      "function printf(fmt: PChar; ...): Integer; external name 'printf';\n"
      "end.\n"
      "{$endc}\n");
  // The size is asserted and not merely expected, because the next lines index the vector.
  ASSERT_EQ(u.types.size(), 2u);
  EXPECT_EQ(u.types[0].name, "TLittle");
  EXPECT_EQ(u.types[1].name, "TNew");
  // The unit goes from its interface straight to the final end, without an implementation part.
  EXPECT_FALSE(u.implementationKeyword);
  ASSERT_EQ(u.declarations.size(), 1u);
  EXPECT_EQ(Describe(u.declarations[0]), "function printf(fmt: PChar; ...): Integer [external name 'printf']");
}

TEST(Conditionals, ModeDefines) {
  // The mode directive sets the define that belongs to its mode and no other: objfpc brings
  // FPC_OBJFPC, so TA is read, and FPC_DELPHI stays undefined, so TB is skipped.
  const Unit objfpc = ReadUnit("unit U; {$mode objfpc} interface type\n{$ifdef FPC_OBJFPC} TA = Integer; {$endif}\n"
                               "{$ifdef FPC_DELPHI} TB = Integer; {$endif} implementation end.");
  ASSERT_EQ(objfpc.types.size(), 1u);
  EXPECT_EQ(objfpc.types[0].name, "TA");
}

}  // namespace
