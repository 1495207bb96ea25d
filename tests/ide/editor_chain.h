#pragma once
// The road from ToolServices to the current file's editor, as packages walk
// it, for the tests of the editor interfaces.

#include <string>

#include "ota/ToolsAPI.h"

struct TEditorChain {
  Ref<TIModuleInterface> Module;
  Ref<TIEditorInterface> Editor;
  Ref<TIEditView> View;
};

/// Current file -> module -> editor -> view 0; stops at the first none.
inline TEditorChain CurrentEditorChain() {
  TEditorChain chain;
  if (!ToolServices) return chain;
  chain.Module = Ref<TIModuleInterface>::Adopt(ToolServices->GetModuleInterface(ToolServices->GetCurrentFile()));
  if (!chain.Module) return chain;
  chain.Editor = Ref<TIEditorInterface>::Adopt(chain.Module->GetEditorInterface());
  if (!chain.Editor) return chain;
  chain.View = Ref<TIEditView>::Adopt(chain.Editor->GetView(0));
  return chain;
}

/// The whole buffer read through a reader in chunks of `chunk` characters,
/// advancing by what each GetText answers.
inline std::string ReadThroughReader(TIEditorInterface& editor, int chunk) {
  Ref<TIEditReader> reader = Ref<TIEditReader>::Adopt(editor.CreateReader());
  std::string text;
  if (!reader) return text;
  std::string buffer(static_cast<std::size_t>(chunk), '\0');
  for (int copied; (copied = reader->GetText(static_cast<int>(text.size()), buffer.data(), chunk)) > 0;)
    text.append(buffer.data(), static_cast<std::size_t>(copied));
  return text;
}
