#pragma once
// Editor commands: menu items that a package declares to work on the editor's
// cursor line, each with a check that says what a click would do there
// without touching any buffer. Tools beside the IDE (the language server)
// offer exactly the declared commands, titled by their items' captions, and
// run one by clicking its item.
//
// A package declares its commands while it registers, after its items are in
// the menu:
//
//   class TFormatLineCheck : public TIEditorCommand {
//     TEditorCommandOutlook Check(const TStrings& lines, int line, std::string& message) override { ... }
//   };
//   RegisterEditorCommand("FormatLineItem", new TFormatLineCheck);
//
// (toolkit/WexEditorCommand.h wraps a function into such an object.)

#include <cstdint>
#include <functional>
#include <string>

#include "ota/Interface.h"
#include "vcl/Strings.h"

/// What a click on an editor command's item would do at a line.
enum TEditorCommandOutlook : int {
  coChanges,    ///< it would change the buffer
  coNoChange,   ///< it would succeed and change nothing
  coFails,      ///< it would raise; the check's message is what the user would be shown
  coNotHere,    ///< the line is not the kind of line the command is about: it is not offered there
};

class TIEditorCommand : public TInterface {
 public:
  TIEditorCommand() : TInterface("TIEditorCommand") {}
  /// What clicking the item would do with the cursor at the start of line-list
  /// index `line` (from 0) of `lines`, a buffer's lines without their line
  /// ends. Must not change `lines` (work on a copy). Fills `message` when it
  /// answers coFails. Called by the host only; may raise, which counts as
  /// coFails with the exception's message.
  virtual TEditorCommandOutlook Check(const TStrings& lines, int line, std::string& message) = 0;
};

/// Declares the menu item named `menuItemName` (exact, case-sensitive) an
/// editor command checked by `command`, and hands `command`'s reference to the
/// running host, which keeps it until the declaring package unloads or the
/// host stops. A name declared already is refused. Without a host, or when
/// refused, `command` is released and false answered.
bool RegisterEditorCommand(const std::string& menuItemName, TIEditorCommand* command);

/// Host side: installs (or with nullptr clears) what RegisterEditorCommand calls.
/// The registrar takes over the command's reference, whatever it answers.
void SetEditorCommandRegistrar(std::function<bool(const std::string&, TIEditorCommand*)> registrar);

/// A name for the text of the lines that a check is given, for checks that
/// keep what they made of the last text they saw. The host names a line list
/// only while it holds one text and never gives the name to another text, so
/// an equal nonzero stamp means the same lines without comparing them. 0 when
/// the host names no text (the check then compares the lines itself).
std::uint64_t EditorLinesStamp(const TStrings& lines);

/// Host side: a stamp no text had before.
std::uint64_t NewEditorLinesStamp();

/// Whether the host knows `lines` to be those of an include file (one whose
/// name ends in .inc, or that a unit includes), which is no unit of its own.
/// False when the host says nothing about the lines.
bool EditorLinesInIncludeFile(const TStrings& lines);

/// The path of the file the host knows `lines` to be, so that a check can
/// find the files it names beside it; "" when the host says nothing.
std::string EditorLinesFileName(const TStrings& lines);

/// Host side: while it lives, EditorLinesStamp(lines) answers `stamp`,
/// EditorLinesInIncludeFile(lines) answers `included` and
/// EditorLinesFileName(lines) `fileName`. The host keeps `lines` unchanged
/// meanwhile; scopes do not nest.
class TEditorLinesStampScope {
 public:
  TEditorLinesStampScope(const TStrings& lines, std::uint64_t stamp, bool included = false,
                         std::string fileName = {});
  ~TEditorLinesStampScope();
  TEditorLinesStampScope(const TEditorLinesStampScope&) = delete;
  TEditorLinesStampScope& operator=(const TEditorLinesStampScope&) = delete;
};
