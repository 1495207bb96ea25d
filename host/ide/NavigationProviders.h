#pragma once
// The navigation providers that packages registered (ota/NavigationIntf.h).
// The registry holds the one reference that RegisterNavigationProvider handed
// over and gives it back when the registering package unloads or the host
// stops, before the package's code goes away.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ota/NavigationIntf.h"

/// What the providers answer for a position: a place, or why there is none.
struct TNavigationAnswer {
  bool Found = false;
  TSourceLocation Location;
  std::string Message;  ///< when not found: the first provider's reason, or that no provider knows the file
};

class TNavigationRegistry {
 public:
  TNavigationRegistry() = default;
  ~TNavigationRegistry() { ReleaseAll(); }
  TNavigationRegistry(const TNavigationRegistry&) = delete;
  TNavigationRegistry& operator=(const TNavigationRegistry&) = delete;

  /// Takes over `provider`'s reference; false (and released) for nullptr.
  bool Register(TINavigationProvider* provider, const std::string& package);
  /// Releases the providers that `package` registered, newest first.
  void ReleasePackage(const std::string& package);
  void ReleaseAll();

  /// Asks the providers in the order they registered; the first that finds
  /// the target answers. See TIdeHost::Locate.
  TNavigationAnswer Locate(TNavigationTarget target, const std::string& file, std::string_view text, int line,
                           int column) const;

 private:
  struct TEntry {
    std::string Package;
    Ref<TINavigationProvider> Provider;
  };
  std::vector<std::unique_ptr<TEntry>> entries_;  // in registration order
};
