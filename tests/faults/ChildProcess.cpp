/*
 * Forks a child whose output and error streams go into two pipes, gathers both in one poll loop
 * until they close or time runs out, then reaps the child for its status, signal and peak memory.
 * A failure to set up the child before the program starts shows up as exit status 126, a failed
 * exec as 127.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

long NowMs() {
  // The monotonic clock keeps the deadline unaffected by changes to the system time.
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

}  // namespace

TChildResult RunChild(const std::vector<std::string>& argv, const std::string& folder,
                      const std::vector<std::string>& env, int deadlineSeconds, long addressSpaceBytes) {
  TChildResult result;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::close(out[0]);
    ::close(err[0]);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (addressSpaceBytes > 0) {
      const rlimit limit{static_cast<rlim_t>(addressSpaceBytes), static_cast<rlim_t>(addressSpaceBytes)};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    // putenv keeps the pointer instead of copying; the strings in env outlive the exec, which
    // needs them.
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);

  const long deadline = NowMs() + deadlineSeconds * 1000L;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.Out, &result.Err};
  int open = 2;
  while (open > 0) {
    const long left = deadline - NowMs();
    if (left <= 0) {
      result.Killed = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(fds, 2, static_cast<int>(left)) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      // Output beyond the cap is still read and dropped, so a full pipe does not block the child.
      char chunk[65536];
      const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        // Keep the head of a flood of output: enough to see what it was.
        if (sinks[i]->size() < (1u << 20)) sinks[i]->append(chunk, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll skips negative descriptors, and so does the closing loop below.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& f : fds)
    if (f.fd >= 0) ::close(f.fd);

  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  // Linux gives ru_maxrss in kilobytes.
  result.PeakRssKb = usage.ru_maxrss;
  if (WIFEXITED(status)) result.Status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
  return result;
}
