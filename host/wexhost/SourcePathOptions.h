#pragma once
// Where the packages look for the sources a unit names (ota/SourcePathsIntf.h):
// the folders the user gave wexhost (--unit-path, --include-path,
// --fpc-source), then those of the settings store, and the installed Free
// Pascal sources.

#include <optional>
#include <string>
#include <vector>

#include "ota/SourcePathsIntf.h"

/// Where the Free Pascal sources are installed, one folder per version.
constexpr const char* kFpcSourceRoot = "/usr/share/fpcsrc";

/// The settings store's section and values (section "Wexhost" of
/// "\Software\Vantrel Software"): unit-path and include-path hold folders
/// separated by ';', fpc-source one folder ("" for none).
constexpr const char* kSettingsKey = "\\Software\\Vantrel Software";
constexpr const char* kSettingsSection = "Wexhost";

/// What the command line gave.
struct TSourcePathOptions {
  std::vector<std::string> UnitPath;
  std::vector<std::string> IncludePath;
  std::optional<std::string> FpcSource;   // nullopt: not given; "": none
};

/// The highest-version folder `root`/<version> that holds rtl/ (versions
/// compared number by number: 3.10.0 after 3.2.2); "" when there is none.
std::string DefaultFpcSource(const std::string& root = kFpcSourceRoot);

/// The source paths: the command line's folders, then the settings store's
/// (read at the call, through vcl/Registry), each made absolute against the working
/// folder and lexically normal. The Free Pascal sources are the command
/// line's, else the setting's, else DefaultFpcSource(`fpcRoot`); "" from either
/// means none. Raises EUserError naming where it came from when the Free
/// Pascal sources given do not exist as a folder, and the store's
/// ERegistryException when it cannot be read. Without `withSettings`, the
/// store is not read.
TSourcePaths ResolveSourcePaths(const TSourcePathOptions& given, const std::string& fpcRoot = kFpcSourceRoot,
                                bool withSettings = true);

/// `dir` made absolute against the working folder and lexically normal
/// (no trailing '/' but for the root itself).
std::string AbsoluteFolder(const std::string& dir);
