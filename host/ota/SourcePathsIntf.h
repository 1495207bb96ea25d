#pragma once
// Where the sources a unit names are looked for: the folders of the units of
// its `uses` clauses and of its include files, as the user set them for the
// compiler, and the installed Free Pascal sources. A package asks when a
// command needs a declaration that the unit at hand does not hold; the host
// fills them from its command line and its settings.

#include <functional>
#include <string>
#include <vector>

struct TSourcePaths {
  std::vector<std::string> UnitPath;     ///< folders searched for used units, in order
  std::vector<std::string> IncludePath;  ///< folders searched for include files, in order
  std::string FpcSource;                 ///< root of the installed Free Pascal sources; "" when none
};

/// The running host's source paths; empty lists and no Free Pascal sources
/// without a host. A unit's own folder is searched first in any case, by
/// whoever searches: it is no setting.
TSourcePaths SourcePaths();

/// Host side: installs (or with nullptr clears) what SourcePaths answers.
void SetSourcePathsProvider(std::function<TSourcePaths()> provider);
