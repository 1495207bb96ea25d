#include "lsp/LanguageServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "lsp/LspSession.h"
#include "lsp/Transport.h"
#include "vcl/Forms.h"
#include "vcl/Registry.h"

namespace {

/// For the session's length: std::cout writes to the log, the application's
/// exception reports go to the log, and the settings store is the one asked
/// for. Everything comes back as it was on the way out.
class TSessionScope {
 public:
  TSessionScope(std::ostream& log, const std::string& registryFile)
      : savedCout_(std::cout.rdbuf(log.rdbuf())),
        registrySet_(!registryFile.empty()),
        savedRegistry_(registrySet_ ? RegistryFile() : std::string()),
        savedHandler_(Application->OnException) {
    if (registrySet_) SetRegistryFile(registryFile);
    Application->OnException = [&log](TObject*, const std::string& message) { log << "wexlsp: " << message << '\n'; };
  }
  ~TSessionScope() {
    Application->OnException = savedHandler_;
    if (registrySet_) SetRegistryFile(savedRegistry_);
    std::cout.rdbuf(savedCout_);
  }
  TSessionScope(const TSessionScope&) = delete;
  TSessionScope& operator=(const TSessionScope&) = delete;

 private:
  std::streambuf* savedCout_;
  bool registrySet_;
  std::string savedRegistry_;
  std::function<void(TObject*, const std::string&)> savedHandler_;
};

// The stop signals' self-pipe: the handler only records the signal and writes
// a byte, which wakes the reader (TStoppableInput) in its poll.
volatile std::sig_atomic_t gStopSignal = 0;
int gStopWrite = -1;

extern "C" void OnStopSignal(int signal) {
  const int saved = errno;
  gStopSignal = signal;
  const char byte = 1;
  if (::write(gStopWrite, &byte, 1) < 0) {
    // The pipe is full: a byte is already waiting.
  }
  errno = saved;
}

/// While it lives, SIGTERM and SIGINT write to a pipe whose read end it
/// answers; the handlers before it come back on the way out.
class TStopSignals {
 public:
  TStopSignals() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    gStopSignal = 0;
    gStopWrite = pipe_[1];
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i) {
      ::sigaction(kSignals[i], nullptr, &saved_[i]);
      // A signal ignored by whoever started us (SIGINT for a background job) stays ignored.
      if (saved_[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
    }
  }
  ~TStopSignals() {
    for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
    gStopWrite = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;

  int ReadEnd() const { return pipe_[0]; }

 private:
  static constexpr int kSignals[2] = {SIGTERM, SIGINT};
  int pipe_[2] = {-1, -1};
  struct sigaction saved_[2] {};
};

}  // namespace

int RunLanguageServer(std::istream& in, std::ostream& out, const LanguageServerOptions& options) {
  std::ostream& log = options.Log ? *options.Log : std::cerr;
  // The protocol keeps its own stream on out's buffer, so that redirecting
  // std::cout (which may be `out`) leaves the protocol alone.
  std::ostream protocol(out.rdbuf());
  TSessionScope scope(log, options.RegistryFile);
  const std::vector<std::string> packages = options.Packages;
  TLspSession session(in, protocol, log, [packages] { return std::make_unique<TEditorCommandServer>(packages); });
  session.SetSourcePaths(options.Sources, options.FpcSourceFixed);
  return session.Serve();
}

int RunLanguageServerOnDescriptor(int inFd, std::ostream& out, const LanguageServerOptions& options) {
  TStopSignals signals;
  TStoppableInput input(inFd, signals.ReadEnd());
  std::istream in(&input);
  const int status = RunLanguageServer(in, out, options);
  if (input.Stopped()) {
    std::ostream& log = options.Log ? *options.Log : std::cerr;
    log << "wexlsp: stopped by " << (gStopSignal == SIGINT ? "SIGINT" : "SIGTERM") << '\n';
    return 1;
  }
  return status;
}
