/*
 * Names, picks out and saves the files that a clicked command changed besides the current one.
 */
#include "wexhost/ChangedFiles.h"

#include <algorithm>
#include <filesystem>

#include "wexhost/Errors.h"

namespace fs = std::filesystem;

std::string ShownBeside(const std::string& given, const std::string& unit, const std::string& other) {
  const fs::path folder = fs::path(unit).parent_path();
  const fs::path relative = fs::path(other).lexically_relative(folder);
  // Paths are compared as text, without touching the disk. /w/lib/A.inc beside /w/src/U.pas gives
  // "../lib/A.inc", which lies outside the folder, so the full name is returned.
  if (relative.empty() || *relative.begin() == "..") return other;
  return (fs::path(given).parent_path() / relative).string();
}

std::vector<std::string> OtherChangedFiles(const TIdeHost& host, const TClickResult& click, const std::string& unit) {
  std::vector<std::string> others;
  for (const std::string& file : click.ChangedFiles)
    if (file != unit && host.IsOpen(file) && host.Modified(file)) others.push_back(file);
  return others;
}

void SaveTogether(TIdeHost& host, const std::vector<std::string>& files, const std::vector<std::string>& shown) {
  std::vector<std::string> written;
  try {
    host.SaveFiles(files, written);
  } catch (const EFileError& e) {
    if (written.empty()) throw;
    std::string saved;
    for (const std::string& file : written) {
      const auto at = std::find(files.begin(), files.end(), file);
      // `shown` must run parallel to `files`, since the index found in one is used in the other.
      saved += (saved.empty() ? "" : ", ") + (at == files.end() ? file : shown[at - files.begin()]);
    }
    throw EUserError(e.Message() + " (saved already: " + saved + ")");
  }
}
