#pragma once
// The interface objects over modules and their editor buffers. Each keeps its
// workspace and module alive; once the module is closed (or the host stopped)
// they answer none, zero or false.

#include <memory>

#include "ide/Workspace.h"
#include "ota/EditIntf.h"

using TWorkspacePtr = std::shared_ptr<TWorkspace>;
using TModulePtr = std::shared_ptr<TModuleData>;

/// A new module interface (one reference) over `module`.
TIModuleInterface* NewModuleInterface(TWorkspacePtr workspace, TModulePtr module);
/// A new form interface (one reference) over `module`'s form.
TIFormInterface* NewFormInterface(TWorkspacePtr workspace, TModulePtr module);
