/*
 * Takes unit checks and outlines from packages to the host through one shared template. Each
 * interface type has its own callback slot, so installing one registrar leaves the other
 * untouched.
 */
#include "ota/UnitInsightIntf.h"

namespace {
template <class T>
std::function<bool(const std::string&, T*)>& Registrar() {
  static std::function<bool(const std::string&, T*)> registrar;
  return registrar;
}

template <class T>
bool Declare(const std::string& name, T* object) {
  if (!object) return false;
  if (!Registrar<T>()) {
    TInterface::Free(object);
    return false;
  }
  return Registrar<T>()(name, object);
}
}  // namespace

// The pointer's type picks the slot: T is deduced as TIUnitCheck here, which leads to
// Registrar<TIUnitCheck>.
bool RegisterUnitCheck(const std::string& name, TIUnitCheck* check) { return Declare(name, check); }
bool RegisterUnitOutline(const std::string& name, TIUnitOutline* outline) { return Declare(name, outline); }

void SetUnitCheckRegistrar(std::function<bool(const std::string&, TIUnitCheck*)> registrar) {
  Registrar<TIUnitCheck>() = std::move(registrar);
}
void SetUnitOutlineRegistrar(std::function<bool(const std::string&, TIUnitOutline*)> registrar) {
  Registrar<TIUnitOutline>() = std::move(registrar);
}
