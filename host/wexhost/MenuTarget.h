#pragma once
// Finding the menu item that a user names on the command line.

#include <string>
#include <string_view>
#include <vector>

#include "ide/IdeHost.h"

/// "&Copy Method" -> "Copy Method"; "Save && Close" -> "Save & Close".
std::string StripAccelerators(std::string_view caption);

/// One item of the menu tree and the items above it, from its top menu down.
struct TMenuTarget {
  std::vector<const TMenuNodeInfo*> Path;   // Path.back() is the item
  const TMenuNodeInfo& Item() const { return *Path.back(); }
  /// The captions of the path without & markers: "Stavik/Copy Method".
  std::string CaptionPath() const;
};

/// The one item under `menuBar` that `spec` names: an item's name
/// ("CopyMethod") or its caption without & markers ("Copy Method"), at any
/// depth; or such names joined by '/' from a top menu down
/// ("Stavik/Copy Method", "StavikMenu/CopyMethod"). Exact matches win; only
/// when there is none does case count for nothing. Raises EUserError naming
/// `spec` when no item or more than one item matches (listing them).
TMenuTarget FindMenuTarget(const TMenuNodeInfo& menuBar, std::string_view spec);
