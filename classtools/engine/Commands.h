#pragma once
// The ClassTools commands as pure functions of a unit's text and a cursor
// line: the host-free core of the add-in.
//
//   TCommandResult r = RunCommand(TCommand::CompleteMethod, text, 14);
//   if (r.Refused()) show(r.Refusal);             // nothing to write
//   else write(r.Edit);                           // empty: nothing to do
//   if (!r.Note.empty()) tell(r.Note);            // done, but something was left alone
//
// The text is the buffer's (CR LF line ends); the cursor line counts from 0.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "classtools/engine/LineEdit.h"
#include "classtools/engine/UnitSource.h"

namespace classtools {

enum class TCommand {
  CompleteMethod,         ///< the missing body of the method declared on the line
  CompleteClass,          ///< every missing body and property member of the type declared around the line
  CompleteProperty,       ///< the members that the property declared on the line names and nothing declares
  CompleteUnit,           ///< every missing body of the unit: types, interface routines, forward routines
  SyncSignature,          ///< the heading of the counterpart of the method declaration or body on the line, rewritten from it
  DeclareMethod,          ///< the declaration of the body whose heading is on the line
  RemoveMethod,           ///< the method declared on the line (or whose body holds it), declaration and body
  RemoveProperty,         ///< the property on the line, with the accessors and field nothing else uses
  OverrideMethods,        ///< the abstract methods of the class's ancestors that it does not override
  ImplementInterfaces,    ///< the methods of the class's interfaces that it lacks
  ReorderBodies,          ///< the bodies of the type around the line, into its declaration order
  PropertyGetSet,         ///< property X read GetX write SetX
  PropertyFieldSetter,    ///< property X read FX write SetX
  PropertyGetter,         ///< property X read GetX
  PropertyField,          ///< property X read FX write FX
  PropertyFieldReadOnly,  ///< property X read FX
};

/// Why a command refuses. Callers decide by the kind; the message is for
/// the user.
enum class TRefusalKind {
  None,            ///< not refused
  NothingOnLine,   ///< the line holds nothing the command works on
  CursorOutside,   ///< the cursor line is not a line of the unit
  Unreadable,      ///< the reader cannot follow the unit
  Incomplete,      ///< the unit lacks the part a new body goes in
  Unsupported,     ///< the declaration on the line cannot take what the command adds
  Layout,          ///< a line the command would insert beside holds other declarations too
  NameClash,       ///< a name the command would add is taken
  Ambiguous,       ///< more than one declaration or body could be the one meant
  InUse,           ///< the unit still uses what the command would remove
  UnknownCommand,  ///< no such command
};

struct TCommandResult {
  std::string Refusal;                     ///< the message; empty when Edit holds the answer
  TRefusalKind Kind = TRefusalKind::None;  ///< None exactly when Refusal is empty
  TLineEdit Edit;                          ///< the changed lines; empty when there is nothing to do
  /// The changes of other files, one per file (new bodies that go into an
  /// include file where the type's bodies stand), written with Edit.
  std::vector<TFileEdit> FileEdits;
  /// Beside an answer (never with a refusal): what the command left alone
  /// and why, e.g. a body Complete Class did not write. It never stops the
  /// edit from being written.
  std::string Note;

  bool Refused() const { return Kind != TRefusalKind::None; }
};

/// Raised deep inside a command for a refusal; RunCommand gives it as its result.
struct TRefusedError : std::runtime_error {
  TRefusedError(TRefusalKind kind, const std::string& message) : std::runtime_error(message), Kind(kind) {}
  TRefusalKind Kind;
};

/// A refusal of kind `kind` (not None) with its message.
inline TCommandResult RefusedResult(TRefusalKind kind, std::string message) {
  return {std::move(message), kind, {}, {}, {}};
}
/// The answer `edit` (empty: nothing to do).
inline TCommandResult EditResult(TLineEdit edit) { return {{}, TRefusalKind::None, std::move(edit), {}, {}}; }
/// The answer `edit` with a note of what was left alone.
inline TCommandResult NotedResult(TLineEdit edit, std::string note) {
  return {{}, TRefusalKind::None, std::move(edit), {}, std::move(note)};
}

/// Runs `command` on `text` with the cursor on line `cursorLine`. Never
/// raises for any text: a unit the reader cannot follow, a line that is not
/// what the command needs or a name that would clash all give a Refusal.
TCommandResult RunCommand(TCommand command, std::string_view text, int cursorLine);

/// The same on a unit read by `read` (from a TParsedUnitCache, say), which
/// may raise pascal::ReadError: that too gives a Refusal.
TCommandResult RunCommand(TCommand command, const std::function<const TUnitSource&()>& read, int cursorLine);

}  // namespace classtools
