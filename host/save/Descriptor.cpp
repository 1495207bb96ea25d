/*
 * Closing goes through Release, so fd_ is already -1 when close runs.
 */
#include "save/Descriptor.h"

#include <unistd.h>

#include <cerrno>

void TDescriptor::Reset(int fd) {
  Close();
  fd_ = fd;
}

int TDescriptor::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int TDescriptor::Close() {
  const int fd = Release();
  return fd < 0 || ::close(fd) == 0 ? 0 : errno;
}
