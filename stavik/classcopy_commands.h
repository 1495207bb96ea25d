#pragma once
// The Stavik commands (unit classcopy, not exported to other packages).
//
// Both take a snapshot of level 4 with the buffer read; without one they do
// nothing and show nothing. The snapshot is destroyed on every way out, and
// destroying it releases the writer, which completes the edit as one undo
// step. A failed write raises Exception; the host then applies nothing of the
// writer, so the buffer keeps its text. Engine errors pass out unchanged.

#include "stavik/stexp.h"

/// Inserts the empty implementation of the method declared on the cursor line
/// at the start of the line after the unit's last routine body. Writes nothing
/// when the unit holds that implementation already.
void RunCopyMethod();

/// Turns the field declared on the cursor line into a property with the
/// access `Kinds` gives and rewrites the whole buffer from the changed lines
/// (every line followed by CR LF).
void RunAddProperty(TAddPropertySet Kinds);
