#pragma once
// The build's lib folder, where the default packages and their list are built.
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string BuildLibDir() {
  const char* build = std::getenv("WEX_BUILD_DIR");
  return (std::filesystem::path(build ? build : ".") / "lib").string();
}
