/*
 * Wraps plain functions as a host editor command and turns their answer, or the exception they
 * raise, into an outlook.
 */
#include "toolkit/WexEditorCommand.h"

#include <exception>

TEditorCommandOutlook TWexEditorCommand::Check(const TStrings& lines, int line, std::string& message) {
  try {
    if (about_ && !about_(lines, line)) return coNotHere;
    return check_(lines, line) ? coChanges : coNoChange;
  } catch (const std::exception& e) {
    // An exception from about_ lands here too; message is written on no other path.
    message = e.what();
    return coFails;
  }
}

bool RegisterWexEditorCommand(const std::string& itemName, TWexEditorCheck check, TWexEditorAbout about) {
  return RegisterEditorCommand(itemName, new TWexEditorCommand(std::move(check), std::move(about)));
}

bool RegisterWexEditorCommand(const TWexMenuItem& item, TWexEditorCheck check, TWexEditorAbout about) {
  return RegisterWexEditorCommand(item.Name(), std::move(check), std::move(about));
}
