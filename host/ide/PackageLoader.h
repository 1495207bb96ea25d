#pragma once
// The package loader: opens package libraries, checks their descriptions,
// loads what they require, registers their resources and calls Register.
// Load order is explicit: a package's requirements are loaded before its own
// resources and Register; unloading goes newest first.

#include <set>
#include <string>
#include <vector>

#include "ide/EditorCommands.h"
#include "ide/Experts.h"
#include "ide/HostTypes.h"
#include "ide/MainMenu.h"
#include "ide/NavigationProviders.h"
#include "ide/UnitInsights.h"
#include "ota/Package.h"

class TPackageLoader {
 public:
  TPackageLoader(TExpertRegistry& experts, TMainMenu& menu, TEditorCommandRegistry& commands,
                 TNavigationRegistry& navigation, TUnitInsightRegistry& insights)
      : experts_(experts), menu_(menu), commands_(commands), navigation_(navigation), insights_(insights) {}
  ~TPackageLoader() { UnloadAll(); }
  TPackageLoader(const TPackageLoader&) = delete;
  TPackageLoader& operator=(const TPackageLoader&) = delete;

  /// See TIdeHost::LoadPackage. Raises EPackageError; on a refusal nothing of
  /// the package (nor the requirements loaded for it) stays loaded.
  TPackageSummary Load(const std::string& path);
  /// Raises EPackageError when `name` is not loaded or a loaded package requires it.
  void Unload(const std::string& name);
  void UnloadAll();
  std::vector<TPackageSummary> List() const;

  /// The package whose Register runs now ("" otherwise): experts registered
  /// and editor commands and navigation providers declared meanwhile belong to it.
  const std::string& Registering() const { return registering_; }

  /// "libMyTools.so" -> "MyTools"; "MyTools.so" -> "MyTools".
  static std::string PackageNameOf(const std::string& path);

 private:
  struct TLoaded {
    TPackageSummary Summary;
    void* Handle;
  };
  TPackageSummary LoadChecked(const std::string& path, std::vector<std::string>& loadedHere);
  void RequireAll(const TPackageInfo& info, const std::string& dir, std::vector<std::string>& loadedHere);
  void Release(TLoaded& package);
  bool IsLoaded(const std::string& name) const;

  TExpertRegistry& experts_;
  TMainMenu& menu_;
  TEditorCommandRegistry& commands_;
  TNavigationRegistry& navigation_;
  TUnitInsightRegistry& insights_;
  std::vector<TLoaded> loaded_;      // in load order
  std::set<std::string> loading_;    // under way, to refuse circular requirements
  std::string registering_;
};
