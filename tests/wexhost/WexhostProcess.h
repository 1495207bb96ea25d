#pragma once
// Runs the built wexhost as a process in a temporary folder of its own, with
// a temporary settings store, and gives back its status and output.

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
