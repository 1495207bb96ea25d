#pragma once
// The interface objects over the main menu. A menu node has at most one
// interface object at a time; handing the node out again adds a reference to
// it, so "the last reference" of a package's item is well defined.

#include <memory>

#include "ide/Workspace.h"
#include "ota/MenuIntf.h"

/// One reference to the interface object of `node` (made when there is none).
TIMenuItemIntf* MenuItemInterface(std::shared_ptr<TWorkspace> workspace, std::shared_ptr<TMenuNode> node);

/// What the host installs for ReportClickHandler: notes on the item's node
/// whether a click has a handler (TMenuNode::NoHandler).
void NoteClickHandler(TIMenuItemIntf* item, bool hasHandler);
/// A new main menu interface (one reference).
TIMainMenuIntf* NewMainMenuInterface(std::shared_ptr<TWorkspace> workspace);
