#pragma once
// Unit stexp: the source-text engine of Stavik.
//
// Finds the class around a line of an Object Pascal unit and generates method
// implementations and property declarations with their access methods. Every
// routine works on a line list (lines without their line ends, indexed from 0)
// by plain, case-sensitive substring search on whole lines: there is no
// tokenizer, no notion of comments, strings or nesting, and no case folding.
//
// Positions inside a line count from 1; 0 means "not found". Line results are
// an index, or -1 for "no such line". Reading a line outside the list raises
// the list's EStringListError. The engine's own failures are `Exception`s with
// the messages "Must be over method line", "Must be inside a class",
// "Method declaration continues on the next line" and "Must be over property
// attribute starting by F".

#include <string>

#include "vcl/Classes.h"

// --- Scanning ---------------------------------------------------------------

/// 1-based position of the first `find` inside `in`; 0 when absent or when
/// either text is empty. Exact and case-sensitive.
/// Examples: upos("lo", "hello") -> 4; upos("L", "hello") -> 0; upos("", "a") -> 0
int upos(const std::string& find, const std::string& in);

/// Index of the head of the class declaration around line `start`, searching
/// toward the top: a head is a line whose first "class" lies behind its first
/// "=". Every line above `start` that contains "end;" stops the search (the
/// start line itself is only tested as a head). -1 when `start` is negative,
/// when the top is reached, or when an "end;" line comes first.
/// Raises EStringListError for `start` >= Count().
int FindClassLine(const TStrings& lines, int start);

/// Index of the line after which a new method body goes, scanning from the
/// end: the last line that begins with "end;", or the "{$R *.DFM}" line, or the
/// "implementation" line, whichever is met first from the end (the last line
/// is tested only for "end;"). When nothing qualifies: -1 for an empty or
/// one-line list, 0 for a longer one.
int FindLastPosFor(const TStrings& lines);

/// Index of the line nearest the end that contains `heading` with everything
/// from its first "//" on removed and then trimmed; -1 when none does, or when
/// that search text is empty.
/// Example: heading "procedure T.Push; //  virtual;" searches "procedure T.Push;".
int FindLine(const TStrings& lines, const std::string& heading);

/// Method kind of a line: 1 when it contains "procedure", else 2 for
/// "function", 3 for "constructor", 4 for "destructor", 0 for none of them.
/// Substrings count: "procedureX" is 1, "class function" is 2.
int IsMethod(const std::string& line);

/// Class name of a class head: the trimmed line up to its first "=", trimmed.
/// Example: "  TStack = class(TObject)" -> "TStack"; a line without "=" gives
/// the whole trimmed line.
std::string GetClassName(const std::string& line);

// --- Method implementations -------------------------------------------------

/// The line at `index` (raises EStringListError outside the list).
std::string GetMethod(const TStrings& lines, int index);

/// Full heading of a method declaration: the trimmed line with `className`
/// and "." in front of the method name, and " // " behind the ";" that ends
/// the heading when at least two characters follow that ";", so trailing
/// directives become a comment. A declaration starting with "class " (a class
/// method) gets the name after its method keyword; one without a ";" ending
/// its heading gets no " // ".
/// Examples, class name "TStack":
///   "    destructor Destroy; override;"  -> "destructor TStack.Destroy; //  override;"
///   "procedure Clear;x"                  -> "procedure TStack.Clear;x"
///   "class function Create: TFoo; static;" -> "class function TStack.Create: TFoo; //  static;"
std::string MakeFullMethod(const std::string& line, const std::string& className);

/// Method text for a full heading and a body line: two line ends, a "//" line
/// of 77 hyphens, the heading, "begin", the body lines of the heading's kind
/// (see IsMethod), "end;", each line ended by CR LF, and one more CR LF.
/// Bodies: procedure "  "+body; function "  Result := "+body; constructor
/// "  inherited;" then "  "+body; destructor "  "+body then "  inherited;".
/// Empty when the heading declares no method.
std::string MakeMethod(const std::string& heading, const std::string& body);

/// Where a new method implementation goes and its text.
struct TNewMethod {
  int InsertLine = -1;  ///< the text belongs in front of the line after this one
  std::string Text;     ///< empty when the unit holds the heading already
};

/// Plans the implementation of the method declared on line `index`: checks
/// that the line declares a method ("Must be over method line"), finds its
/// class ("Must be inside a class"), refuses a line whose parameter list
/// goes on over the next lines (more "(" than ")" in front of its first "//":
/// "Method declaration continues on the next line"), builds the full heading, takes the
/// insertion line from FindLastPosFor and, unless FindLine finds the heading,
/// the method text with `body` as its body line. Never changes `lines`.
TNewMethod GetNewClassMethod(const TStrings& lines, int index, const std::string& body);

// --- Properties -------------------------------------------------------------

/// Kinds of property access, in declared order (bit n of a set is ordinal n).
enum TAddProperty { proWrite, ProRead, proFRead, proFWrite };

/// One byte: proWrite 1, ProRead 2, proFRead 4, proFWrite 8.
using TAddPropertySet = TSet<TAddProperty, 4>;

/// Turns the field declared on line `index` (a name starting with "F", a ":"
/// and a type) into a property without the "F", placed in front of the
/// class's first "end;" line. For ProRead and proWrite it also declares
/// "function  Get<Name>" / "procedure Set<Name>" in front of the class's
/// "published" line (without one, in front of the new property line, so they
/// are declared before the property names them) and adds their implementations after
/// the unit's last routine body, unless they exist already.
/// Raises "Must be inside a class", then "Must be over property attribute
/// starting by F"; on any failure `lines` is left as it was. Answers true.
/// Example: "    FCount : Integer;" with {ProRead, proWrite} adds
///   "    property Count : Integer read GetCount write SetCount;"
bool AddPropertyUnder(TStrings& lines, int index, TAddPropertySet kinds);

/// Raises what AddPropertyUnder raises for line `index` before it changes
/// the list (the list's error for a line outside it, "Must be inside a
/// class", then "Must be over property attribute starting by F"), and leaves
/// `lines` as they are. A line that passes may still fail in AddPropertyUnder.
void CheckPropertyField(const TStrings& lines, int index);
