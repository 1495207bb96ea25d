#pragma once
// Editor commands for expert authors: declares a menu item of a module a
// command on the editor's cursor line (ota/EditorCommandIntf.h), checked by a
// plain function, so that tools beside the IDE can offer it where it would
// change the unit.
//
//   // in Register, once the module's stored form put its items in the menu:
//   RegisterWexEditorCommand(*WexAddClass->CopyMethod, [](const TStrings& lines, int line) {
//     return !GetNewClassMethod(lines, line, "").Text.empty();
//   });
//
// The function answers whether a click with the cursor on line-list index
// `line` would change the buffer whose lines are `lines`; the message of an
// exception it raises is what the command would show. It must leave `lines`
// as they are (run an engine that edits on a copy).

#include <functional>
#include <string>

#include "ota/EditorCommandIntf.h"
#include "toolkit/WexMenuItem.h"
#include "vcl/Strings.h"

using TWexEditorCheck = std::function<bool(const TStrings& lines, int line)>;
/// Whether the command is about line `line` of `lines` at all (see coNotHere).
using TWexEditorAbout = std::function<bool(const TStrings& lines, int line)>;

/// An editor command whose check calls a function: true is coChanges, false
/// coNoChange, an exception coFails with its message; when `about` is given
/// and answers false, coNotHere without asking `check`.
class TWexEditorCommand : public TIEditorCommand {
 public:
  explicit TWexEditorCommand(TWexEditorCheck check, TWexEditorAbout about = {})
      : check_(std::move(check)), about_(std::move(about)) {}
  TEditorCommandOutlook Check(const TStrings& lines, int line, std::string& message) override;

 private:
  TWexEditorCheck check_;
  TWexEditorAbout about_;
};

/// Declares the menu item `itemName` an editor command checked by `check`
/// (RegisterEditorCommand); false when the host refuses it or none runs.
bool RegisterWexEditorCommand(const std::string& itemName, TWexEditorCheck check, TWexEditorAbout about = {});
/// The same for the IDE item that `item` inserted (by its name).
bool RegisterWexEditorCommand(const TWexMenuItem& item, TWexEditorCheck check, TWexEditorAbout about = {});
