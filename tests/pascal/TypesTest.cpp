// Type declarations: kinds, generics, ancestors, sections, members and
// ranges. Each row is the text of a type section and the description of
// every type read from it (see Describe.h).
#include <gtest/gtest.h>

#include <string>

#include "Describe.h"

namespace {

using namespace pascal;
using pascal_test::At;
using pascal_test::Describe;
using pascal_test::Read;

// Turns the text of a type section into one comparable string: the text is wrapped in a minimal
// unit, parsed by Read, and each entry of `u.types` is rendered by Describe and joined with " | ".
// The tables below feed rows through Check to this function, so a row covers parsing and rendering
// together, and a change to either shows up as a string difference. The last test reads its unit
// directly instead, because positions, indexes and nesting links need exact checks of their own.
// The order of the output is the order of `u.types`.
std::string TypesOf(const std::string& section, const std::string& mode = "objfpc") {
  const Unit u = Read("unit U; {$mode " + mode + "} interface type\n" + section + "\nimplementation end.");
  std::string out;
  for (std::size_t i = 0; i < u.types.size(); ++i) out += (i ? " | " : "") + Describe(u, i);
  return out;
}

// One row of a table. `name` only labels a failure, `section` is what follows the word `type`, so
// it needs its own closing semicolon, and `expected` must match the description to the character,
// spaces included.
struct TypeCase {
  const char* name;
  const char* section;
  const char* expected;
};

// Takes a half-open range, so `end` is never read. The trace lives for one pass of the loop and
// puts the row's name on a failure, and EXPECT_EQ does not stop the loop, so one run reports each
// row that differs. The mode applies to the whole table, which is why rows for another mode need a
// table of their own.
void Check(const TypeCase* begin, const TypeCase* end, const std::string& mode = "objfpc") {
  for (const TypeCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    EXPECT_EQ(TypesOf(c->section, mode), c->expected);
  }
}

TEST(Types, Kinds) {
  // `public*:` in the expected strings is the implicit section that a body opens with, printed
  // even when it holds nothing. Its absence therefore carries meaning: `TFoo = class;` is a
  // forward declaration and `EFoo = class(Exception);` is a complete class without a body, and
  // neither has a section. `packed` and `bitpacked` give the same word. A type under `other` keeps
  // its definition as text, where a semicolon inside `record X: Integer; end` does not end it and
  // a calling convention after the semicolon, as in `; cdecl`, still belongs to it.
  const TypeCase cases[] = {
      {"class with ancestors", "TFoo = class(TBar, IFoo) end;", "class TFoo(TBar, IFoo) {public*:}"},
      {"keywords in any case", "TFoo = CLASS(TObject) END;", "class TFoo(TObject) {public*:}"},
      {"forward class", "TFoo = class;", "class TFoo forward"},
      {"class without body", "EFoo = class(Exception);", "class EFoo(Exception)"},
      {"sealed and abstract", "TA = class sealed(TB) end; TC = class abstract end;",
       "class TA(TB) sealed {public*:} | class TC abstract {public*:}"},
      {"class reference", "TFooClass = class of TFoo;", "class of TFooClass TFoo"},
      {"object", "TObj = object(TParent) X: Integer; end;", "object TObj(TParent) {public*: X: Integer}"},
      {"packed record", "TRec = packed record A: Byte; end;", "record TRec packed {public*: A: Byte}"},
      {"bitpacked record", "TRec = bitpacked record A: 0..3; end;", "record TRec packed {public*: A: 0..3}"},
      {"advanced record", "TRec = record private F: Integer; public procedure Run; end;",
       "record TRec advanced {public*: private: F: Integer public: procedure Run}"},
      {"interface with GUID", "IFoo = interface(IUnknown) ['{00000000-0000-0000-0000-000000000001}'] procedure A; end;",
       "interface IFoo(IUnknown) guid '{00000000-0000-0000-0000-000000000001}' {public*: procedure A}"},
      {"forward interface", "IFoo = interface;", "interface IFoo forward"},
      {"dispinterface", "IDisp = dispinterface ['{00000000-0000-0000-0000-000000000002}'] property P: Integer dispid 1; end;",
       "dispinterface IDisp guid '{00000000-0000-0000-0000-000000000002}' {public*: property P: Integer dispid=1}"},
      {"class helper", "THelp = class helper(TBase) for TFoo procedure X; end;",
       "class helper THelp(TBase) for TFoo {public*: procedure X}"},
      {"record helper", "TH = record helper for TPoint function Len: Double; end;",
       "record helper TH for TPoint {public*: function Len: Double}"},
      {"type helper", "TH = type helper for Integer function Str: string; end;",
       "type helper TH for Integer {public*: function Str: string}"},
      {"others", "TE = (A, B); TS = set of TE; TP = ^TRec; TA = array[0..1] of record X: Integer; end; TI = type Integer;",
       "other TE = (A, B) | other TS = set of TE | other TP = ^TRec | other TA = array[0..1] of record X: Integer; end | "
       "other TI = type Integer"},
      {"procedural types", "TProc = procedure(Sender: TObject) of object; TF = function(X: Integer): Integer; cdecl; "
                           "TN = procedure is nested; TR = reference to procedure;",
       "other TProc = procedure(Sender: TObject) of object | other TF = function(X: Integer): Integer; cdecl | "
       "other TN = procedure is nested | other TR = reference to procedure"},
      {"specialisation", "TList = specialize TFPGList<TFoo>;", "other TList = specialize TFPGList<TFoo>"},
      {"hints after end", "TOld = class end deprecated 'use TNew';", "class TOld {public*:}"},
  };
  // std::begin and std::end take the bounds from the array itself, so a new row is picked up
  // without a count to keep in step.
  Check(std::begin(cases), std::end(cases));
}

TEST(Types, Generics) {
  // In this mode the word `generic` introduces the type or method and is kept in the description.
  // A constraint shared by several type parameters is given to each of them: `A, B: TObject` reads
  // as `A: TObject; B: TObject`. Fields and method parameters differ here, since their groups stay
  // together, as in `FA, FB, FC: Integer`.
  const TypeCase objfpc[] = {
      {"generic keyword", "generic TList<T> = class(TObject) FItems: array of T; end;",
       "class generic TList<T>(TObject) {public*: FItems: array of T}"},
      {"constraints", "generic TMap<K; V: class, constructor> = class end;",
       "class generic TMap<K; V: class, constructor> {public*:}"},
      {"several names share a constraint", "generic TPair<A, B: TObject> = record end;",
       "record generic TPair<A: TObject; B: TObject> {public*:}"},
      {"specialised ancestor", "TIntList = class(specialize TFPGList<Integer>, IFoo) end;",
       "class TIntList(specialize TFPGList<Integer>, IFoo) {public*:}"},
      {"generic method", "TFoo = class generic function Get<T>(X: T): T; end;",
       "class TFoo {public*: generic function Get<T>(X: T): T}"},
  };
  Check(std::begin(objfpc), std::end(objfpc));
  // Delphi mode has type parameters without the `generic` keyword, so the descriptions lack it
  // too. In `TBox<T>= record` the characters `>=` stand next to each other but must act as the end
  // of the parameter list followed by the equals sign, not as a comparison operator; otherwise
  // neither the list nor the declaration would be closed correctly.
  const TypeCase delphi[] = {
      {"without the keyword", "TList<T> = class(TObject) end;", "class TList<T>(TObject) {public*:}"},
      {"'>=' closing the parameters", "TBox<T>= record V: T; end;", "record TBox<T> {public*: V: T}"},
      {"ancestor with several arguments", "TMap = class(TDictionary<string, Integer>) end;",
       "class TMap(TDictionary<string, Integer>) {public*:}"},
      {"method with parameters of its own", "TFoo = class function Get<T: class>(X: T): T; end;",
       "class TFoo {public*: function Get<T: class>(X: T): T}"},
  };
  // The mode has to be passed here, because Check falls back to objfpc, where the rows above spell
  // a generic with its keyword.
  Check(std::begin(delphi), std::end(delphi), "delphi");
}

TEST(Types, SectionsAndFields) {
  // Members before the first visibility word land in `public*`, and a section without members
  // still appears, so section indexes follow the source. A `class var` block holds until something
  // ends it: in `class var B: Integer; C: Integer; public D: Integer` both B and C are class
  // variables, while D is a plain field. Type text loses its comments and has runs of blanks
  // reduced to one, names lose a leading `&`, and a hint such as `deprecated` on a field is left
  // out.
  const TypeCase cases[] = {
      {"every visibility", "TFoo = class A: Integer; strict private B: Integer; strict protected C: Integer; "
                           "private D: Integer; protected E: Integer; public F: Integer; published G: Integer; "
                           "automated H: Integer; end;",
       "class TFoo {public*: A: Integer strict private: B: Integer strict protected: C: Integer private: D: Integer "
       "protected: E: Integer public: F: Integer published: G: Integer automated: H: Integer}"},
      {"empty sections stay", "TFoo = class private public end;", "class TFoo {public*: private: public:}"},
      {"several names", "TFoo = class FA, FB , FC: Integer; end;", "class TFoo {public*: FA, FB, FC: Integer}"},
      {"field types as written", "TFoo = class F: array [0..9]   of {x} string[20]; G: specialize TList<Integer>; end;",
       "class TFoo {public*: F: array [0..9] of string[20]; G: specialize TList<Integer>}"},
      {"var and class var blocks", "TFoo = class var A: Integer; class var B: Integer; C: Integer; public D: Integer; end;",
       "class TFoo {public*: A: Integer; class var B: Integer; class var C: Integer public: D: Integer}"},
      {"threadvar", "TFoo = class class threadvar T: Integer; end;", "class TFoo {public*: class var T: Integer}"},
      {"fields named like directives", "TFoo = class Message: string; Index, Default: Integer; Name: string; end;",
       "class TFoo {public*: Message: string; Index, Default: Integer; Name: string}"},
      {"procedural field with convention", "TFoo = record F: procedure(X: Integer); cdecl; G: Integer; end;",
       "record TFoo {public*: F: procedure(X: Integer); cdecl; G: Integer}"},
      {"field hint", "TFoo = class Old: Integer deprecated; end;", "class TFoo {public*: Old: Integer}"},
      {"anonymous record field", "TFoo = record P: record X, Y: Integer; end; Q: Byte end;",
       "record TFoo {public*: P: record X, Y: Integer; end; Q: Byte}"},
      {"escaped names", "TFoo = class &Type: Integer; procedure &End; end;",
       "class TFoo {public*: Type: Integer; procedure End}"},
      {"constants and nested types", "TFoo = class const A = 1; B: Integer = 2; type TInner = class end; TNum = Integer; "
                                     "var F: TInner; end;",
       "class TFoo {public*: const A = 1; const B: Integer = 2; type TInner; type TNum; F: TInner} | "
       "class TInner {public*:} | other TNum = Integer"},
  };
  // The row with nested types yields three descriptions from one declaration: the outer class
  // mentions `type TInner` and `type TNum` in its section, and both then follow as entries of
  // their own, after the type that encloses them.
  Check(std::begin(cases), std::end(cases));
}

TEST(Types, Variants) {
  // The number in parentheses is not a case label: the fields under labels `1, 2` are marked (0)
  // just like the one under label 0, whereas Y, inside the nested `case Boolean`, is marked (1).
  // Fields ahead of the `case` have no number. An empty arm such as `1: ()` adds nothing. In the
  // last row the first `end` closes the record type of R, so it must stay part of that field's
  // type and not finish TV.
  const TypeCase cases[] = {
      {"tagged", "TV = record Kind: Byte; case Tag: Integer of 0: (A: Integer); 1, 2: (B, C: Char; D: Byte); end;",
       "record TV {public*: Kind: Byte; case Tag: Integer; (0) A: Integer; (0) B, C: Char; (0) D: Byte}"},
      {"untagged and nested", "TV = packed record case Integer of 0: (X: Integer; case Boolean of True: (Y: Byte)); "
                              "1: (); end;",
       "record TV packed {public*: case Integer; (0) X: Integer; case Boolean; (1) Y: Byte}"},
      {"a variant record inside a variant", "TV = record case Byte of 0: (R: record A: Byte; end); end;",
       "record TV {public*: case Byte; (0) R: record A: Byte; end}"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(Types, Methods) {
  // Directives are listed in brackets in source order, with their argument where they have one, as
  // in `message WM_PAINT`. They follow the heading's semicolon, so the reader has to decide after
  // each semicolon whether the next word continues this method or starts another member. Parameter
  // groups, their modifiers and default values are kept, and an empty `()` stays distinct from no
  // list at all. A resolution clause like `procedure IFoo.Run = DoRun` must be consumed without
  // adding a method.
  const TypeCase cases[] = {
      {"kinds", "TFoo = class constructor Create(AOwner: TComponent); override; destructor Destroy; override; "
                "procedure Run; function Get: Integer; class procedure CP; class function CF: Integer; static; "
                "class constructor CC; class destructor CD; end;",
       "class TFoo {public*: constructor Create(AOwner: TComponent) [override]; destructor Destroy [override]; "
       "procedure Run; function Get: Integer; class procedure CP; class function CF: Integer [static]; "
       "class constructor CC; class destructor CD}"},
      {"parameter groups", "TFoo = class procedure P(A: Integer; const B, C: string; var D; out E: TRect; "
                           "constref F: TGUID; G: Integer = 0; const H: array of const; I: TSet = []; "
                           "J: Double = -1.5); end;",
       "class TFoo {public*: procedure P(A: Integer; const B, C: string; var D; out E: TRect; constref F: TGUID; "
       "G: Integer = 0; const H: array of const; I: TSet = []; J: Double = -1.5)}"},
      {"empty parameter list", "TFoo = class function F(): Integer; end;", "class TFoo {public*: function F(): Integer}"},
      {"directives in order", "TFoo = class procedure A; virtual; abstract; procedure B; reintroduce; overload; "
                              "procedure C(var M); message WM_PAINT; procedure D; dynamic; procedure E; override; final; "
                              "function F: Integer; inline; procedure G; stdcall; procedure H; cdecl; varargs; "
                              "procedure I; deprecated 'no'; platform; procedure J; message 'sel:'; end;",
       "class TFoo {public*: procedure A [virtual; abstract]; procedure B [reintroduce; overload]; "
       "procedure C(var M) [message WM_PAINT]; procedure D [dynamic]; procedure E [override; final]; "
       "function F: Integer [inline]; procedure G [stdcall]; procedure H [cdecl; varargs]; "
       "procedure I [deprecated 'no'; platform]; procedure J [message 'sel:']}"},
      {"a heading over many lines", "TFoo = class\n  function Long(\n    const A: Integer;\n    B: string\n  ): Boolean;\n"
                                     "    virtual;\n  end;",
       "class TFoo {public*: function Long(const A: Integer; B: string): Boolean [virtual]}"},
      {"operators", "TRec = record class operator Add(const A, B: TRec): TRec; class operator +(A, B: TRec): TRec; "
                    "class operator Implicit(X: Integer): TRec; class operator Initialize(var R: TRec); end;",
       "record TRec advanced {public*: class operator Add(const A, B: TRec): TRec; "
       "class operator +(A, B: TRec): TRec; class operator Implicit(X: Integer): TRec; "
       "class operator Initialize(var R: TRec)}"},
      {"interface method resolution is no method", "TFoo = class(TObject, IFoo) procedure IFoo.Run = DoRun; "
                                                   "procedure DoRun; end;",
       "class TFoo(TObject, IFoo) {public*: procedure DoRun}"},
      {"dispid", "IDisp = dispinterface procedure Go; dispid 3; end;", "dispinterface IDisp {public*: procedure Go [dispid 3]}"},
      {"a method named like a keyword-ish word", "TFoo = class procedure Read; function Write: Boolean; end;",
       "class TFoo {public*: procedure Read; function Write: Boolean}"},
      // Directives and specifiers are looked up by first letter and length first:
      // any case finds them, and a word of a directive's letter and length is a name.
      {"directives and specifiers in any case",
       "TFoo = class procedure A; VIRTUAL; Abstract; procedure B; MESSAGE WM_X; Voltage: Integer; "
       "property P: Integer READ FP Write SetP; property Readme: Integer rEAD FR; end;",
       "class TFoo {public*: procedure A [virtual; abstract]; procedure B [message WM_X]; Voltage: Integer; "
       "property P: Integer read=FP write=SetP; property Readme: Integer read=FR}"},
  };
  // In the last row `Voltage` shares its first letter and its seven letters with `virtual`, so it
  // shows that the full word is compared before it counts as a directive. Directives written in
  // capitals come out in lower case, while an argument such as `WM_X` keeps its spelling.
  Check(std::begin(cases), std::end(cases));
}

TEST(Types, Properties) {
  // `default` has two meanings that the description keeps apart. Before the semicolon it takes a
  // value, so `default 5` becomes `default=5`; after the semicolon it marks the default array
  // property and is printed as `; default`. A hint such as `deprecated` is printed the same way. A
  // redeclared property has neither a type nor accessors, so a missing colon after the name must
  // be accepted.
  const TypeCase cases[] = {
      {"read and write", "TFoo = class property X: Integer read FX write SetX; end;",
       "class TFoo {public*: property X: Integer read=FX write=SetX}"},
      {"indexed default array", "TFoo = class property Items[Index: Integer]: TItem read GetItem write SetItem; default; end;",
       "class TFoo {public*: property Items[Index: Integer]: TItem read=GetItem write=SetItem; default}"},
      {"every specifier", "TFoo = class property P: Integer index 2 read GetP write SetP stored IsStored default 5; "
                          "property Q: Integer read FQ nodefault; property I: IFoo read FI implements IFoo; "
                          "class property C: Integer read FC; property R: Integer read FR; deprecated; end;",
       "class TFoo {public*: property P: Integer index=2 read=GetP write=SetP stored=IsStored default=5; "
       "property Q: Integer read=FQ nodefault; property I: IFoo read=FI implements=IFoo; "
       "class property C: Integer read=FC; property R: Integer read=FR; deprecated}"},
      {"redeclared property", "TFoo = class published property Name; property Tag default 0; end;",
       "class TFoo {public*: published: property Name; property Tag default=0}"},
      {"several index parameters", "TFoo = class property M[const R, C: Integer]: Double read GetM; end;",
       "class TFoo {public*: property M[const R, C: Integer]: Double read=GetM}"},
      {"record field in read", "TFoo = class property W: Integer read FSize.W write FSize.W; end;",
       "class TFoo {public*: property W: Integer read=FSize.W write=FSize.W}"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(Types, RangesAndNesting) {
  // The number beside each string is its line as the positions count it, from 0; columns count
  // from 0 as well, and the end of a range is exclusive. Any change to the indentation or the line
  // breaks in this text shifts the expected positions below.
  const Unit u = Read(
      "unit U; {$mode objfpc} interface\n"  // 0
      "type\n"                              // 1
      "  generic TOuter<T> = class\n"       // 2
      "  private\n"                         // 3
      "    FValue: T;\n"                    // 4
      "  public type\n"                     // 5
      "    TInner = class\n"                // 6
      "      procedure Run;\n"              // 7
      "    end;\n"                          // 8
      "  public\n"                          // 9
      "    function Get(A: Integer;\n"      // 10
      "      B: Integer): T; virtual;\n"    // 11
      "    property Value: T read FValue;\n"  // 12
      "  end;\n"                            // 13
      "implementation end.");
  // Stops the test if the count is wrong, since the references below index into the vector. They
  // stay valid because `u` is const and outlives them.
  ASSERT_EQ(u.types.size(), 2u);
  const TypeDecl& outer = u.types[0];
  const TypeDecl& inner = u.types[1];
  EXPECT_EQ(At(outer.range), "2:2-13:6");
  EXPECT_EQ(At(outer.nameRange), "2:10-2:16");
  ASSERT_TRUE(outer.endKeyword);
  EXPECT_EQ(At(*outer.endKeyword), "13:2-13:5");
  EXPECT_EQ(At(outer.semicolon), "13:5-13:6");
  // The body begins directly behind the word `class`, which covers columns 22 to 27.
  EXPECT_EQ(At(outer.bodyBegin), "2:27");
  // `enclosing` is an index into `u.types`, and `section` is an index into the outer type's
  // sections. The implicit section counts as 0 and `private` as 1, so the `public type` section
  // that holds TInner is 2.
  EXPECT_EQ(inner.enclosing, 0);
  EXPECT_EQ(inner.section, 2);
  EXPECT_EQ(outer.nestedTypes, std::vector<std::size_t>{1});
  EXPECT_EQ(At(inner.range), "6:4-8:8");
  EXPECT_EQ(u.TypePath(1), (std::vector<std::string>{"TOuter", "TInner"}));
  ASSERT_EQ(outer.sections.size(), 4u);
  EXPECT_TRUE(outer.sections[0].implicit);
  // Sections adjoin: the implicit one runs from the start of the body to `private`, each later one
  // begins at its keyword and stops where the next begins, and the last stops at the outer `end`.
  EXPECT_EQ(At(outer.sections[0].range), "2:27-3:2");
  EXPECT_EQ(At(*outer.sections[1].keyword), "3:2-3:9");
  EXPECT_EQ(At(outer.sections[1].range), "3:2-5:2");
  EXPECT_EQ(At(outer.sections[3].range), "9:2-13:2");
  ASSERT_EQ(outer.fields.size(), 1u);
  EXPECT_EQ(At(outer.fields[0].range), "4:4-4:14");
  EXPECT_EQ(At(outer.fields[0].nameRanges[0]), "4:4-4:10");
  // One method, although the text between the outer `class` and its `end` has two: Run belongs to
  // TInner alone.
  ASSERT_EQ(outer.methods.size(), 1u);
  // The method reaches past its last directive's semicolon, to column 30, while the directive's
  // own range covers just the word `virtual`, columns 22 to 29. `params[1]` is the group `B:
  // Integer` without the closing parenthesis.
  EXPECT_EQ(At(outer.methods[0].range), "10:4-11:30");
  EXPECT_EQ(At(outer.methods[0].heading.params[1].range), "11:6-11:16");
  EXPECT_EQ(At(outer.methods[0].heading.directives[0].range), "11:22-11:29");
  ASSERT_EQ(outer.properties.size(), 1u);
  EXPECT_EQ(At(outer.properties[0].range), "12:4-12:34");
  EXPECT_EQ(At(outer.properties[0].nameRange), "12:13-12:18");
  // The lookup ignores case, as Pascal names do, and answers indexes into `u.types`.
  EXPECT_EQ(u.FindTypes("touter"), std::vector<std::size_t>{0});
}

}  // namespace
