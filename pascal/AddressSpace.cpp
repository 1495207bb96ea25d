#include "pascal/AddressSpace.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace pascal {

std::optional<std::size_t> AddressSpaceLeft() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  // The first field of statm: every page the process maps (read into a
  // buffer of its own: memory may be what is short).
  char text[128] = {};
  const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  const ssize_t got = ::read(file, text, sizeof text - 1);
  ::close(file);
  if (got <= 0) return 0;
  char* end = nullptr;
  const std::size_t pages = std::strtoull(text, &end, 10);
  if (end == text) return 0;
  const std::size_t mapped = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return mapped < limit.rlim_cur ? static_cast<std::size_t>(limit.rlim_cur) - mapped : 0;
}

std::size_t ThreadAddressSpace() {
  // The stack of a thread started with default attributes (as std::thread
  // starts them): the size glibc takes from RLIMIT_STACK, and its guard.
  std::size_t stack = std::size_t{8} << 20, guard = 0;
  pthread_attr_t attributes;
  if (::pthread_getattr_default_np(&attributes) == 0) {
    ::pthread_attr_getstacksize(&attributes, &stack);
    ::pthread_attr_getguardsize(&attributes, &guard);
    ::pthread_attr_destroy(&attributes);
  }
  constexpr std::size_t kArena = std::size_t{64} << 20;
  return stack + guard + 2 * kArena;
}

void TakeExceptionState() {
  // The runtime declares the call pure: an answer nobody reads would let the
  // compiler drop it.
  volatile int uncaught = std::uncaught_exceptions();
  static_cast<void>(uncaught);
}

}  // namespace pascal
