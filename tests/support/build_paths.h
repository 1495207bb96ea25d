#pragma once
// Where a test program finds the build tree, the source tree and the built
// wexhost: from the variables ctest sets (WEX_BUILD_DIR, WEX_SOURCE_DIR,
// WEXHOST), else from the program's own path, so that every test program also
// runs by hand. A test program lives in the build tree (<build>/bin/<test>):
// the nearest folder above it that holds CMakeCache.txt is the build, and that
// cache names the source tree. When neither way finds a folder, the call
// throws an error saying which variable to set.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace build_paths_detail {

inline std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

/// The build tree this program was built in, or "" when it is not in one.
inline std::filesystem::path OwnBuildTree() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (std::filesystem::path dir = exe.parent_path(); dir.has_relative_path(); dir = dir.parent_path())
    if (std::filesystem::is_regular_file(dir / "CMakeCache.txt", ec)) return dir;
  return {};
}

/// The value of a CMakeCache.txt entry ("NAME:TYPE=value"), or "".
inline std::string CacheEntry(const std::filesystem::path& build, const std::string& name) {
  std::ifstream cache(build / "CMakeCache.txt");
  for (std::string line; std::getline(cache, line);)
    if (line.rfind(name + ":", 0) == 0) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos) return line.substr(equals + 1);
    }
  return "";
}

[[noreturn]] inline void Missing(const std::string& what, const std::string& variable) {
  throw std::runtime_error("cannot find " + what + ": run the test through ctest, from the build tree, or set " +
                           variable);
}

}  // namespace build_paths_detail

/// The build tree: $WEX_BUILD_DIR, else the one this program lives in.
inline std::string TestBuildDir() {
  std::string dir = build_paths_detail::Env("WEX_BUILD_DIR");
  if (dir.empty()) dir = build_paths_detail::OwnBuildTree().string();
  if (dir.empty()) build_paths_detail::Missing("the build tree", "WEX_BUILD_DIR=<build folder>");
  return dir;
}

/// The source tree: $WEX_SOURCE_DIR, else the one the build tree was configured from.
inline std::string TestSourceDir() {
  std::string dir = build_paths_detail::Env("WEX_SOURCE_DIR");
  if (dir.empty()) {
    const std::filesystem::path build = build_paths_detail::OwnBuildTree();
    if (!build.empty()) dir = build_paths_detail::CacheEntry(build, "CMAKE_HOME_DIRECTORY");
  }
  if (dir.empty()) build_paths_detail::Missing("the source tree", "WEX_SOURCE_DIR=<source folder>");
  return dir;
}

/// The built program: $WEXHOST, else bin/wexhost of the build tree.
inline std::string TestWexhost() {
  const std::string wexhost = build_paths_detail::Env("WEXHOST");
  return wexhost.empty() ? (std::filesystem::path(TestBuildDir()) / "bin" / "wexhost").string() : wexhost;
}
