#pragma once
// Finding and inserting items of the IDE's main menu, by name.
//
// Both routines need the IDE: without ToolServices, or when it has no main
// menu, they raise Exception "Cannot get main menu". Every reference they
// obtain on the way is given back on every path; only the answer is the
// caller's.

#include <string>

#include "ota/Interface.h"
#include "ota/MenuIntf.h"
#include "vcl/TypeInfo.h"

/// Where a new item goes relative to the IDE item that it names.
enum TInsertAction {
  iaBefore,  // in the target's place; the target moves down by one
  iaAfter,   // right after the target
  iaChild    // first entry of the target's submenu
};
WEX_ENUM_NAMES(TInsertAction, "iaBefore", "iaAfter", "iaChild");

/// The IDE menu item called `name` (at any depth), held for the caller.
/// Raises Exception "Cannot get main menu", or "Cannot find menu item: <name>".
Ref<TIMenuItemIntf> FindMenuItem(const std::string& name);

/// Inserts a new item relative to the IDE item called `targetName` and
/// answers it, held for the caller. iaChild: position 0 of the target's
/// submenu; iaBefore: the target's index in its parent; iaAfter: that index
/// plus 1. The parent's InsertItem receives position, caption, name, hint,
/// shortcut, help context, group index, flags and click handler in that order.
/// Raises Exception "Cannot get main menu", "Cannot find menu item:
/// <targetName>", or "No menu parent for <targetName>" (iaBefore/iaAfter on
/// an item without parent).
Ref<TIMenuItemIntf> InsertMenuItem(TInsertAction action, const std::string& targetName, const std::string& caption,
                                   const std::string& name, const std::string& hint, int shortCut, int context,
                                   int groupIndex, TIMenuFlags flags, TIMenuClickEvent onClick);
