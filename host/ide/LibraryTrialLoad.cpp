#include "ide/LibraryTrialLoad.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A sound library loads in milliseconds (tens of them under a sanitizer);
// the deadline only keeps a library whose initialiser never returns from
// holding the host forever.
constexpr int kDeadlineMs = 20'000;

struct TRange {
  std::uintptr_t From, To;
};

// The writable memory of the loaded object at `base`: where its handle for
// the exit routines it registers lies.
std::vector<TRange> WritableRanges(std::uintptr_t base) {
  struct TFind {
    std::uintptr_t Base;
    std::vector<TRange> Ranges;
  } find{base, {}};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& f = *static_cast<TFind*>(data);
        if (info->dlpi_addr != f.Base) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (const ElfW(Phdr)& p = info->dlpi_phdr[i]; p.p_type == PT_LOAD && (p.p_flags & PF_W) != 0)
            f.Ranges.push_back({info->dlpi_addr + p.p_vaddr, info->dlpi_addr + p.p_vaddr + p.p_memsz});
        return 1;
      },
      &find);
  return find.Ranges;
}

// The child: its output goes nowhere (the host's standard output may be a
// command's result) and it holds none of the host's other descriptors; the
// signals a crash raises end it whatever the host installed, and it leaves
// without running the host's exit handlers. It loads the library and
// unloads it as the host does; once the library is gone, exit routines it
// registered and its finalisers did not take back would run at the host's
// exit, in memory that is no longer the library's: the child runs those of
// every handle the library's writable memory could hold.
[[noreturn]] void LoadInChild(const char* path) {
  const int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
  ::close_range(3, ~0u, 0);  // the host's files and pipes are not the library's to write
  for (const int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS}) ::signal(sig, SIG_DFL);
  sigset_t all;
  ::sigfillset(&all);
  ::sigprocmask(SIG_UNBLOCK, &all, nullptr);
  void* handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) ::_exit(0);
  link_map* map = nullptr;
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) ::_exit(0);
  const std::vector<TRange> writable = WritableRanges(map->l_addr);
  ::dlclose(handle);
  if (void* kept = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD)) {
    ::dlclose(kept);  // it stays loaded (as the host keeps it): its exit routines stay valid
    ::_exit(0);
  }
  for (const TRange& r : writable)
    for (std::uintptr_t at = (r.From + 7) & ~std::uintptr_t{7}; at + sizeof(void*) <= r.To; at += sizeof(void*))
      __cxxabiv1::__cxa_finalize(reinterpret_cast<void*>(at));
  ::_exit(0);
}

enum class TEnd { Ended, Late, Unknown };

// Waits for `pid` up to the deadline (without one where the kernel cannot
// give a descriptor for it); a child past the deadline is killed. Unknown
// when its status is lost (children reaped by the system when the process
// ignores SIGCHLD).
TEnd WaitWithDeadline(pid_t pid, int& status) {
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  bool late = false;
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&p, 1, kDeadlineMs)) < 0 && errno == EINTR) {
    }
    late = ready == 0;
    ::close(pidfd);
  }
  if (late) ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return late ? TEnd::Late : TEnd::Unknown;
  return late ? TEnd::Late : TEnd::Ended;
}

}  // namespace

std::string TrialLoadFault(const std::string& path) {
  // Mapped already (kept after an unload): dlopen answers it without
  // reading the file again, so there is nothing to try.
  if (void* loaded = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    ::dlclose(loaded);
    return {};
  }
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) LoadInChild(path.c_str());
  int status = 0;
  const TEnd end = WaitWithDeadline(pid, status);
  if (end == TEnd::Unknown) return {};
  if (end == TEnd::Late)
    return "loading it in a trial process did not finish in " + std::to_string(kDeadlineMs / 1000) + " seconds";
  if (WIFSIGNALED(status))
    return "loading it in a trial process ended that process with signal " + std::to_string(WTERMSIG(status)) + " (" +
           ::strsignal(WTERMSIG(status)) + ")";
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "loading it in a trial process ended that process with status " + std::to_string(WEXITSTATUS(status)) +
           " (the dynamic loader stops so on an inconsistency)";
  return {};
}
