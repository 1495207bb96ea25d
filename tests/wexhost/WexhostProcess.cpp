#include "WexhostProcess.h"
#include "build_paths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

TProcessResult TWexhostTest::Wexhost(const std::vector<std::string>& args, const TSpawnOptions& options) {
  const std::string in = Path(".stdin"), out = Path(".stdout"), err = Path(".stderr");
  Write(".stdin", options.Stdin);

  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  env["WEX_REGISTRY"] = Path("registry.ini");
  for (const auto& [name, value] : options.Env) {
    if (value)
      env[name] = *value;
    else
      env.erase(name);
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argText{TestWexhost()};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child: only async-signal-safe calls until exec.
    int fdIn = ::open(in.c_str(), O_RDONLY);
    int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::chdir(dir_.c_str()) != 0) ::_exit(127);
    ::dup2(fdIn, 0);
    ::dup2(fdOut, 1);
    ::dup2(fdErr, 2);
    if (options.FileSizeLimit >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails with EFBIG
      struct rlimit limit{static_cast<rlim_t>(options.FileSizeLimit), static_cast<rlim_t>(options.FileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  TProcessResult result;
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.Out = ReadFile(out);
  result.Err = ReadFile(err);
  for (const std::string& f : {in, out, err}) ::unlink(f.c_str());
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
  ASSERT_FALSE(text.empty()) << "examples/" << example;
  Write(name, WithEnds(text, end));
}

TWexhostTest::TFileIdentity TWexhostTest::Identity(const std::string& name) const {
  struct stat st{};
  if (::stat(Path(name).c_str(), &st) != 0) return {};
  return {static_cast<unsigned long long>(st.st_ino),
          static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
          static_cast<unsigned>(st.st_mode & 07777)};
}

std::vector<std::string> TWexhostTest::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string TWexhostTest::BuildLibrary(const std::string& fileName) { return TestBuildDir() + "/lib/" + fileName; }
