#include "wexhost/LspCommand.h"

#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <iostream>
#include <streambuf>

#include "ide/IdeHost.h"
#include "lsp/LanguageServer.h"
#include "wexhost/Errors.h"
#include "vcl/Registry.h"
#include "wexhost/PackagePaths.h"
#include "wexhost/SourcePathOptions.h"

namespace {

// An output buffer on a raw file descriptor, so that protocol messages go to
// the real standard output after descriptor 1 was pointed at standard error.
class TFdOutBuf : public std::streambuf {
 public:
  explicit TFdOutBuf(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~TFdOutBuf() override { Flush(); }

 protected:
  int_type overflow(int_type ch) override {
    if (!Flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }
  int sync() override { return Flush() ? 0 : -1; }

 private:
  bool Flush() {
    const char* p = pbase();
    while (p < pptr()) {
      const ssize_t n = ::write(fd_, p, static_cast<size_t>(pptr() - p));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return true;
  }
  int fd_;
  char buffer_[1 << 16];
};

// The command line's source paths and the stored ones. A store that cannot be
// read is the server's to report when its packages load: here the command
// line's alone are taken.
TSourcePaths LspSourcePaths(const TSessionOptions& options) {
  const std::string saved = options.Registry.empty() ? std::string() : RegistryFile();
  if (!options.Registry.empty()) SetRegistryFile(options.Registry);
  TSourcePaths paths;
  try {
    paths = ResolveSourcePaths(options.Sources);
  } catch (const ERegistryException&) {
    paths = ResolveSourcePaths(options.Sources, kFpcSourceRoot, false);
  } catch (...) {
    if (!options.Registry.empty()) SetRegistryFile(saved);
    throw;
  }
  if (!options.Registry.empty()) SetRegistryFile(saved);
  return paths;
}

}  // namespace

int RunLspCommand(const TSessionOptions& options) {
  LanguageServerOptions server;
  server.Packages = TIdeHost::FindDefaultPackages(FindDefaultPackageFolder());
  server.Packages.insert(server.Packages.end(), options.Packages.begin(), options.Packages.end());
  server.RegistryFile = options.Registry;
  server.Log = &std::cerr;
  server.Sources = LspSourcePaths(options);
  server.FpcSourceFixed = options.Sources.FpcSource.has_value();

  // Keep the protocol stream apart: the real standard output moves to a new
  // descriptor, and descriptor 1 becomes standard error for everything else.
  std::cout.flush();
  std::fflush(stdout);
  const int protocolFd = ::dup(STDOUT_FILENO);
  if (protocolFd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
    throw EUserError("lsp: cannot set up standard output");
  int status = 1;
  {
    TFdOutBuf buffer(protocolFd);
    std::ostream protocol(&buffer);
    std::ios::sync_with_stdio(false);
    status = RunLanguageServerOnDescriptor(STDIN_FILENO, protocol, server);  // SIGTERM, SIGINT: a clean stop
    protocol.flush();
  }
  ::close(protocolFd);
  return status;
}
