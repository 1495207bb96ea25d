#pragma once
// Unit classcopy: Stavik's editor commands, declared to the IDE so that tools
// beside it (the language server) offer them on the cursor line.
//
// Six menu items are editor commands: Copy Method and the five property
// items. The check of each runs the engine as its click handler does, on the
// given lines (on a copy for the property commands, whose engine call changes
// the lines it is given): Copy Method changes the unit unless its
// implementation is there; a property command changes it whenever it
// succeeds. The engine's exception is what the command would show.

/// The package's Register: Register() (the expert module with its menu),
/// then the six editor commands, by the names of the module's items.
void RegisterWithEditorCommands();
