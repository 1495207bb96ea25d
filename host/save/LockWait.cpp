/*
 * Tries a non-blocking flock about every 10 milliseconds until it succeeds or the deadline passes.
 * The steady clock keeps a change of the system time from stretching or cutting the wait.
 */
#include "save/LockWait.h"

#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "save/SaveError.h"
#include "save/SaveSeams.h"

int LockWaitMilliseconds() {
  if (save_seams::LockWaitMilliseconds)
    if (const int limit = save_seams::LockWaitMilliseconds(); limit > 0) return limit;
  return 5000;
}

bool LockWithin(int fd) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(LockWaitMilliseconds());
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw ESaveError(errno);
    // Checked after a try, so at least one is made.
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
