#pragma once
// Where wexhost finds the default packages, WexRun10 and Stavik.

#include <string>
#include <vector>

/// The folder of the running program (from /proc/self/exe).
std::string ProgramFolder();

/// The folders searched for the default packages, in order: the build tree's
/// <program folder>/../lib, then the installed <program folder>/../<libdir>/wex
/// (<libdir> as configured, e.g. lib or lib/x86_64-linux-gnu) and
/// <program folder>/../lib/wex.
std::vector<std::string> DefaultPackageFolders();

/// The first of DefaultPackageFolders() holding both default packages.
/// Raises EUserError naming the packages and every folder searched.
std::string FindDefaultPackageFolder();
