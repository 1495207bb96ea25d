/*
 * Forwards a package's navigation provider to the callback that the host installed; that must
 * happen first, since a provider offered earlier is released, not queued.
 */
#include "ota/NavigationIntf.h"

namespace {
std::function<bool(TINavigationProvider*)>& Registrar() {
  static std::function<bool(TINavigationProvider*)> registrar;
  return registrar;
}
}  // namespace

bool RegisterNavigationProvider(TINavigationProvider* provider) {
  if (!provider) return false;
  if (!Registrar()) {
    TInterface::Free(provider);
    return false;
  }
  return Registrar()(provider);
}

void SetNavigationProviderRegistrar(std::function<bool(TINavigationProvider*)> registrar) {
  Registrar() = std::move(registrar);
}
