#pragma once
// Unit checks and unit outlines: what a package can tell about a whole unit,
// declared as editor commands are (ota/EditorCommandIntf.h), so that tools
// beside the IDE (the language server) show the findings of every declared
// check and the outline a package gives, naming no package.
//
// A package declares them while it registers:
//
//   class TTodoCheck : public TIUnitCheck {
//     void Check(const TStrings& lines, std::vector<TUnitFinding>& findings) override {
//       for (int i = 0; i < lines.Count(); ++i)
//         if (lines.View(i).find("TODO") != std::string_view::npos)
//           findings.push_back({{i, 0, i, int(lines.View(i).size())}, fsHint, "To do", {"FormatLineItem"}});
//     }
//   };
//   RegisterUnitCheck("Todo", new TTodoCheck);
//
// Places are line-list indexes (from 0) and byte columns within those lines,
// of the lines the host hands over: a buffer's lines without their line ends.

#include <functional>
#include <string>
#include <vector>

#include "ota/Interface.h"
#include "vcl/Strings.h"

/// A stretch of a unit's lines: [start, end), columns in bytes of each line.
struct TUnitTextRange {
  int StartLine = 0, StartColumn = 0;
  int EndLine = 0, EndColumn = 0;
  friend bool operator==(const TUnitTextRange&, const TUnitTextRange&) = default;
};

enum TUnitFindingSeverity : int { fsError = 1, fsWarning = 2, fsInformation = 3, fsHint = 4 };

/// What a check found in a unit.
struct TUnitFinding {
  TUnitTextRange Range;
  TUnitFindingSeverity Severity = fsWarning;
  std::string Message;
  /// Names of editor commands' menu items that fix it, best first, run with
  /// the cursor on Range's first line. A name that is no declared command is
  /// passed over by the tools.
  std::vector<std::string> Fixes;
  friend bool operator==(const TUnitFinding&, const TUnitFinding&) = default;
};

class TIUnitCheck : public TInterface {
 public:
  TIUnitCheck() : TInterface("TIUnitCheck") {}
  /// Appends what it finds in `lines` (a buffer's lines without their line
  /// ends) to `findings`. Must not change `lines`. Called by the host only;
  /// may raise, which the host reports as one error finding on the first line.
  virtual void Check(const TStrings& lines, std::vector<TUnitFinding>& findings) = 0;
};

/// The kind of a declaration in an outline.
enum TUnitSymbolKind : int {
  skClass,
  skRecord,
  skInterface,
  skObject,
  skType,         ///< any other type declaration
  skMethod,
  skConstructor,
  skDestructor,
  skField,
  skProperty,
  skConstant,
  skFunction,     ///< a routine that is no method of a type
  skProcedure,
};

/// One declaration of a unit with the declarations inside it.
struct TUnitSymbol {
  std::string Name;              ///< as written, e.g. "TStack" or "TStack.Push"
  std::string Detail;            ///< a short description, e.g. the heading; may be empty
  TUnitSymbolKind Kind = skType;
  TUnitTextRange Range;          ///< the whole declaration
  TUnitTextRange NameRange;      ///< its name, inside Range
  std::vector<TUnitSymbol> Children;
  friend bool operator==(const TUnitSymbol&, const TUnitSymbol&) = default;
};

class TIUnitOutline : public TInterface {
 public:
  TIUnitOutline() : TInterface("TIUnitOutline") {}
  /// Appends the declarations of `lines` to `symbols`, in text order. Must
  /// not change `lines`. Called by the host only; may raise, which the host
  /// takes as an outline of nothing.
  virtual void Outline(const TStrings& lines, std::vector<TUnitSymbol>& symbols) = 0;
};

/// Declares a check named `name` and hands `check`'s reference to the running
/// host, which keeps it until the declaring package unloads or the host
/// stops. An empty name or one declared already is refused. Without a host,
/// or when refused, `check` is released and false answered.
bool RegisterUnitCheck(const std::string& name, TIUnitCheck* check);
/// The same for an outline.
bool RegisterUnitOutline(const std::string& name, TIUnitOutline* outline);

/// Host side: installs (or with nullptr clears) what the Register calls above
/// call. The registrar takes over the reference, whatever it answers.
void SetUnitCheckRegistrar(std::function<bool(const std::string&, TIUnitCheck*)> registrar);
void SetUnitOutlineRegistrar(std::function<bool(const std::string&, TIUnitOutline*)> registrar);
