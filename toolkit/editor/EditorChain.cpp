/*
 * Opens a file's module, editor and first view in turn, each obtained from the link before it,
 * stopping where one is missing.
 */
#include "toolkit/editor/EditorChain.h"

int TEditorChain::Level() const {
  if (!Module) return 0;
  if (!Editor) return 1;
  return View ? 3 : 2;
}

TEditorChain OpenEditorChain(TIToolServices& services, const std::string& fileName, TEditorChainEnd end) {
  // A local chain: a host exception on the way releases the links already held.
  TEditorChain chain;
  chain.Module = Ref<TIModuleInterface>::Adopt(services.GetModuleInterface(fileName));
  if (!chain.Module) return chain;
  chain.Editor = Ref<TIEditorInterface>::Adopt(chain.Module->GetEditorInterface());
  // Stopping at an existing editor on request leaves View empty, so Level then answers 2.
  if (!chain.Editor || end == TEditorChainEnd::Editor) return chain;
  chain.View = Ref<TIEditView>::Adopt(chain.Editor->GetView(0));
  return chain;
}

TEditorChain OpenActiveEditorChain(TIToolServices& services) {
  return OpenEditorChain(services, services.GetCurrentFile());
}
