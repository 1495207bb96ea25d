/*
 * Calls the host's callback anew for each question and caches nothing, so a replaced callback
 * takes effect at once.
 */
#include "ota/SourcePathsIntf.h"

namespace {
std::function<TSourcePaths()>& Provider() {
  static std::function<TSourcePaths()> provider;
  return provider;
}
}  // namespace

TSourcePaths SourcePaths() { return Provider() ? Provider()() : TSourcePaths{}; }

void SetSourcePathsProvider(std::function<TSourcePaths()> provider) { Provider() = std::move(provider); }
