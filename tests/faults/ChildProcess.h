#pragma once
// Runs a program as a child process with a deadline, and reports how it
// ended and the most memory it held. A child past its deadline is killed
// (the test then fails on Killed): a guard against hangs, not a timing.

#include <string>
#include <vector>

struct TChildResult {
  int Status = -1;          // the exit status; -1 when killed by a signal
  int Signal = 0;           // the signal that ended it, else 0
  bool Killed = false;      // it ran past its deadline
  long PeakRssKb = 0;       // the most resident memory it held
  std::string Out, Err;
};

/// Runs `argv` (argv[0] a path) in `folder` with `env` added to the
/// environment; standard input is empty. `addressSpaceBytes`, when not 0,
/// limits the child's address space (RLIMIT_AS, as `ulimit -v` does).
TChildResult RunChild(const std::vector<std::string>& argv, const std::string& folder,
                      const std::vector<std::string>& env, int deadlineSeconds, long addressSpaceBytes = 0);
