#pragma once
// The line that an in-place `wexhost run` prints: what the clicked command did
// to the file, as the host sees it (the item's caption and the lines that
// differ), for any package's command.

#include <string>
#include <string_view>

/// The caption as a menu shows it: each '&' marker taken out, "&&" made '&'.
/// Example: "Complete &Method" -> "Complete Method".
std::string PlainCaption(std::string_view caption);

/// What the edit from `before` to `after` did to their lines, counted as
/// `--diff` shows it (the host's line difference): a line added, a line
/// removed, or one of each for a line changed.
/// Examples: "changed 8 lines (+8 -0)", "changed 2 lines (+1 -1)";
/// "" for equal texts.
std::string EditSummary(std::string_view before, std::string_view after);
