#pragma once
// The build's lib folder, where the default packages and their list are built.
#include <cstdlib>
#include <filesystem>
#include <string>
#include "build_paths.h"

inline std::string BuildLibDir() {
  return (std::filesystem::path(TestBuildDir()) / "lib").string();
}
