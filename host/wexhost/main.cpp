// wexhost's executable. It answers a bare --version itself, so that asking
// for the version costs what starting a C program costs (no C++ runtime, no
// host libraries), and hands every other request to the host program,
// libwexhost_main.so, which it looks for where the default packages are
// looked for: <folder of wexhost>/../lib (a build tree), then
// <folder of wexhost>/../<libdir>/wex (an install). The path is made here
// rather than left to the run path, which a dlopen made through an
// interposed dlopen (a sanitizer's) does not see.
//
// Only the C library is used here: linked with --as-needed, the executable
// then needs libc alone. The program is loaded into the global scope, as its
// libraries would be if the executable linked them, so that packages loaded
// later bind to the same component library and C++ runtime.

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#ifndef WEX_VERSION
#define WEX_VERSION "0"
#endif
#ifndef WEX_INSTALL_LIBDIR
#define WEX_INSTALL_LIBDIR "lib"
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

// Loads the program from the first folder beside this executable that holds
// it; with none (an executable moved away from its libraries), by name through
// the run path. Answers nullptr with the loader's message in `why`.
void* LoadProgram(const char*& why) {
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    if (char* slash = std::strrchr(exe, '/')) *slash = '\0';
    for (const char* folder : {"/../lib/", "/../" WEX_INSTALL_LIBDIR "/wex/"}) {
      char path[PATH_MAX];
      const int length = std::snprintf(path, sizeof path, "%s%s%s", exe, folder, kProgramLibrary);
      if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path || ::access(path, F_OK) != 0) continue;
      void* program = dlopen(path, RTLD_LAZY | RTLD_GLOBAL);
      if (program == nullptr) why = dlerror();
      return program;
    }
  }
  void* program = dlopen(kProgramLibrary, RTLD_LAZY | RTLD_GLOBAL);
  if (program == nullptr) why = dlerror();
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return ShowVersion();

  const char* why = "";
  void* program = LoadProgram(why);
  if (program == nullptr) {
    std::fprintf(stderr, "wexhost: cannot load the host program: %s\n", why);
    return kFailed;
  }
  using Entry = int (*)(int, char**);
  auto run = reinterpret_cast<Entry>(dlsym(program, kProgramEntry));
  if (run == nullptr) {
    std::fprintf(stderr, "wexhost: %s has no %s\n", kProgramLibrary, kProgramEntry);
    return kFailed;
  }
  // The program stays loaded until the process ends: its static objects and
  // the packages it loaded are torn down at exit.
  return run(argc, argv);
}
