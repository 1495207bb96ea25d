/*
 * Works out the folders in which units, include files and the Free Pascal sources are looked for.
 * ResolveSourcePaths merges the caller's options with the stored settings, passes each folder
 * through AbsoluteFolder, and falls back on DefaultFpcSource when neither names the sources. The
 * other helpers parse version names and folder lists.
 */
#include "wexhost/SourcePathOptions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "vcl/Registry.h"
#include "wexhost/Errors.h"

namespace fs = std::filesystem;

namespace {

// A version's numbers ("3.2.2" -> {3, 2, 2}); nullopt for a name that is no version.
std::optional<std::vector<unsigned long>> VersionNumbers(const std::string& name) {
  std::vector<unsigned long> numbers;
  std::size_t at = 0;
  // Going on while at equals the size lets a trailing dot produce an empty part, so "3.2." is
  // refused, as are "3..2" and an empty name.
  while (at <= name.size()) {
    const std::size_t dot = std::min(name.find('.', at), name.size());
    const std::string part = name.substr(at, dot - at);
    // Nine digits at most keeps the value below 2^32, so stoul cannot overflow.
    if (part.empty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }))
      return std::nullopt;
    numbers.push_back(std::stoul(part));
    at = dot + 1;
  }
  return numbers;
}

bool IsFolder(const std::string& path) {
  // With the error code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Folders separated by ';', empty ones dropped.
std::vector<std::string> SplitFolders(const std::string& list) {
  std::vector<std::string> folders;
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t end = std::min(list.find(';', at), list.size());
    if (end > at) folders.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return folders;
}

// A value the store does not hold: no stored text has it.
const std::string kUnset(1, '\0');

void AddFolders(std::vector<std::string>& to, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) to.push_back(AbsoluteFolder(folder));
}

}  // namespace

std::string AbsoluteFolder(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(dir), ec);
  if (ec) p = fs::path(dir);
  std::string normal = p.lexically_normal().string();
  // "/usr/src/" becomes "/usr/src", while the root "/" keeps its only character.
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string DefaultFpcSource(const std::string& root) {
  std::optional<std::vector<unsigned long>> best;
  std::string found;
  std::error_code ec;
  // A root that is missing or unreadable sets ec, which ends the loop at once and leaves the
  // answer empty.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::optional<std::vector<unsigned long>> version = VersionNumbers(name);
    if (!version || !IsFolder((it->path() / "rtl").string())) continue;
    // The numbers are compared one by one, so 3.10.0 beats 3.2.2, which a comparison of the names
    // as text would get wrong.
    if (!best || *version > *best) {
      best = version;
      found = it->path().string();
    }
  }
  return found;
}

TSourcePaths ResolveSourcePaths(const TSourcePathOptions& given, const std::string& fpcRoot, bool withSettings) {
  TRegIniFile settings(kSettingsKey);
  auto stored = [&](const char* name, const std::string& def) {
    return withSettings ? settings.ReadString(kSettingsSection, name, def) : def;
  };
  TSourcePaths paths;
  // Given folders go in before stored ones, and both groups keep their order.
  AddFolders(paths.UnitPath, given.UnitPath);
  AddFolders(paths.UnitPath, SplitFolders(stored("unit-path", "")));
  AddFolders(paths.IncludePath, given.IncludePath);
  AddFolders(paths.IncludePath, SplitFolders(stored("include-path", "")));

  std::string where = "--fpc-source";
  std::optional<std::string> fpc = given.FpcSource;
  if (!fpc) {
    // The marker tells a missing setting from one stored as empty: a missing one leads to the
    // default search, an empty one leaves FpcSource empty without searching.
    const std::string setting = stored("fpc-source", kUnset);
    if (setting != kUnset) {
      fpc = setting;
      where = "the setting fpc-source (" + RegistryFile() + ")";
    }
  }
  if (!fpc) {
    paths.FpcSource = DefaultFpcSource(fpcRoot);
  } else if (!fpc->empty()) {
    paths.FpcSource = AbsoluteFolder(*fpc);
    if (!IsFolder(paths.FpcSource))
      throw EUserError(where + ": the Free Pascal sources '" + *fpc + "' are not a folder");
  }
  return paths;
}
