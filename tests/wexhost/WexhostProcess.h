#pragma once
// Runs the built wexhost as a process in a temporary folder of its own, with
// a temporary settings store, and gives back its status and output.

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct TProcessResult {
  int Status = -1;    // the exit status; 128 + signal when killed by one
  std::string Out;    // standard output
  std::string Err;    // standard error
};

struct TSpawnOptions {
  std::string Stdin;                                      // standard input's bytes
  std::map<std::string, std::optional<std::string>> Env;  // set (or with nullopt: remove) variables
  long FileSizeLimit = -1;                                // RLIMIT_FSIZE in bytes; -1: none
};

/// A wexhost that runs while the test goes on: the test feeds its standard
/// input and reads its output as they come, or kills it. Going away kills a
/// child that still runs.
class TRunningWexhost {
 public:
  TRunningWexhost() = default;
  TRunningWexhost(TRunningWexhost&& other) noexcept;
  TRunningWexhost& operator=(TRunningWexhost&&) = delete;
  ~TRunningWexhost();

  /// Writes `bytes` to its standard input.
  void Write(const std::string& bytes);
  /// Reads its output until `text` is in it; false when its output ended first.
  bool WaitForOutput(const std::string& text);
  void Kill(int signal);
  /// Closes its standard input (after what is still to be written), reads
  /// the rest of its output and waits for it to end.
  TProcessResult Finish();

  std::string out;   // its standard output so far

 private:
  friend class TWexhostTest;
  bool Pump(const std::function<bool()>& done, int deadlineSeconds);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  std::string pending_;   // for its standard input
  std::string errText_;
  bool closeInput_ = false;
};

/// "\r\n" line ends turned into `end` ("\n", "\r" or "\r\n").
std::string WithEnds(const std::string& crlfText, const std::string& end);

/// A test with a fresh temporary folder, removed afterwards. wexhost runs
/// there (relative names resolve in it) with WEX_REGISTRY set to the
/// folder's registry.ini.
class TWexhostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs `wexhost args...` in the folder.
  TProcessResult Wexhost(const std::vector<std::string>& args, const TSpawnOptions& options = {});
  /// Starts `wexhost args...` in the folder and lets it run.
  TRunningWexhost Start(const std::vector<std::string>& args, const TSpawnOptions& options = {});

  /// The path of `name` in the folder.
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  /// Copies examples/<example> into the folder as `name`, its line ends made `end`.
  void CopyExample(const std::string& example, const std::string& name, const std::string& end = "\r\n") const;
  /// The example's text with every line end made CR LF.
  static std::string Example(const std::string& example);
  /// Whether the file is still the very file it was (same inode, same
  /// modification time): nothing wrote it or replaced it.
  struct TFileIdentity {
    unsigned long long Inode = 0;
    long long ModifiedNs = 0;
    unsigned Mode = 0;
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
  };
  TFileIdentity Identity(const std::string& name) const;
  /// The names in the folder.
  std::vector<std::string> Listing() const;
  /// The path of a library in the build tree's lib/.
  static std::string BuildLibrary(const std::string& fileName);

 private:
  std::string dir_;
};
