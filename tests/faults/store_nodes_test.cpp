// Settings stores that are not regular files, made by the test in its own
// folder (never a path under /dev), used in process and by wexhost: a node
// with the null device's numbers keeps nothing and the command runs; a node
// with the zero device's or other numbers, a FIFO, a folder, a socket and an
// oversized store are refused (wexhost: status 2) with a message naming them.
// Every node is still the very node afterwards, nothing is left beside it,
// and no run hangs (the child's deadline is a guard, not a timing). Where
// the store cannot be written at all (a home that is missing, read-only or
// a path through a file), wexhost runs with the defaults and says once that
// settings are not kept.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"
#include "build_paths.h"

namespace {

struct TNodeIdentity {
  mode_t Type = 0;
  dev_t Rdev = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  friend bool operator==(const TNodeIdentity&, const TNodeIdentity&) = default;
};

TNodeIdentity NodeOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {static_cast<mode_t>(st.st_mode & S_IFMT), st.st_rdev, st.st_ino, S_ISREG(st.st_mode) ? st.st_size : 0};
}

int MakeSocket(const std::string& path) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  const int r = ::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::close(s);
  return r;
}

struct TNode {
  const char* Name;
  std::function<int(const std::string&)> Make;  // 0 when made
  const char* Why;                              // the refusal's reason; nullptr: keeps nothing
};

// Device nodes; making them needs root.
const std::vector<TNode> kDevices = {
    {"the null device's numbers",
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)); }, nullptr},
    {"the zero device's numbers",
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 5)); },
     "not a regular file (a character device)"},
    {"the random device's numbers",
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 8)); },
     "not a regular file (a character device)"},
};

const std::vector<TNode> kOtherNodes = {
    {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666); }, "not a regular file (a FIFO)"},
    {"a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700); }, "not a regular file (a folder)"},
    {"a socket", MakeSocket, "not a regular file (a socket)"},
    {"a store over 4 MiB",
     [](const std::string& p) {
       std::ofstream(p) << "[\\Software\\Vantrel Software\\Plovik]\nAuthor='a'\n" << std::string(4 << 20, ';');
       return 0;
     },
     "larger than 4 MiB, not a settings store"},
};

class StoreNodes : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wex-store-nodes-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    SetRegistryFile("");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Makes each node and calls `check(node, row)`; answers how many it made.
  int ForEachNode(const std::vector<TNode>& rows, const std::function<void(const std::string&, const TNode&)>& check) {
    int n = 0;
    for (const TNode& row : rows) {
      SCOPED_TRACE(row.Name);
      const std::string node = folder_ + "/node" + std::to_string(n++);
      EXPECT_EQ(row.Make(node), 0) << std::strerror(errno);
      const TNodeIdentity before = NodeOf(node);
      check(node, row);
      EXPECT_EQ(NodeOf(node), before) << "the store is no longer the same node";
    }
    return n;
  }

  // Each store used in process: read, written, read again.
  void InProcess(const std::vector<TNode>& rows) {
    const int made = ForEachNode(rows, [](const std::string& node, const TNode& row) {
      SetRegistryFile(node);
      TRegIniFile reg("\\Software\\Vantrel Software");
      auto message = [](const std::function<void()>& f) {
        try {
          f();
        } catch (const ERegistryException& e) {
          return e.Message();
        }
        return std::string();
      };
      if (row.Why == nullptr) {
        EXPECT_EQ(reg.ReadString("Plovik", "Author", "none"), "none");
        EXPECT_EQ(message([&] { reg.WriteString("Plovik", "Author", "x@y.z"); }), "");
        EXPECT_EQ(reg.ReadString("Plovik", "Author", "none"), "none");  // nothing kept
        return;
      }
      const std::string expected = "Cannot read settings store " + node + ": " + row.Why;
      EXPECT_EQ(message([&] { reg.ReadString("Plovik", "Author", ""); }), expected);
      EXPECT_EQ(message([&] { reg.WriteString("Plovik", "Author", "x"); }), expected);
    });
    EXPECT_EQ(Entries(), made) << "a file was left beside the nodes";
  }

  // Each store given to wexhost, by --registry and by WEX_REGISTRY.
  void ThroughWexhost(const std::vector<TNode>& rows) {
    std::ofstream(folder_ + "/U.pas")
        << "unit U;\ninterface\ntype\n  T = class\n    procedure P;\n  end;\nimplementation\nprocedure T.P;\nbegin\nend;\nend.\n";
    const int made = ForEachNode(rows, [&](const std::string& node, const TNode& row) {
      for (const bool byOption : {true, false}) {
        SCOPED_TRACE(byOption ? "--registry" : "WEX_REGISTRY");
        TChildResult menu = Run(node, byOption, {"menu"});
        EXPECT_FALSE(menu.Killed) << "wexhost hung on the store";
        if (row.Why == nullptr) {
          EXPECT_EQ(menu.Status, 0) << menu.Err;
          EXPECT_NE(menu.Out.find("Stavik"), std::string::npos) << menu.Out;
          TChildResult run = Run(node, byOption, {"run", "U.pas", "--line", "5", "--click", "CopyMethod", "--stdout"});
          EXPECT_EQ(run.Status, 0) << run.Err;
          EXPECT_EQ(run.Err, "");
        } else {
          EXPECT_EQ(menu.Status, 2) << menu.Err;
          EXPECT_NE(menu.Err.find("settings store " + node + ": " + row.Why), std::string::npos) << menu.Err;
          EXPECT_EQ(menu.Out, "");
        }
        EXPECT_FALSE(std::filesystem::exists(folder_ + "/unused.ini"));
      }
    });
    EXPECT_EQ(Entries(), made + 1) << "a file was left beside the nodes";  // and U.pas
  }

  int Entries() const { return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder_), {})); }

  // Runs wexhost with the store given by --registry (WEX_REGISTRY then names
  // a file that must stay absent) or by WEX_REGISTRY alone.
  TChildResult Run(const std::string& store, bool byOption, const std::vector<std::string>& args) {
    std::vector<std::string> argv{TestWexhost()};
    if (byOption) argv.insert(argv.end(), {"--registry", store});
    argv.insert(argv.end(), args.begin(), args.end());
    return RunChild(argv, folder_, {"WEX_REGISTRY=" + (byOption ? folder_ + "/unused.ini" : store)}, 30);
  }

  std::string folder_;
};

constexpr const char* kNeedsRoot = "making a device node (mknod) needs root";

TEST_F(StoreNodes, DevicesInProcessKeepNothingOrAreRefusedUntouched) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  InProcess(kDevices);
}

TEST_F(StoreNodes, FifosFoldersSocketsAndBigFilesInProcessAreRefusedUntouched) { InProcess(kOtherNodes); }

TEST_F(StoreNodes, WexhostKeepsNothingInTheNullDeviceAndRefusesOtherDevicesWithStatusTwo) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  ThroughWexhost(kDevices);
}

TEST_F(StoreNodes, WexhostRefusesFifosFoldersSocketsAndBigFilesWithStatusTwo) { ThroughWexhost(kOtherNodes); }

TEST_F(StoreNodes, WithoutAWritableStoreCommandsRunWithTheDefaultsAndSaySoOnce) {
  std::ofstream(folder_ + "/U.pas")
      << "unit U;\ninterface\ntype\n  T = class\n    procedure P;\n  end;\nimplementation\nend.\n";
  std::ofstream(folder_ + "/a-file") << "x";
  ASSERT_EQ(::mkdir((folder_ + "/read-only").c_str(), 0500), 0);
  struct TRow {
    const char* Name;
    std::string Home;
    std::string Why;
    bool EvenRoot;   // permission bits do not stop root
  };
  const TRow rows[] = {
      {"a home under a file", folder_ + "/a-file/home", std::strerror(ENOTDIR), true},
      {"a home that is missing", folder_ + "/missing", "the home folder " + folder_ + "/missing does not exist", true},
      {"a read-only home", folder_ + "/read-only", std::strerror(EACCES), false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    if (!row.EvenRoot && ::geteuid() == 0) continue;
    const std::vector<std::string> env{"HOME=" + row.Home, "WEX_REGISTRY=", "XDG_CONFIG_HOME="};
    const std::string warning =
        "wexhost: settings are not kept: " + row.Home + "/.config/wex/registry.ini: " + row.Why + "\n";
    const TChildResult menu = RunChild({TestWexhost(), "menu"}, folder_, env, 30);
    EXPECT_EQ(menu.Status, 0) << menu.Err;
    EXPECT_EQ(menu.Err, warning);
    EXPECT_NE(menu.Out.find("StavikMenu"), std::string::npos) << menu.Out;
    const TChildResult diff =
        RunChild({TestWexhost(), "run", "U.pas", "--line", "5", "--click", "CopyMethod", "--diff"}, folder_, env, 30);
    EXPECT_EQ(diff.Status, 0) << diff.Err;
    EXPECT_EQ(diff.Err, warning);
    EXPECT_NE(diff.Out.find("+procedure T.P;"), std::string::npos) << diff.Out;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/missing")) << "a missing home was made";
  EXPECT_TRUE(std::filesystem::is_empty(folder_ + "/read-only"));
}

}  // namespace
