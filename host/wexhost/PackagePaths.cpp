/*
 * Derives candidate folders from the place of the running executable and picks the first that
 * TIdeHost accepts as complete. Nothing is cached: each call works the folders out again.
 */
#include "wexhost/PackagePaths.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "ide/IdeHost.h"
#include "wexhost/Errors.h"

#ifndef WEX_INSTALL_LIBDIR
#define WEX_INSTALL_LIBDIR "lib"
#endif

std::string ProgramFolder() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so its result sets the string's length.
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string exe(buffer, static_cast<std::size_t>(n));
  std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : exe.substr(0, slash);
}

std::vector<std::string> DefaultPackageFolders() {
  // "/opt/w/bin" gives "/opt/w" and then "/opt/w/lib"; the fallback "." has an empty parent, which
  // leaves the relative "lib".
  const std::filesystem::path up = std::filesystem::path(ProgramFolder()).parent_path();
  std::vector<std::filesystem::path> paths{up / "lib", up / WEX_INSTALL_LIBDIR / "wex"};
  // When the configured folder is "lib", the entry above already is this one; a second copy would
  // be searched and reported twice.
  if (std::string(WEX_INSTALL_LIBDIR) != "lib") paths.push_back(up / "lib" / "wex");
  std::vector<std::string> folders;
  for (const auto& p : paths) folders.push_back(p.lexically_normal().string());
  return folders;
}

std::string FindDefaultPackageFolder() {
  std::string searched;
  for (const std::string& folder : DefaultPackageFolders()) {
    if (TIdeHost::HasDefaultPackages(folder)) return folder;
    searched += (searched.empty() ? "" : ", ") + folder;
  }
  throw EUserError(std::string("cannot find the default packages (a folder with the list ") +
                   TIdeHost::kDefaultPackageList + " and every package it names); looked in " + searched);
}
