// wexhost's executable. It answers a bare --version itself, so that asking
// for the version costs what starting a C program costs (no C++ runtime, no
// host libraries), and hands every other request to the host program,
// libwexhost_main.so, found through this executable's run path (the build
// tree's lib/, or lib/wex beside an installed bin/).
//
// Only the C library is used here: linked with --as-needed, the executable
// then needs libc alone. The program is loaded into the global scope, as its
// libraries would be if the executable linked them, so that packages loaded
// later bind to the same component library and C++ runtime.

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#ifndef WEX_VERSION
#define WEX_VERSION "0"
#endif

namespace {

constexpr int kFailed = 2;  // the host program's status for a request it cannot carry out
constexpr const char* kProgramLibrary = "libwexhost_main.so";
constexpr const char* kProgramEntry = "WexHostMain";

int ShowVersion() {
  // The version is output too: one that cannot be written is a failure.
  if (std::fputs("wexhost " WEX_VERSION "\n", stdout) < 0 || std::fflush(stdout) != 0) {
    std::fputs("wexhost: cannot write to standard output\n", stderr);
    return kFailed;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return ShowVersion();

  void* program = dlopen(kProgramLibrary, RTLD_LAZY | RTLD_GLOBAL);
  if (program == nullptr) {
    std::fprintf(stderr, "wexhost: cannot load the host program: %s\n", dlerror());
    return kFailed;
  }
  using Entry = int (*)(int, char**);
  auto run = reinterpret_cast<Entry>(dlsym(program, kProgramEntry));
  if (run == nullptr) {
    std::fprintf(stderr, "wexhost: %s has no %s\n", kProgramLibrary, kProgramEntry);
    return kFailed;
  }
  // The program stays loaded until the process ends: its static objects and
  // the packages it loaded are torn down at exit, as before main returned.
  return run(argc, argv);
}
