#pragma once
// Menu captions as the language server shows them, as code action titles.

#include <string>
#include <string_view>

/// A caption as a user reads it (CaptionWithoutMarkers, the host's one rule).
/// Example: "Property read &Write" -> "Property read Write"
std::string DisplayCaption(std::string_view caption);
