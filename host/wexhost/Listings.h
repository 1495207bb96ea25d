#pragma once
// The `menu` and `experts` listings.

#include <string>
#include <vector>

#include "ide/IdeHost.h"

/// The menu bar's items as a tree, one item a line, indented two spaces per
/// level: the name, the caption in double quotes (with its & markers; '"'
/// and '\' escaped), then each flag that differs from an item's default
/// [mfEnabled, mfVisible]: "+mfChecked" when set, "-mfEnabled" when cleared.
/// Example:
///   HelpMenu "&Help"
///     HelpAboutItem "&About..."
///   StavikMenu "S&tavik"
///     CopyMethod "&Copy Method"
///     Rename "Rena&me" -mfEnabled
std::string MenuListing(const TMenuNodeInfo& menuBar);

/// Each expert as "Key: value" lines (Name, Author, Comment, Page, Style,
/// State, IDString, MenuText, Package), experts separated by an empty line.
/// Example:
///   Name: WexAddStavik
///   Style: esAddIn
///   State: [esEnabled]
std::string ExpertListing(const std::vector<TExpertInfo>& experts);
