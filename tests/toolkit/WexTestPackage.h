#pragma once
// Tests link WexRun10 directly, so nothing loads it as a package: this
// registers its resources (its string table) as the package loader would.
//
//   RegisterWexRun10Resources();   // in SetUp, or once per test binary
//   WexResString(SCannotGetMainMenu) == "Cannot get main menu"

#include <cstdlib>
#include <string>

#include "ota/Package.h"
#include "vcl/Resources.h"

extern "C" const TPackageInfo* WexPackage_WexRun10();

/// Registers WexRun10's resources from its description; `dir` is where a
/// language module would be looked for (by default a folder that has none).
inline void RegisterWexRun10Resources(const std::string& dir = "/nonexistent") {
  const TPackageInfo* info = WexPackage_WexRun10();
  RegisterResources(info->Name, dir, info->Resources, info->ResourceCount);
}
