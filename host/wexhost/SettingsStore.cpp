#include "wexhost/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "vcl/Registry.h"
#include "vcl/SysUtils.h"

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Whether a file can be made in `folder`; answers why not, or "".
std::string WhyNoFileIn(const std::string& folder) {
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);   // it never had a name: nothing is left
    return {};
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return std::strerror(errno);
#endif
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return std::strerror(errno);
  return {};
}

// Why the store `file` cannot be written, or "": its folder, or the nearest
// folder above it that exists (the store makes the ones below), must take a
// new file. A home folder that does not exist is never made.
std::string WhyNotWritable(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? WhyNoFileIn(FolderOf(file)) : "";
  if (errno != ENOENT) return std::strerror(errno);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/' &&
                                              file.rfind(std::string(home) + "/", 0) == 0 &&
                                              ::stat(home, &st) != 0)
    return std::string("the home folder ") + home + " does not exist";
  std::string folder = FolderOf(file);
  while (::stat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT) return std::strerror(errno);
    const std::string up = FolderOf(folder);
    if (up == folder) return std::strerror(ENOENT);
    folder = up;
  }
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  return WhyNoFileIn(folder);
}

}  // namespace

std::string OpenSettingsStore(TSessionOptions& options) {
  std::string file, why;
  try {
    file = options.Registry.empty() ? RegistryFile() : options.Registry;
    why = WhyNotWritable(file);
  } catch (const ERegistryException&) {
    file = "~/.config/wex/registry.ini";
    why = "no home folder";
  }
  if (why.empty()) return {};
  options.Registry = "/dev/null";
  return "settings are not kept: " + file + ": " + why;
}
