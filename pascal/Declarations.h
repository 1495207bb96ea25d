#pragma once
// The declarations of a unit as ReadUnit reads them.
//
// Every string is owned (the model outlives the text). Names are as written
// (letter case kept, without a leading '&'); type, default and argument texts
// are the tokens as written with every run of white space and comments
// between them turned into one space, e.g. "array  of {x} Integer" ->
// "array of Integer". Every range is [begin, end) in the read text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/Position.h"

namespace pascal {

// ---- routines ---------------------------------------------------------------

enum class RoutineKind { Procedure, Function, Constructor, Destructor, Operator };

enum class ParamModifier { None, Const, Var, Out, ConstRef };

/// One group of a parameter list: `const A, B: Integer = 0`.
struct ParameterGroup {
  ParamModifier modifier = ParamModifier::None;
  std::vector<std::string> names;
  std::string type;          // empty for an untyped `var X`; "array of const" etc. as written
  std::string defaultValue;  // text after '=', empty when none
  Range range;               // from the modifier (or first name) to the end of the type/default

  friend bool operator==(const ParameterGroup&, const ParameterGroup&) = default;
};

/// A directive after a heading, e.g. `message WM_PAINT`, `external 'c' name 'puts'`,
/// `deprecated 'use Foo'`, `[public, alias: 'X']` (name "[").
struct RoutineDirective {
  std::string name;      // lower case: "virtual", "override", "external", "cdecl", ...
  std::string argument;  // text after the name up to ';', empty when none
  Range range;           // the name and its argument (without the ';')

  friend bool operator==(const RoutineDirective&, const RoutineDirective&) = default;
};

/// A generic parameter `T` or `T: class, constructor`.
struct GenericParam {
  std::string name;
  std::string constraint;  // text after ':', empty when none

  friend bool operator==(const GenericParam&, const GenericParam&) = default;
};

/// One part of a qualified name: `TFoo<T>` in `TFoo<T>.Run`.
struct NamePart {
  std::string name;
  std::string genericArgs;  // "<T>" / "<K, V>" as written (normalised white space), empty when none
  Range range;              // the name and its generic arguments

  friend bool operator==(const NamePart&, const NamePart&) = default;
};

/// A procedure/function/constructor/destructor/operator heading, in a type
/// or a unit section (declaration) or before a body.
struct RoutineHeading {
  RoutineKind kind = RoutineKind::Procedure;
  bool isClass = false;    // class procedure / class function / class operator / ...
  bool isGeneric = false;  // written with the `generic` keyword
  /// The name as written; qualified headings of bodies give every part
  /// (e.g. {"TOuter", "TInner", "Run"}), declarations one part. For an
  /// operator the last part is its symbol or word: "+", ":=", "Add", "explicit".
  std::vector<NamePart> nameParts;
  std::vector<GenericParam> genericParams;  // of the routine itself (`Foo<T>`)
  std::vector<ParameterGroup> params;
  bool hasParamList = false;  // written with parentheses (possibly empty)
  std::string resultType;     // empty for procedures
  std::string resultName;     // FPC operator `operator +(a, b: T) r: T`, else empty
  std::vector<RoutineDirective> directives;  // in the order written
  Range range;  // from the first word (`class`, `generic`, `procedure`, ...) to the end of the last ';'

  /// The last name part (the routine's own name).
  const std::string& Name() const;
  /// The parts joined with '.', generic arguments included: "TFoo<T>.Run".
  std::string QualifiedName() const;
  /// True when a directive of that name (lower case) is present.
  bool Has(std::string_view directive) const;
  /// The directive of that name, or nullptr.
  const RoutineDirective* Find(std::string_view directive) const;

  friend bool operator==(const RoutineHeading&, const RoutineHeading&) = default;
};

/// A routine with its body in the implementation part, a program or a library
/// (or one declared `forward`/`external` there).
struct Routine {
  RoutineHeading heading;
  Range headingRange;  // same as heading.range
  Range range;         // the heading through the ';' after the body's final `end` (the heading without a body)
  bool hasBody = true;    // false for `forward` and `external` routines
  bool isForward = false;
  bool isExternal = false;
  std::optional<Range> beginKeyword;  // the body's `begin` or `asm`
  std::optional<Range> endKeyword;    // the body's final `end`
  std::vector<Routine> nested;        // local routines, in order
  /// The include file the heading stands in (index into Unit::includes),
  /// -1 for the read text. Every range above is then the outermost {$i}
  /// directive's in the read text; `inInclude` is where the routine stands
  /// in the include file itself (empty when it ends in another file).
  int include = -1;
  Range inInclude;

  friend bool operator==(const Routine&, const Routine&) = default;
};

// ---- types ------------------------------------------------------------------

/// The kind of a type declaration. An advanced record is a Record with
/// TypeDecl::isAdvanced; a forward declaration (`TFoo = class;`,
/// `IFoo = interface;`) has its kind and TypeDecl::isForward.
enum class TypeKind {
  Class,
  Object,
  Record,
  Interface,
  DispInterface,
  ClassHelper,
  RecordHelper,
  TypeHelper,
  ClassReference,  // `class of TFoo`
  Other,           // aliases, enumerations, sets, arrays, pointers, procedural types, specialisations, ...
};

enum class Visibility { StrictPrivate, StrictProtected, Private, Protected, Public, Published, Automated };

/// A visibility section. The first section of every structured type is
/// implicit (no keyword; Public for every kind, whatever {$M+} would make of
/// a class), so a type's sections are never empty once it has a body.
struct Section {
  Visibility visibility = Visibility::Public;
  bool implicit = false;
  std::optional<Range> keyword;  // `private` / `strict private` ...
  Range range;  // from the keyword (or the body's start) to the next section's keyword or the type's `end`

  friend bool operator==(const Section&, const Section&) = default;
};

/// A field, or a group of fields declared together (`A, B: Integer;`).
struct Field {
  std::vector<std::string> names;
  std::vector<Range> nameRanges;
  std::string type;
  bool isClassVar = false;   // in a `class var` block (or `class threadvar`)
  bool isThreadVar = false;  // in a `threadvar` block
  int variantPart = -1;      // index into TypeDecl::variantParts when inside a `case`, else -1
  int section = 0;
  Range range;  // first name through the ';' (or the last token when a variant's closing ')' ends it)

  friend bool operator==(const Field&, const Field&) = default;
};

struct Method {
  RoutineHeading heading;
  int section = 0;
  Range range;  // same as heading.range: the whole heading with its directives

  friend bool operator==(const Method&, const Method&) = default;
};

/// A property specifier: `read GetX`, `write FX`, `stored False`, `default 0`,
/// `nodefault`, `index 3`, `implements IFoo`, `readonly`, `writeonly`, `dispid 5`.
struct PropertySpecifier {
  std::string name;      // lower case
  std::string argument;  // text after the name, empty when none
  Range range;

  friend bool operator==(const PropertySpecifier&, const PropertySpecifier&) = default;
};

struct Property {
  std::string name;
  Range nameRange;
  bool isClass = false;
  std::vector<ParameterGroup> indexParams;  // `[Index: Integer]`
  std::string type;                         // empty for a redeclaration `property Name;`
  std::vector<PropertySpecifier> specifiers;
  bool isDefaultArray = false;               // followed by `default;`
  std::vector<RoutineDirective> hints;       // deprecated / platform / ... after the ';'
  int section = 0;
  Range range;  // `property` (or `class`) through the last ';'

  /// The argument of a specifier (e.g. "read" -> "GetX"), or nullptr when absent.
  const std::string* Specifier(std::string_view name) const;

  friend bool operator==(const Property&, const Property&) = default;
};

/// A constant in a type's `const` block, `Name = value;` or `Name: T = value;`.
struct Constant {
  std::string name;
  std::string type;  // empty when untyped
  std::string value;
  int section = 0;
  Range range;

  friend bool operator==(const Constant&, const Constant&) = default;
};

/// The `case` part of a record: `case Tag: Integer of ...` or `case Integer of`.
struct VariantPart {
  std::string tagName;  // empty when there is none
  std::string tagType;
  int section = 0;
  Range range;          // `case` to the last variant's ')'

  friend bool operator==(const VariantPart&, const VariantPart&) = default;
};

enum class MemberKind { Field, Method, Property, Constant, Type, VariantPart };

/// One entry of a type's members in declaration order; `index` points into the
/// vector of its kind (TypeDecl::fields, ::methods, ::properties, ::constants,
/// ::variantParts; for MemberKind::Type into Unit::types).
struct Member {
  MemberKind kind = MemberKind::Field;
  std::size_t index = 0;

  friend bool operator==(const Member&, const Member&) = default;
};

enum class UnitPart { Interface, Implementation, Program };

struct TypeDecl {
  std::string name;
  Range nameRange;
  bool isGeneric = false;  // written `generic TFoo<T> = ...`
  std::vector<GenericParam> genericParams;
  TypeKind kind = TypeKind::Other;
  bool isForward = false;   // `TFoo = class;` / `IFoo = interface;`
  bool isPacked = false;    // packed or bitpacked
  bool isSealed = false;
  bool isAbstract = false;
  bool isAdvanced = false;  // a record with methods, properties, sections, constants or nested types
  bool hasBody = false;     // has members and a closing `end` (`TFoo = class(TBar);` has none)
  std::vector<std::string> ancestors;  // as written: "TObject", "specialize TFPGList<TFoo>", "IFoo"
  std::string helperFor;               // the type after `for` of a helper
  std::string referencedType;          // the type after `class of`
  std::string guid;                    // an interface's ['{...}'] text, with quotes
  std::string definition;              // for TypeKind::Other: the text after '=' up to ';'
  Range range;           // from `generic` or the name through the final ';'
  Range headerRange;     // from the name through the ancestors/GUID (the class header)
  Position bodyBegin;    // where the members start (after the header)
  std::optional<Range> endKeyword;  // the closing `end`
  Range semicolon;       // the ';' that ends the declaration
  int enclosing = -1;    // index into Unit::types of the type it is nested in, else -1
  int section = 0;       // the enclosing type's section it is declared in
  UnitPart part = UnitPart::Interface;
  /// The include file the declaration stands in (index into
  /// Unit::includes), -1 for the read text; every range of an included
  /// declaration is the outermost {$i} directive's in the read text.
  int include = -1;

  std::vector<Section> sections;
  std::vector<Member> members;  // declaration order
  std::vector<Field> fields;
  std::vector<Method> methods;
  std::vector<Property> properties;
  std::vector<Constant> constants;
  std::vector<VariantPart> variantParts;
  std::vector<std::size_t> nestedTypes;  // indices into Unit::types

  bool IsStructured() const;  // class, object, record, interface, dispinterface or helper

  friend bool operator==(const TypeDecl&, const TypeDecl&) = default;
};

// ---- the unit ----------------------------------------------------------------

enum class UnitKind { Unit, Program, Library };

/// The syntax mode from {$mode ...}; Default when the unit names none (the
/// compiler's own default, FPC unless it was given -M).
enum class Mode { Default, Fpc, ObjFpc, Delphi, DelphiUnicode, Tp, MacPas, Iso, ExtendedPascal, Unknown };

struct ModeSwitch {
  std::string name;  // lower case, e.g. "advancedrecords"
  bool on = true;    // {$modeswitch x-} turns it off
  Range range;

  friend bool operator==(const ModeSwitch&, const ModeSwitch&) = default;
};

/// An include file a read followed: {$i NAME} in a branch it read.
struct IncludedFile {
  std::string name;  // as written in the directive, without quotes
  std::string path;  // as the finder gave it; empty when it found none
  Range directive;   // in the read text (of a nested include: the outermost directive)
  int parent = -1;   // the include file whose directive it is (index into Unit::includes), -1 for the read text

  friend bool operator==(const IncludedFile&, const IncludedFile&) = default;
};

struct UsedUnit {
  std::string name;    // dotted names joined: "System.SysUtils"
  std::string inFile;  // `in 'file.pas'` (with quotes), empty when none
  Range range;

  friend bool operator==(const UsedUnit&, const UsedUnit&) = default;
};

struct UsesClause {
  UnitPart part = UnitPart::Interface;
  std::vector<UsedUnit> units;
  Range range;  // `uses` through its ';'

  friend bool operator==(const UsesClause&, const UsesClause&) = default;
};

struct Unit {
  UnitKind kind = UnitKind::Unit;
  std::string name;  // dotted parts joined; empty for a program without heading
  Range nameRange;
  Mode mode = Mode::Default;
  std::string modeName;  // as written in {$mode ...}, empty when none
  std::optional<Range> modeDirective;
  std::vector<ModeSwitch> modeSwitches;

  std::optional<Range> interfaceKeyword;
  std::optional<Range> implementationKeyword;
  std::optional<Range> initializationKeyword;
  std::optional<Range> finalizationKeyword;
  std::optional<Range> beginKeyword;  // the unit's/program's main `begin`
  std::optional<Range> endKeyword;    // the final `end` (of `end.`)
  std::vector<UsesClause> uses;

  /// The include files the read followed, in the order it met them (see
  /// ReadOptions::findInclude); empty when it followed none.
  std::vector<IncludedFile> includes;

  std::vector<TypeDecl> types;       // every type of the unit's type sections, nested ones included, in order
  std::vector<Routine> routines;     // top-level routines of the implementation part / program, in order
  std::vector<RoutineHeading> declarations;  // routine headings of the interface part, in order

  /// Indices of the types named `name` (case-insensitive), outermost first.
  std::vector<std::size_t> FindTypes(std::string_view name) const;
  /// The names from the outermost enclosing type to type `index`,
  /// e.g. {"TOuter", "TInner"}.
  std::vector<std::string> TypePath(std::size_t index) const;

  friend bool operator==(const Unit&, const Unit&) = default;
};

/// The unit's keywords, members of Unit, in the order they stand in a text.
inline constexpr std::optional<Range> Unit::*kUnitKeywords[] = {
    &Unit::interfaceKeyword, &Unit::implementationKeyword, &Unit::initializationKeyword,
    &Unit::finalizationKeyword, &Unit::beginKeyword, &Unit::endKeyword,
};

/// Case-insensitive comparison of identifiers (ASCII letters). Inline: the
/// reader asks it for many keywords per token.
inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    // Equal but for case: both letters, 0x20 apart.
    if ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z') return false;
  }
  return true;
}

}  // namespace pascal
