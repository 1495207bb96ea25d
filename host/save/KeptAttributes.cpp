/*
 * Copies the extended attributes of a file given by path onto a new file given by descriptor. The
 * names are listed first; each value is then read, compared with what the new file holds and set
 * only when it differs. With evenLosing, an attribute that cannot be read or set is passed over,
 * but a failure to list the names still raises, ENOTSUP aside.
 */
#include "save/KeptAttributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "save/SaveError.h"
#include "save/SaveSeams.h"

namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

// Reads a list or a value whose size may change between the query and the
// read (ERANGE: asked again). Answers false with errno set.
template <class Call>
bool ReadSized(std::string& into, Call call) {
  for (;;) {
    const ssize_t size = call(nullptr, 0);
    if (size < 0) return false;
    into.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = call(into.data(), into.size());
    if (got >= 0) {
      // The value may have shrunk since the size query, so the spare zero bytes are cut off.
      into.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

std::vector<std::string> NamesOf(const std::string& path) {
  std::string list;
  if (!ReadSized(list, [&](char* p, std::size_t n) { return ::listxattr(path.c_str(), p, n); })) {
    if (errno == ENOTSUP) return {};   // a file system without extended attributes: none to keep
    throw ESaveError("its extended attributes cannot be read: " + std::string(std::strerror(errno)), errno);
  }
  std::vector<std::string> names;
  // Each name ends with a zero byte: "user.a", 0, "user.b", 0 is 14 bytes long, and at goes 0, 7,
  // 14, which ends the loop.
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find('\0', at);
    names.emplace_back(list, at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? list.size() : end + 1;
  }
  return names;
}

std::string Described(const std::string& name) {
  return name == kAccessList ? "its access control list (" + name + ")" : "its extended attribute " + name;
}

[[noreturn]] void CannotKeep(const std::string& name, int error) {
  throw ESaveError(Described(name) + " cannot be kept: " + std::strerror(error), error);
}

}  // namespace

void KeepAttributes(const std::string& old, int fd, bool evenLosing) {
  const std::vector<std::string> names = NamesOf(old);
  for (const std::string& name : names) {
    std::string value;
    if (!ReadSized(value, [&](char* p, std::size_t n) { return ::getxattr(old.c_str(), name.c_str(), p, n); })) {
      if (errno == ENODATA) continue;   // gone since the list was read
      if (evenLosing) continue;
      CannotKeep(name, errno);
    }
    // Setting an equal value could be refused although nothing would change, so it is compared
    // first.
    std::string present;
    if (ReadSized(present, [&](char* p, std::size_t n) { return ::fgetxattr(fd, name.c_str(), p, n); }) &&
        present == value)
      continue;   // given by the file system already (a security label)
    // A weak function that no one defines has a null address, so it is tested before the call.
    const int refused = save_seams::RefuseAttribute ? save_seams::RefuseAttribute(name) : 0;
    if (refused == 0 && ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0) continue;
    const int error = refused != 0 ? refused : errno;
    if (!evenLosing) CannotKeep(name, error);
  }
  // ENODATA (no list there) and ENOTSUP (no such attributes here) both mean that there is nothing
  // to take off.
  if (std::find(names.begin(), names.end(), kAccessList) == names.end() && ::fremovexattr(fd, kAccessList) != 0 &&
      errno != ENODATA && errno != ENOTSUP && !evenLosing)
    throw ESaveError("an access control list from its folder cannot be taken off: " + std::string(std::strerror(errno)),
                     errno);
}
