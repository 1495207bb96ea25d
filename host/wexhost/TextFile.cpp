#include "wexhost/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "wexhost/Errors.h"

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

[[noreturn]] void FailOpen(const std::string& path, const std::string& why) {
  throw EUserError("cannot open " + Quoted(path) + ": " + why);
}

[[noreturn]] void FailSave(const std::string& path, const std::string& why) {
  throw EUserError("cannot save " + Quoted(path) + ": " + why);
}

// Closes a descriptor once, on every way out.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  /// Closes now and answers errno of the close, or 0.
  int Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The file that a save replaces: symbolic links are followed so that the
// link stays and its target gets the new text. A path that does not exist
// yet is saved as given.
std::string SaveTarget(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  struct stat st;
  if (errno == ENOENT && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return path;
  FailSave(path, std::strerror(errno));
}

mode_t DefaultFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string ReadTextFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) FailOpen(path, std::strerror(errno));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) FailOpen(path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) FailOpen(path, "is a directory");
  if (!S_ISREG(st.st_mode)) FailOpen(path, "not a regular file");
  if (static_cast<std::size_t>(st.st_size) > kMaxTextFileSize)
    FailOpen(path, "larger than " + std::to_string(kMaxTextFileSize >> 20) + " MiB");

  std::string bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (true) {
    if (got == bytes.size()) {
      if (bytes.size() >= kMaxTextFileSize)  // the file grew while being read
        FailOpen(path, "larger than " + std::to_string(kMaxTextFileSize >> 20) + " MiB");
      bytes.resize(bytes.size() + 4096);
    }
    ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailOpen(path, std::strerror(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  if (std::size_t nul = bytes.find('\0'); nul != std::string::npos)
    FailOpen(path, "not a text file (a NUL byte at offset " + std::to_string(nul) + ")");
  return bytes;
}

void SaveFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string target = SaveTarget(path);
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) FailSave(path, std::strerror(errno));
  if (exists && S_ISDIR(old.st_mode)) FailSave(path, "is a directory");
  if (exists && !S_ISREG(old.st_mode)) FailSave(path, "not a regular file");

  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "/." + name + ".wexhost-XXXXXX";
  TFileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) FailSave(path, std::strerror(errno));

  // From here on every failure removes the temporary file.
  auto fail = [&](int error) {
    ::unlink(temp.c_str());
    FailSave(path, std::strerror(error));
  };
  if (exists) {
    if (::fchmod(fd.get(), old.st_mode & 07777) != 0) fail(errno);
    if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
      // Only a privileged user may give a file away; the mode is kept anyway.
    }
  } else if (::fchmod(fd.get(), DefaultFileMode()) != 0) {
    fail(errno);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) fail(errno);
  if (int error = fd.Close()) fail(error);
  if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);

  // Make the rename itself durable; a folder that cannot be synced is no error.
  TFileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}
