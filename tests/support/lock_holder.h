#pragma once
// A process that holds a file's (or a folder's) flock, for the tests of lock
// waits: forked, it takes the lock and signals that it holds it.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// A child that holds the flock of `path` (opened for reading, as anyone who
// may list a folder can) until it is killed; `stopped`: it stops itself
// with SIGSTOP, as Ctrl-Z would, while holding it.
class TLockHolder {
 public:
  TLockHolder(const std::string& path, bool stopped) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      const char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
      if (stopped) ::raise(SIGSTOP);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    held_ = ::read(ready[0], &byte, 1) == 1 && byte == 1;
    ::close(ready[0]);
  }
  ~TLockHolder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  TLockHolder(const TLockHolder&) = delete;
  TLockHolder& operator=(const TLockHolder&) = delete;
  bool Held() const { return held_; }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};
