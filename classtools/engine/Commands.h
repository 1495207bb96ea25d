#pragma once
// The ClassTools commands as pure functions of a unit's text and a cursor
// line: the host-free core of the add-in.
//
//   TCommandResult r = RunCommand(TCommand::CompleteMethod, text, 14);
//   if (!r.Refusal.empty()) show(r.Refusal);      // nothing to write
//   else write(r.Edit);                           // empty: nothing to do
//
// The text is the buffer's (CR LF line ends); the cursor line counts from 0.

#include <functional>
#include <string>
#include <string_view>

#include "classtools/engine/LineEdit.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

enum class TCommand {
  CompleteMethod,         ///< the missing body of the method declared on the line
  CompleteClass,          ///< every missing body of the type declared around the line
  PropertyGetSet,         ///< property X read GetX write SetX
  PropertyFieldSetter,    ///< property X read FX write SetX
  PropertyGetter,         ///< property X read GetX
  PropertyField,          ///< property X read FX write FX
  PropertyFieldReadOnly,  ///< property X read FX
};

struct TCommandResult {
  std::string Refusal;  ///< why nothing can be done; empty when Edit holds the answer
  TLineEdit Edit;       ///< the changed lines; empty when there is nothing to do
};

/// Runs `command` on `text` with the cursor on line `cursorLine`. Never
/// raises for any text: a unit the reader cannot follow, a line that is not
/// what the command needs or a name that would clash all give a Refusal.
TCommandResult RunCommand(TCommand command, std::string_view text, int cursorLine);

/// The same on a unit read by `read` (from a TParsedUnitCache, say), which
/// may raise pascal::ReadError: that too gives a Refusal.
TCommandResult RunCommand(TCommand command, const std::function<const TUnitSource&()>& read, int cursorLine);

}  // namespace classtools
