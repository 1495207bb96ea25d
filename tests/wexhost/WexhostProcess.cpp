/*
 * Runs wexhost as a child process and carries its three standard streams through pipes. Start
 * prepares the environment and arguments, forks, and hands the parent's pipe ends to a
 * TRunningWexhost; Wexhost is Start followed at once by Finish. Input and output both move inside
 * Pump, a poll loop that Write, WaitForOutput and Finish drive with different end conditions. A
 * positive pid_ means the child has not been reaped yet; Finish reaps it and resets the field, so
 * later calls do nothing.
 */
#include "WexhostProcess.h"
#include "build_paths.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

extern char** environ;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Replaces only complete CR LF pairs; a lone CR or LF is copied as it is. With "\n" as the end,
// "a\r\nb" becomes "a\nb": the pair matches at index 1 and the extra increment skips its LF.
std::string WithEnds(const std::string& crlfText, const std::string& end) {
  std::string out;
  for (std::size_t i = 0; i < crlfText.size(); ++i) {
    if (crlfText.compare(i, 2, "\r\n") == 0) {
      out += end;
      ++i;
    } else {
      out += crlfText[i];
    }
  }
  return out;
}

void TWexhostTest::SetUp() {
  std::string temp = (Env("TMPDIR").empty() ? std::string("/tmp") : Env("TMPDIR")) + "/wexhost-test-XXXXXX";
  ASSERT_NE(::mkdtemp(temp.data()), nullptr) << std::strerror(errno);
  dir_ = temp;
}

void TWexhostTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

TRunningWexhost TWexhostTest::Start(const std::vector<std::string>& args, const TSpawnOptions& options) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Set before the caller's variables are applied, so a test can still override or remove it.
  env["WEX_REGISTRY"] = Path("registry.ini");
  for (const auto& [name, value] : options.Env) {
    if (value)
      env[name] = *value;
    else
      env.erase(name);
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  // Pointers are taken only once envText is complete, since growing the vector could move the
  // strings. All of this happens before fork because the child must not allocate memory.
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argText{TestWexhost()};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  // A child that ends before it read all its input must not end the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  TRunningWexhost running;
  // With O_CLOEXEC the child's spare copies vanish at exec, while the dup2 copies on 0, 1 and 2
  // stay open. Otherwise the child would hold the write end of its own input and never see it end.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return running;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child: only async-signal-safe calls until exec.
    if (::chdir(dir_.c_str()) != 0) ::_exit(127);
    ::signal(SIGPIPE, SIG_DFL);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (options.FileSizeLimit >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails with EFBIG
      // Applied in the child alone, so the test process keeps its own limit; both the limit and
      // the ignored signal survive execve.
      struct rlimit limit{static_cast<rlim_t>(options.FileSizeLimit), static_cast<rlim_t>(options.FileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // The parent must drop the child's ends: while it held a write end itself, reading the output
  // would never reach end of file.
  for (int fd : {in[0], out[1], err[1]}) ::close(fd);
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    for (int fd : {in[1], out[0], err[0]}) ::close(fd);
    return running;
  }
  running.pid_ = pid;
  running.in_ = in[1];
  running.out_ = out[0];
  running.err_ = err[0];
  // Nothing is sent yet; the first Pump starts writing this.
  running.pending_ = options.Stdin;
  return running;
}

TProcessResult TWexhostTest::Wexhost(const std::vector<std::string>& args, const TSpawnOptions& options) {
  TRunningWexhost running = Start(args, options);
  return running.Finish();
}

// The source is left with -1 in its pid and descriptors, so its destructor neither kills the child
// nor closes the pipes that now belong here.
TRunningWexhost::TRunningWexhost(TRunningWexhost&& other) noexcept
    : out(std::move(other.out)),
      pid_(std::exchange(other.pid_, -1)),
      in_(std::exchange(other.in_, -1)),
      out_(std::exchange(other.out_, -1)),
      err_(std::exchange(other.err_, -1)),
      pending_(std::move(other.pending_)),
      errText_(std::move(other.errText_)),
      closeInput_(other.closeInput_) {}

TRunningWexhost::~TRunningWexhost() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    // Reaps the killed child so that no zombie remains.
    Finish();
  }
  for (int fd : {in_, out_, err_})
    if (fd >= 0) ::close(fd);
}

// Moves bytes between the test and the child until `done` says so, the
// child's output ends, or the deadline (a guard against hangs) passes.
bool TRunningWexhost::Pump(const std::function<bool()>& done, int deadlineSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
  while (!done()) {
    // Input is closed only after the last pending byte has gone out, so the child sees everything
    // before end of file.
    if (in_ >= 0 && pending_.empty() && closeInput_) {
      ::close(in_);
      in_ = -1;
    }
    pollfd fds[3];
    int n = 0;
    // Polled only while there is something to send; an idle writable pipe would make poll return
    // at once and the loop spin.
    if (in_ >= 0 && !pending_.empty()) fds[n++] = {in_, POLLOUT, 0};
    if (out_ >= 0) fds[n++] = {out_, POLLIN, 0};
    if (err_ >= 0) fds[n++] = {err_, POLLIN, 0};
    // Also true when the streams have ended without done being met, so callers that care must
    // check their condition again.
    if (n == 0) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // After an interrupted poll the revents are still 0, so the loop below skips them and the next
    // round works out the remaining time afresh.
    if (::poll(fds, static_cast<nfds_t>(n), static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_) {
        const ssize_t w = ::write(in_, pending_.data(), pending_.size());
        if (w > 0) pending_.erase(0, static_cast<std::size_t>(w));
        if (w < 0 && errno != EINTR && errno != EAGAIN) pending_.clear();   // the child stopped reading
        continue;
      }
      char chunk[65536];
      const ssize_t r = ::read(fds[i].fd, chunk, sizeof chunk);
      if (r > 0) {
        (fds[i].fd == out_ ? out : errText_).append(chunk, static_cast<std::size_t>(r));
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        ::close(fds[i].fd);
        (fds[i].fd == out_ ? out_ : err_) = -1;
      }
    }
  }
  return true;
}

void TRunningWexhost::Write(const std::string& bytes) {
  pending_ += bytes;
  Pump([this] { return pending_.empty(); }, 60);
}

bool TRunningWexhost::WaitForOutput(const std::string& text) {
  // The second search tells a match from output that simply ended. Output accumulates in out, so
  // text that arrived earlier matches immediately.
  return Pump([&] { return out.find(text) != std::string::npos; }, 60) && out.find(text) != std::string::npos;
}

// Sends the signal without reaping, so Finish can still collect the status.
void TRunningWexhost::Kill(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

TProcessResult TRunningWexhost::Finish() {
  TProcessResult result;
  if (pid_ <= 0) return result;
  closeInput_ = true;
  // The condition is never met, so success means that both outputs reached their end.
  if (!Pump([] { return false; }, 300)) {
    ADD_FAILURE() << "wexhost did not end";
    ::kill(pid_, SIGKILL);
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // An exit code of 3 stays 3, while death by SIGKILL, signal 9, gives 137. A failed chdir or
  // execve in the child shows up as 127.
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.Out = std::move(out);
  result.Err = std::move(errText_);
  // wexhost reports references that were not given back; none may be.
  EXPECT_EQ(result.Err.find("internal error"), std::string::npos) << result.Err;
  return result;
}

std::string TWexhostTest::Read(const std::string& name) const { return ReadFile(Path(name)); }

void TWexhostTest::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string TWexhostTest::Example(const std::string& example) {
  const std::string bytes = ReadFile(TestSourceDir() + "/examples/" + example);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      // A CR LF pair counts as one line end, so its LF is skipped; a lone CR or LF also becomes CR
      // LF.
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      text += "\r\n";
    } else {
      text += bytes[i];
    }
  }
  return text;
}

void TWexhostTest::CopyExample(const std::string& example, const std::string& name, const std::string& end) const {
  const std::string text = Example(example);
  // ReadFile gives an empty string for a file it cannot open, so this catches a misspelt example
  // name.
  ASSERT_FALSE(text.empty()) << "examples/" << example;
  Write(name, WithEnds(text, end));
}

TWexhostTest::TFileIdentity TWexhostTest::Identity(const std::string& name) const {
  struct stat st{};
  // A file that cannot be examined yields the all-zero identity.
  if (::stat(Path(name).c_str(), &st) != 0) return {};
  return {static_cast<unsigned long long>(st.st_ino),
          static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
          static_cast<unsigned>(st.st_mode & 07777)};
}

std::vector<std::string> TWexhostTest::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  // The directory iterator promises no order, so sorting makes the result comparable with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TWexhostTest::BuildLibrary(const std::string& fileName) { return TestBuildDir() + "/lib/" + fileName; }
