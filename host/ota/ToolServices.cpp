/*
 * Passes experts from package libraries to the callable a host has installed; with none installed,
 * an expert is released at once, so the caller never keeps the reference.
 */
#include "ota/ToolServices.h"

TIToolServices* ToolServices = nullptr;

namespace {
std::function<bool(TIExpert*)>& Registrar() {
  static std::function<bool(TIExpert*)> registrar;
  return registrar;
}
}  // namespace

bool RegisterLibraryExpert(TIExpert* expert) {
  if (!expert) return false;
  if (!Registrar()) {
    TInterface::Free(expert);
    return false;
  }
  // The registrar takes over the reference, whatever it answers.
  return Registrar()(expert);
}

void SetExpertRegistrar(std::function<bool(TIExpert*)> registrar) { Registrar() = std::move(registrar); }
