#pragma once
// The host objects that lead from a file to its editor buffer:
//
//   ToolServices -> Module (of the file) -> Editor -> View (index 0)
//
// Each link is held once, through Ref; a chain that a host step answered
// with none holds the links before it and nothing after. Destroying the
// chain releases View, Editor and Module, in this order.
//
//   TEditorChain chain = OpenActiveEditorChain(*ToolServices);
//   if (!chain.View) return;                    // no module, editor or view
//   TEditPos cursor = chain.View->GetPos(0);

#include <string>

#include "ota/EditIntf.h"
#include "ota/Interface.h"
#include "ota/ToolServices.h"

struct TEditorChain {
  Ref<TIModuleInterface> Module;
  Ref<TIEditorInterface> Editor;
  Ref<TIEditView> View;  ///< declared last: released first

  /// Links held: 0 none, 1 the module, 2 also its editor, 3 also the view.
  int Level() const;
};

/// How far a chain goes.
enum class TEditorChainEnd { Editor, View };

/// The chain of `fileName`: GetModuleInterface, GetEditorInterface, then
/// (up to View) GetView(0), stopping at the first step that answers none. A
/// host exception releases what was acquired and passes on.
TEditorChain OpenEditorChain(TIToolServices& services, const std::string& fileName,
                             TEditorChainEnd end = TEditorChainEnd::View);

/// The chain of the IDE's current file (GetCurrentFile, then as above up to
/// the view). The file name is only the key for the module; it is not kept.
TEditorChain OpenActiveEditorChain(TIToolServices& services);
