#pragma once
// A running host as wexhost uses it: the default packages and those the user
// named loaded, items clicked by what the user wrote. Files are the host's
// own: wexhost opens, places the cursor, prints and saves through TIdeHost.

#include <string>
#include <vector>

#include "ide/IdeHost.h"
#include "wexhost/SourcePathOptions.h"

struct TSessionOptions {
  std::vector<std::string> Packages;   // --package, loaded after the default packages
  std::string Registry;                // --registry; "" keeps the store's own default
  bool Force = false;                  // --force: saves also replace read-only files
  TSourcePathOptions Sources;          // --unit-path, --include-path, --fpc-source
  bool GiveSourcePaths = false;        // for a command whose packages run (not for the listings)
};

/// Starts the host and loads the default packages (FindDefaultPackageFolder),
/// then each of `Packages`, then, with GiveSourcePaths, gives the packages the
/// source paths (ResolveSourcePaths of `Sources` and the settings); stops the host and
/// takes the source paths back when it goes. Every failure raises EUserError
/// naming what was wrong.
class THostSession {
 public:
  explicit THostSession(const TSessionOptions& options);
  ~THostSession();
  THostSession(const THostSession&) = delete;
  THostSession& operator=(const THostSession&) = delete;

  TIdeHost& Host() { return host_; }

  /// The current file's full name; raises when no file is open.
  std::string Current() const;
  /// Clicks the item that `spec` names (TIdeHost::Click). Raises for an
  /// unknown, ambiguous, disabled or hidden item; a handler that raises is
  /// answered as Raised (Application->HandleException has shown its message).
  TClickResult Click(const std::string& spec);

 private:
  TIdeHost host_;
};
