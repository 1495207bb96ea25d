#pragma once
// Where wexhost finds the default packages: a folder whose list wex-packages
// (TIdeHost::DefaultPackages) names them.

#include <string>
#include <vector>

/// The folder of the running program (from /proc/self/exe).
std::string ProgramFolder();

/// The folders searched for the default packages, in order: the build tree's
/// <program folder>/../lib, then the installed <program folder>/../<libdir>/wex
/// (<libdir> as configured, e.g. lib or lib/x86_64-linux-gnu) and
/// <program folder>/../lib/wex.
std::vector<std::string> DefaultPackageFolders();

/// The first of DefaultPackageFolders() with a list of default packages that
/// are all there. Raises EUserError naming the list and every folder searched.
std::string FindDefaultPackageFolder();
