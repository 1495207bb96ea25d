#pragma once
// ClassTools's editor commands, declared to the IDE so that tools beside it
// (the language server) offer them on the cursor line.
//
// Every command item is an editor command. The check of each runs the
// engine on the given lines as a click would on the buffer: a refusal is
// the message the command would show (on a line that holds nothing the
// command works on, coNotHere), an empty edit changes nothing.

/// The package's Register: Register() (the expert module with its menu),
/// the editor commands, by the names of the module's items, then the
/// navigation provider (ClassToolsNavigation.h), the unit check and outline
/// (ClassToolsUnitInsights.h).
void RegisterWithEditorCommands();
