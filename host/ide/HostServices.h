#pragma once
// The running host's TIToolServices.

#include <memory>

#include "ide/Workspace.h"
#include "ota/ToolServices.h"

/// A new tool services object (one reference) over `workspace`.
TIToolServices* NewToolServices(std::shared_ptr<TWorkspace> workspace);

/// Module and project creation, as TIToolServices answers them (one reference or none).
TIModuleInterface* CreateModule(const std::shared_ptr<TWorkspace>& workspace, TIModuleCreator* creator,
                                TCreateModuleFlags flags);
TIModuleInterface* CreateProject(const std::shared_ptr<TWorkspace>& workspace, TIProjectCreator* creator,
                                 TCreateProjectFlags flags);
