#pragma once
// The string table of package WexRun10: the toolkit's messages and its source
// templates. A language module beside the package may replace any of them.
//
//   throw Exception(Format(WexResString(SCannotFindMenuItem), {name}));

#include <string>

/// "Cannot get main menu"
constexpr int SCannotGetMainMenu = 65520;
/// "Cannot find menu item: %s", the name looked for in place of %s
constexpr int SCannotFindMenuItem = 65521;
/// "No menu parent for %s", the target name in place of %s
constexpr int SNoMenuParent = 65522;
/// The source of a new unit: %0:s unit, %1:s form, %2:s ancestor identifier
constexpr int SUnitTemplate = 65523;
/// The main source of a new program: %s the project name
constexpr int SProgramTemplate = 65524;

/// The package whose string table holds these strings.
inline constexpr const char* kWexPackageName = "WexRun10";

/// String `id` of WexRun10's string table (LoadResString). Raises EResNotFound
/// when the package's resources are not registered or lack `id`.
std::string WexResString(int id);
