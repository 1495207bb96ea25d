#pragma once
// Finding the one menu item that a user names. One grammar serves every
// caller: TIdeHost::Click, and through it wexhost's --click and a script's
// `click`, and the language server's commands.
//
// A word names an item by its name ("CopyMethod"), its caption as the menu
// shows it ("Copy Method", "&&" read as "&") or its caption with its & markers
// ("&Copy Method"). A spec is one word, for an item at any depth, or words
// joined by '/' or '|' from a top menu down ("Stavik/Copy Method",
// "StavikMenu/CopyMethod", "File|Save"). Exact matches win; only when there
// is none does case count for nothing ("copy method"). A spec that names
// several items names none.

#include <memory>
#include <string>
#include <string_view>

#include "ide/MainMenu.h"

struct TMenuLookup {
  std::shared_ptr<TMenuNode> Item;   // the one item found; none when Problem says why
  std::string Problem;               // "unknown menu item 'X'", "ambiguous menu item 'X': it names ..."
};

/// The item below `bar` (the bar itself never) that `spec` names.
/// Example: FindMenuItem(bar, "property read write").Problem ->
///   "ambiguous menu item 'property read write': it names Stavik/Property Read Write (PropertyReadWrite), ..."
TMenuLookup FindMenuItem(const std::shared_ptr<TMenuNode>& bar, std::string_view spec);

/// The captions without markers from the top menu down to `node`, joined by
/// '/': "Stavik/Copy Method". The menu bar has none.
std::string CaptionPath(const TMenuNode& node);
