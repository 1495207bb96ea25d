#pragma once
// ClassTools's editor commands, declared to the IDE so that tools beside it
// (the language server) offer them on the cursor line.
//
// All seven menu items are editor commands. The check of each runs the
// engine on the given lines as a click would on the buffer: a refusal is
// the message the command would show, an empty edit changes nothing.

/// The package's Register: Register() (the expert module with its menu),
/// then the editor commands, by the names of the module's items, and the
/// navigation provider (ClassToolsNavigation.h).
void RegisterWithEditorCommands();
