#pragma once
// Runs one ClassTools command on the active editor buffer.
//
// The buffer is read through the host's reader, the engine computes the
// changed lines, and they are written through one undoable writer in
// ascending order: copy up to each changed line, delete its old lines, insert
// the new ones. The edit is then one undo step of only those lines. Without
// an active editor the command does nothing. A refusal of the engine or a
// failed write raises Exception with the message, and the buffer keeps its
// text: the host applies nothing of a writer after a failed operation, and a
// refusal is known before the writer is asked for. A note of the engine's
// (what the command left alone, or why it changed nothing) is told to the
// user (ShowNotice) after the edit; it never raises.

#include <functional>

#include "classtools/UnitReads.h"
#include "classtools/engine/Commands.h"

/// Runs `command`, reading the buffer through `reads`: the checks of all
/// commands on one text and the click that follows read it once.
void RunEditorCommand(classtools::TCommand command, TUnitReads& reads);

/// The edit of `command` on the unit `read` gives, the cursor on line `line`
/// (from 0); a refusal raises Exception with its message.
classtools::TLineEdit EditOrRaise(classtools::TCommand command,
                                  const std::function<const classtools::TUnitSource&()>& read, int line);
