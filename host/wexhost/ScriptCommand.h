#pragma once
// wexhost script FILE|-: a session, one command a line.
//
//   # Copy Method, then look at it, undo it and save nothing
//   open examples/Stacks.pas
//   cursor 14 5
//   click Stavik/Copy Method
//   print
//   undo
//   save
//   close
//
// Commands: open FILE, cursor LINE [COL], click ITEM, undo, redo, print,
// save [FILE], close, menu, experts. Blank lines and lines starting with '#'
// are skipped. FILE and ITEM are the rest of the line (surrounding blanks
// dropped; double quotes around it are taken off). The commands act on the
// current file: the one opened last, or made current again by `open`. A
// click may change other files too (an include file of the unit): `save`
// saves them with the current file, every one checked before any is
// written; `undo` and `redo` take back and redo the click in all of them.

#include <iosfwd>
#include <string>

#include "wexhost/HostSession.h"
#include "wexhost/ScriptLines.h"

/// Runs the script's lines one by one as they come (each command's output is
/// flushed before the next line is read); `name` names it in messages
/// ("<stdin>" for standard input). Stops at the first line that fails, writes
/// "wexhost: <name>:<line>: <text>: <why>" to `err` and answers exFailed, or
/// exRaised when a clicked command raised (its message was shown by
/// Application->HandleException). Answers exRan when every line ran.
int RunScript(THostSession& session, TScriptLines& lines, const std::string& name, std::ostream& out,
              std::ostream& err);
