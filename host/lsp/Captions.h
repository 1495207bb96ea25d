#pragma once
// The Stavik commands that edit a unit, and the cheap test whether one would
// change the unit at a line: the engine's own call on the unit's lines (on a
// copy for the property commands, which change the lines they are given), so
// that offering a command never touches an editor buffer.
//
// The menu items "&Delete Method", "Property De&lete" and "Rena&me" run
// nothing and are not listed.

#include <span>
#include <string>

#include "addin/stexp.h"
#include "vcl/Strings.h"

struct TStavikCommand {
  const char* ItemName;    ///< the menu item that runs it, e.g. "CopyMethod"
  bool CopiesMethod;       ///< GetNewClassMethod; otherwise AddPropertyUnder with Kinds
  TAddPropertySet Kinds;
};

/// Every editing command, in the order the Stavik menu shows them.
std::span<const TStavikCommand> StavikCommands();
/// The command run by the menu item `itemName`, or nullptr.
const TStavikCommand* FindStavikCommand(std::string_view itemName);

enum class TCommandOutlook {
  Changes,    ///< the command would change the unit
  NoChange,   ///< it would succeed and change nothing (the method is implemented already)
  Raises,     ///< it would raise; Message says what it would show
};

struct TCommandCheck {
  TCommandOutlook Outlook = TCommandOutlook::NoChange;
  std::string Message;
};

/// What the command would do with the cursor on line-list index `line` of
/// `lines`. Never changes `lines`.
TCommandCheck CheckStavikCommand(const TStavikCommand& command, const TStrings& lines, int line);

/// A caption as a user reads it: each "&" accelerator marker removed, "&&" kept as "&".
/// Example: "Property read &Write" -> "Property read Write"
std::string DisplayCaption(std::string_view caption);
