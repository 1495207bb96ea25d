#pragma once
// Shared pieces of the fault-injection tests: the host fixture with the real
// packages loaded, the example units, and the cases where a Stavik command
// acts (so that a fault has something to break).

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "host_fixture.h"
#include "build_paths.h"

/// A file of the source tree, e.g. "examples/Counters.pas".
inline std::string SourceFile(const std::string& relative) {
  return ReadBytes(TestSourceDir() + "/" + relative);
}

/// The folder of the built packages.
inline std::string BuiltPackageDir() {
  return TestBuildDir() + "/lib";
}

/// While it lives, files cannot grow beyond `bytes` (writes past it fail with
/// EFBIG, as on a full disk; root is held to it too). Files already bigger
/// stay readable.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

/// A Stavik command and a unit line where it changes the buffer.
struct TActingCommand {
  const char* Item;
  const char* Unit;   // under examples/
  int Line;
};

inline const TActingCommand kActingCommands[] = {
    {"CopyMethod", "Stacks.pas", 12},         {"PropertyReadWrite", "Counters.pas", 8},
    {"Property_readWrite", "Counters.pas", 8}, {"PropertyRead", "Counters.pas", 8},
    {"Property_read_write", "Counters.pas", 8}, {"Property_read", "Counters.pas", 8},
};

/// The host with WexRun10 and Stavik loaded from the build tree.
class TPackagesFixture : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    if (HasFatalFailure()) return;
    host.LoadDefaultPackages(BuiltPackageDir());
  }
};
