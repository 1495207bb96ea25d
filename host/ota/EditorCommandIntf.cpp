#include "ota/EditorCommandIntf.h"

namespace {
std::function<bool(const std::string&, TIEditorCommand*)>& Registrar() {
  static std::function<bool(const std::string&, TIEditorCommand*)> registrar;
  return registrar;
}
}  // namespace

bool RegisterEditorCommand(const std::string& menuItemName, TIEditorCommand* command) {
  if (!command) return false;
  if (!Registrar()) {
    TInterface::Free(command);
    return false;
  }
  return Registrar()(menuItemName, command);
}

void SetEditorCommandRegistrar(std::function<bool(const std::string&, TIEditorCommand*)> registrar) {
  Registrar() = std::move(registrar);
}
