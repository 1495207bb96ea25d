#pragma once
// The reference for saving a file in place: an atomic, durable copy of the
// same bytes. Read the source into storage sized once, write it to a
// temporary file in the target's folder, flush that file, rename it over the
// target and flush the folder, so that after a crash the target holds either
// the old bytes or all of the new ones.
//
//   if (!DurableCopy("/tmp/a/Unit1.pas", "/tmp/a/Copy.pas")) ...

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace durable_copy_detail {

inline bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

inline bool ReadAll(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) return false;
  bool ok = ::fstat(fd, &st) == 0;
  bytes.assign(ok ? static_cast<std::size_t>(st.st_size) : 0, '\0');
  for (std::size_t got = 0; ok && got < bytes.size();) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    ok = n > 0;
    got += ok ? static_cast<std::size_t>(n) : 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace durable_copy_detail

inline bool DurableCopy(const std::string& from, const std::string& to) {
  using namespace durable_copy_detail;
  std::string bytes;
  if (!ReadAll(from, bytes)) return false;
  const std::size_t slash = to.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : to.substr(0, slash);
  const std::string temporary = to + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), to.c_str()) == 0;
  const int dir = ok ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  ok = ok && dir >= 0 && ::fsync(dir) == 0;
  if (dir >= 0) ::close(dir);
  return ok;
}
