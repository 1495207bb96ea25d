/*
 * Adapts a plain check function to the host's editor command interface and registers it under a
 * menu item's name.
 */
#include "toolkit/WexEditorCommand.h"

#include <exception>

TEditorCommandOutlook TWexEditorCommand::Check(const TStrings& lines, int line, std::string& message) {
  try {
    return check_(lines, line) ? coChanges : coNoChange;
  } catch (const std::exception& e) {
    // Only a failing check writes message; otherwise the caller's string stays unchanged.
    message = e.what();
    return coFails;
  }
}

bool RegisterWexEditorCommand(const std::string& itemName, TWexEditorCheck check) {
  return RegisterEditorCommand(itemName, new TWexEditorCommand(std::move(check)));
}

bool RegisterWexEditorCommand(const TWexMenuItem& item, TWexEditorCheck check) {
  return RegisterWexEditorCommand(item.Name(), std::move(check));
}
