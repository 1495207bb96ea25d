// The unit level: heading, sections and their keywords, uses clauses, mode.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "Describe.h"
#include "pascal/ReadError.h"
#include "pascal/Reader.h"

namespace {

using namespace pascal;
using pascal_test::At;
using pascal_test::Read;

// Which words name a variable in which mode, as fpc 3.2.2 reads them (each
// row was checked against the compiler): `var W: Integer;` reads or raises.
// The reader is kinder than the compiler in one way: a word that only the
// ObjFPC and Delphi modes reserve (class, try, ...) still names a field or
// variable before ':', as units written for the FPC mode use them.
TEST(Unit, EachModeReservesItsOwnWords) {
  struct Row {
    const char* mode;  // the {$mode ...} and {$modeswitch ...} directives
    const char* reserved;
    const char* names;
  };
  const Row rows[] = {
      {"{$mode fpc}", "operator property initialization finalization cppclass begin",
       "as class dispinterface is except finally raise try"},
      {"{$mode objfpc}", "operator property initialization cppclass", "on out absolute"},
      {"{$mode delphi}", "property initialization finalization begin", "operator cppclass on out"},
      {"{$mode tp}", "begin threadvar", "as class is try operator property initialization finalization cppclass"},
      {"{$mode macpas}", "begin", "class try operator property initialization finalization"},
      {"{$mode fpc}{$modeswitch properties-}{$modeswitch initfinal-}", "operator", "property initialization"},
  };
  for (const Row& row : rows) {
    for (const auto& [words, reserved] : {std::pair{row.reserved, true}, std::pair{row.names, false}}) {
      std::istringstream list(words);
      for (std::string word; list >> word;) {
        SCOPED_TRACE(std::string(row.mode) + " " + word);
        const std::string text = std::string("unit t;\n") + row.mode + "\ninterface\nvar\n  " + word +
                                 ": Integer;\nimplementation\nend.\n";
        if (reserved) {
          EXPECT_THROW(ReadUnit(text), ReadError);
        } else {
          EXPECT_NO_THROW(ReadUnit(text));
        }
      }
    }
  }
}

// A member named Operator in Delphi's mode, where the word is free, and the
// operators that mode writes as class operators.
TEST(Unit, OperatorIsANameInDelphiMode) {
  const Unit u = Read(
      "unit Ops;\n{$mode delphi}\ninterface\ntype\n"
      "  TNode = record\n"
      "    Operator: string;\n"
      "    class operator Add(const A, B: TNode): TNode;\n"
      "    property Op: string read Operator;\n"
      "  end;\n"
      "implementation\n"
      "class operator TNode.Add(const A, B: TNode): TNode;\nbegin\nend;\n"
      "end.\n");
  ASSERT_EQ(u.types.size(), 1u);
  ASSERT_EQ(u.types[0].fields.size(), 1u);
  EXPECT_EQ(u.types[0].fields[0].names[0], "Operator");
  ASSERT_EQ(u.types[0].methods.size(), 1u);
  EXPECT_EQ(u.types[0].methods[0].heading.kind, RoutineKind::Operator);
  EXPECT_EQ(*u.types[0].properties[0].Specifier("read"), "Operator");
}

TEST(Unit, SectionKeywordsAndTheFinalEnd) {
  const Unit u = Read(
      "Unit Foo.Bar;\n"                 // 0
      "{$mode ObjFPC}{$modeswitch advancedrecords}{$ModeSwitch typehelpers-}\n"
      "INTERFACE\n"                      // 2
      "uses Classes, SysUtils;\n"        // 3
      "Implementation\n"                 // 4
      "uses Math in 'math.pp';\n"        // 5
      "initialization\n"                 // 6
      "  begin X; end;\n"                // 7
      "finalization\n"                   // 8
      "  case A of 1: ; end;\n"          // 9
      "END.\n"                           // 10
      "anything after the end is ignored: 'unterminated\n");
  EXPECT_EQ(u.kind, UnitKind::Unit);
  EXPECT_EQ(u.name, "Foo.Bar");
  EXPECT_EQ(At(u.nameRange), "0:5-0:12");
  EXPECT_EQ(u.mode, Mode::ObjFpc);
  // `mode` is the recognised value, while `modeName` keeps the spelling from the source.
  EXPECT_EQ(u.modeName, "ObjFPC");
  ASSERT_EQ(u.modeSwitches.size(), 2u);
  EXPECT_EQ(u.modeSwitches[0].name, "advancedrecords");
  EXPECT_TRUE(u.modeSwitches[0].on);
  // The trailing minus in `typehelpers-` switches it off and is not part of the name.
  EXPECT_EQ(u.modeSwitches[1].name, "typehelpers");
  EXPECT_FALSE(u.modeSwitches[1].on);
  // The keywords are optional values, so they are checked before the lines below dereference them.
  ASSERT_TRUE(u.interfaceKeyword && u.implementationKeyword && u.initializationKeyword && u.finalizationKeyword);
  EXPECT_EQ(At(*u.interfaceKeyword), "2:0-2:9");
  EXPECT_EQ(At(*u.implementationKeyword), "4:0-4:14");
  EXPECT_EQ(At(*u.initializationKeyword), "6:0-6:14");
  EXPECT_EQ(At(*u.finalizationKeyword), "8:0-8:12");
  EXPECT_FALSE(u.beginKeyword);
  ASSERT_TRUE(u.endKeyword);
  EXPECT_EQ(At(*u.endKeyword), "10:0-10:3");
  ASSERT_EQ(u.uses.size(), 2u);
  EXPECT_EQ(u.uses[0].part, UnitPart::Interface);
  ASSERT_EQ(u.uses[0].units.size(), 2u);
  EXPECT_EQ(u.uses[0].units[1].name, "SysUtils");
  EXPECT_EQ(At(u.uses[0].range), "3:0-3:23");
  EXPECT_EQ(u.uses[1].part, UnitPart::Implementation);
  EXPECT_EQ(u.uses[1].units[0].inFile, "'math.pp'");
}

TEST(Unit, KindsOfFiles) {
  // A file without a heading, starting here with `var`, is a program with an empty name. In a
  // unit, `begin` may stand where `initialization` would, which is why the flag differs between
  // two otherwise equal rows. Program parameters and a hint after the name do not become part of
  // the name.
  const struct {
    const char* text;
    UnitKind kind;
    const char* name;
    bool hasBegin;
  } cases[] = {
      {"program P(input, output); uses A; begin end.", UnitKind::Program, "P", true},
      {"library L; exports X; begin end.", UnitKind::Library, "L", true},
      {"var X: Integer; begin X := 1 end.", UnitKind::Program, "", true},
      {"unit U; interface implementation begin end.", UnitKind::Unit, "U", true},
      {"unit U; interface implementation end.", UnitKind::Unit, "U", false},
      {"unit U deprecated 'old'; interface implementation end.", UnitKind::Unit, "U", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Unit u = Read(c.text);
    EXPECT_EQ(u.kind, c.kind);
    EXPECT_EQ(u.name, c.name);
    EXPECT_EQ(u.beginKeyword.has_value(), c.hasBegin);
    EXPECT_TRUE(u.endKeyword.has_value());
  }
}

TEST(Unit, InterfaceRoutinesAreDeclarations) {
  // Headings of the interface go to `declarations` and those of the implementation to `routines`,
  // so the same three names fill both lists. In the implementation an `external` routine has no
  // body, and the reader must not take the `begin end` of the operator after it as one.
  const Unit u = Read(
      "unit U; interface\n"
      "function Add(A, B: Integer): Integer; inline;\n"
      "procedure Ext(P: PChar); cdecl; external 'c' name 'puts';\n"
      "operator + (const A, B: TPoint) R: TPoint;\n"
      "implementation\n"
      "function Add(A, B: Integer): Integer; begin Result := A + B end;\n"
      "procedure Ext(P: PChar); cdecl; external 'c' name 'puts';\n"
      "operator + (const A, B: TPoint) R: TPoint; begin end;\n"
      "end.");
  ASSERT_EQ(u.declarations.size(), 3u);
  EXPECT_EQ(pascal_test::Describe(u.declarations[0]), "function Add(A, B: Integer): Integer [inline]");
  EXPECT_EQ(pascal_test::Describe(u.declarations[1]), "procedure Ext(P: PChar) [cdecl; external 'c' name 'puts']");
  EXPECT_EQ(pascal_test::Describe(u.declarations[2]), "operator +(const A, B: TPoint) R: TPoint");
  ASSERT_EQ(u.routines.size(), 3u);
  EXPECT_TRUE(u.routines[0].hasBody);
  EXPECT_FALSE(u.routines[1].hasBody);
  EXPECT_TRUE(u.routines[1].isExternal);
  EXPECT_TRUE(u.routines[2].hasBody);
}

TEST(Unit, SectionsBetweenTypesAreSkipped) {
  // Each section here has some trap for finding its end: a record type with its own `end` inside a
  // constant, a procedural type followed by `cdecl`, directives after a variable, a `property`
  // section with several entries. None of them may add a type or hide the `type` section that
  // follows, so exactly TA and TB remain.
  const Unit u = Read(
      "unit U; interface\n"
      "const A = 1; B: array[0..1] of Integer = (1, 2); C: record X: Integer; end = (X: 1);\n"
      "resourcestring S = 'x';\n"
      "var V, W: Integer; P: procedure(X: Integer); cdecl; Z: Integer absolute V; Old: Integer deprecated;\n"
      "  Ext: Integer; cvar; external;\n"
      "threadvar T: Integer;\n"
      "property Err: Integer read GetErr;\n"
      "property\n  A: Integer read GetA;\n  B[I: Integer]: Integer read GetB;\n"
      "type TA = Integer;\n"
      "implementation\n"
      "label 1, 2;\n"
      "type TB = (One, Two);\n"
      "end.");
  ASSERT_EQ(u.types.size(), 2u);
  EXPECT_EQ(u.types[0].name, "TA");
  EXPECT_EQ(u.types[0].part, UnitPart::Interface);
  EXPECT_EQ(u.types[1].name, "TB");
  EXPECT_EQ(u.types[1].part, UnitPart::Implementation);
  // The definition is the text between the equals sign and the semicolon, both excluded.
  EXPECT_EQ(u.types[1].definition, "(One, Two)");
}

TEST(Unit, ModeChangesWhichWordsAreReserved) {
  // `Class` and `Is` name fields and variables outside the ObjFPC and Delphi modes.
  const Unit u = Read(
      "unit U; {$mode fpc} interface\n"
      "type TRec = record Class: LongWord; Is: Boolean; end;\n"
      "implementation\n"
      "procedure P; var Is: Boolean; begin end;\n"
      "end.");
  // In objfpc mode `class` inside a body starts members such as `class var`; here it has to be
  // read as an ordinary field name, with its spelling kept.
  EXPECT_EQ(pascal_test::Describe(u, 0), "record TRec {public*: Class: LongWord; Is: Boolean}");
}

}  // namespace
