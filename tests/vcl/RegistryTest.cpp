// The settings store: values, atomic writes, unreadable and corrupt stores,
// links, modes, the size bound, concurrent and killed writers. Stores that
// are device nodes, FIFOs or sockets: tests/faults/store_nodes_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "TempDir.h"
#include "lock_holder.h"
#include "save_seams.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"

namespace {

// Gives each test a store path of its own in a temporary folder and starts with no seams set.
// SetUp points RegistryFile there, and TearDown clears the setting so that no later test inherits
// it.
class Registry : public testing::Test {
 protected:
  void SetUp() override { SetRegistryFile(file_); }
  void TearDown() override { SetRegistryFile(""); }
  // Runs `hook` just before each rename of a new store (with its temporary path).
  void BeforeRename(std::function<void(const std::string&)> hook) {
    // The hook is copied into the seam, so it outlives the caller's temporary. An exception it
    // throws passes through and abandons the write. An empty hook, as from BeforeRename(nullptr),
    // makes every step do nothing.
    seams_.Get().At = [hook](TSaveStep step, const std::string& temp) {
      if (step == TSaveStep::BeforeRename && hook) hook(temp);
    };
  }
  TSaveSeams seams_;
  TTempDir dir_;
  // Declared after dir_, which its initializer uses. The folder "sub" does not exist yet, so a
  // first write has to make it.
  std::string file_ = dir_.File("sub/registry.ini");
};

TEST_F(Registry, ValuesAreWrittenAndReadBackAndOthersKept) {
  TRegIniFile reg("\\Software\\Vantrel Software");
  EXPECT_EQ(reg.ReadString("Plovik", "Author", "none"), "none");  // no store yet
  reg.WriteString("Plovik", "Author", "x@y.z");
  reg.WriteString("Plovik", "Other", "it's\r\nhere");
  reg.WriteString("Second", "Author", "b");
  reg.WriteString("Plovik", "author", "changed");  // names compare ignoring case
  TRegIniFile again("\\Software\\Vantrel Software\\");
  EXPECT_EQ(again.ReadString("Plovik", "Author", ""), "changed");
  EXPECT_EQ(again.ReadString("Plovik", "Other", ""), "it's\r\nhere");
  EXPECT_EQ(again.ReadString("Second", "Author", ""), "b");
  EXPECT_EQ(again.ReadString("Plovik", "Missing", "def"), "def");
  // Each section is the key joined to the section name. A value stands in quotes with inner quotes
  // doubled, and the line break goes outside them as #13#10. The write to "author" replaced the
  // value but kept the first spelling, "Author".
  EXPECT_EQ(TTempDir::Read(file_),
            "[\\Software\\Vantrel Software\\Plovik]\nAuthor='changed'\nOther='it''s'#13#10'here'\n\n"
            "[\\Software\\Vantrel Software\\Second]\nAuthor='b'\n\n");

  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Registry, AWriteInterruptedBeforeTheRenameLeavesTheOldStore) {
  TRegIniFile reg("\\Software\\Vantrel Software");
  reg.WriteString("Plovik", "Author", "old");
  reg.WriteString("Plovik", "Keep", "kept");
  const std::string before = TTempDir::Read(file_);
  static std::string seenTemp;
  BeforeRename([](const std::string& temp) {
    seenTemp = temp;
    throw ERegistryException("crash");
  });
  EXPECT_THROW(reg.WriteString("Plovik", "Author", "new"), ERegistryException);
  BeforeRename(nullptr);
  EXPECT_EQ(TTempDir::Read(file_), before);
  EXPECT_FALSE(seenTemp.empty());
  // The exception leaves the write before the rename, so the writer itself has to remove its
  // temporary store.
  EXPECT_FALSE(std::filesystem::exists(seenTemp));  // no temporary left behind
  EXPECT_EQ(reg.ReadString("Plovik", "Author", ""), "old");
}

TEST_F(Registry, StoringTheValueAlreadyThereLeavesTheFileAsItIs) {
  std::filesystem::create_directories(dir_.File("sub"));
  const std::string stored = "; kept by hand\n[\\Software\\Vantrel Software\\Plovik]\nauthor = 'x'\n";
  dir_.Write("sub/registry.ini", stored);
  // Turns any rewrite into an exception, so a WriteString that does not raise has left the file
  // alone.
  BeforeRename([](const std::string&) { throw ERegistryException("rewritten"); });
  TRegIniFile reg("\\Software\\Vantrel Software");
  EXPECT_NO_THROW(reg.WriteString("Plovik", "Author", "x"));  // names compare ignoring case
  EXPECT_EQ(TTempDir::Read(file_), stored);
  // A new value, or a new name with a value stored elsewhere, is written.
  EXPECT_THROW(reg.WriteString("Plovik", "Author", "X"), ERegistryException);
  EXPECT_THROW(reg.WriteString("Plovik", "Other", "x"), ERegistryException);
  EXPECT_THROW(reg.WriteString("Second", "Author", "x"), ERegistryException);
  BeforeRename(nullptr);
  reg.WriteString("Plovik", "Author", "X");
  // A real rewrite puts out the parsed values only: the comment and the spaces around the equals
  // sign go, while the stored spelling "author" stays.
  EXPECT_EQ(TTempDir::Read(file_), "[\\Software\\Vantrel Software\\Plovik]\nauthor='X'\n\n");
}

TEST_F(Registry, ACorruptStoreIsReportedAndNeverReplaced) {
  const char* stores[] = {
      "Author='outside a section'\n",
      "[\\Software\\Vantrel Software\\Plovik]\nAuthor='unterminated\n",
      "[\\Software\\Vantrel Software\\Plovik]\nno equals sign\n",
      "[unclosed\n",
      "[\\Software\\Vantrel Software\\Plovik]\nAuthor=bare\n",
  };
  for (const char* corrupt : stores) {
    SCOPED_TRACE(corrupt);
    std::filesystem::create_directories(dir_.File("sub"));
    dir_.Write("sub/registry.ini", corrupt);
    TRegIniFile reg("\\Software\\Vantrel Software");
    try {
      reg.ReadString("Plovik", "Author", "");
      ADD_FAILURE() << "read a corrupt store";
    } catch (const ERegistryException& e) {
      EXPECT_NE(e.Message().find(file_), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find("corrupt"), std::string::npos) << e.Message();
    }
    // A write puts back the whole store, so one that went ahead without understanding the old text
    // would lose it.
    EXPECT_THROW(reg.WriteString("Plovik", "Author", "x"), ERegistryException);
    EXPECT_EQ(TTempDir::Read(file_), corrupt);
  }
}

TEST_F(Registry, AStoreThatCannotBeWrittenRaisesNamingTheFile) {
  TRegIniFile reg("\\Software\\Vantrel Software");
  // A folder where the store's folder should be.
  dir_.Write("sub", "a file, not a folder");
  try {
    reg.WriteString("Plovik", "Author", "x");
    FAIL();
  } catch (const ERegistryException& e) {
    EXPECT_NE(e.Message().find(file_), std::string::npos) << e.Message();
  }
  EXPECT_THROW(reg.WriteString("Plovik", "bad=name", "x"), ERegistryException);
}

TEST_F(Registry, AnUnreadableStoreRaisesNamingTheFile) {
  TRegIniFile reg("\\Software\\Vantrel Software");
  std::filesystem::create_directories(file_);  // a folder cannot be read as a store
  try {
    reg.ReadString("Plovik", "Author", "");
    FAIL();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message().rfind("Cannot read settings store " + file_ + ": ", 0), 0u) << e.Message();
  }
  if (::geteuid() == 0) return;  // permissions do not stop root
  std::filesystem::remove(file_);
  reg.WriteString("Plovik", "Author", "x");
  ::chmod(file_.c_str(), 0);
  EXPECT_THROW(reg.ReadString("Plovik", "Author", ""), ERegistryException);
}

// Answers the message of the ERegistryException that `f` raises, or "" when it raises none, which
// then fails the caller's comparison. Exceptions of other types pass through.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  return "";
}

TEST_F(Registry, ASymbolicLinkIsFollowedAndStays) {
  std::filesystem::create_directories(dir_.File("real"));
  // A relative target counts from the link's folder, not from the current one, so both forms have
  // to end up under dir_.
  for (const std::string& target : {dir_.File("real/absolute.ini"), std::string("real/relative.ini")}) {
    SCOPED_TRACE(target);
    const std::string link = dir_.File("link.ini");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    SetRegistryFile(link);
    TRegIniFile reg("\\Software\\Vantrel Software");
    reg.WriteString("Plovik", "Author", "first");  // the link dangles: its target is made
    reg.WriteString("Plovik", "Other", "second");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), target);
    const std::string real = target.front() == '/' ? target : dir_.File(target);
    EXPECT_EQ(TTempDir::Read(real), "[\\Software\\Vantrel Software\\Plovik]\nAuthor='first'\nOther='second'\n\n");
    EXPECT_EQ(reg.ReadString("Plovik", "Author", ""), "first");
  }
}

TEST_F(Registry, AStoreKeepsItsMode) {
  TRegIniFile reg("\\Software\\Vantrel Software");
  reg.WriteString("Plovik", "Author", "a");
  for (const mode_t mode : {0644u, 0640u, 0600u}) {
    ASSERT_EQ(::chmod(file_.c_str(), mode), 0);
    // The value must differ each time, since storing one already there leaves the file alone and
    // would prove nothing. Mode 0644 gives "value 420", as to_string writes decimal.
    reg.WriteString("Plovik", "Author", "value " + std::to_string(mode));
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
}

TEST_F(Registry, AStoreKeepsItsExtendedAttributes) {
  TRegIniFile reg("\\Software\\Vantrel Software");
  reg.WriteString("Plovik", "Author", "a");
  // The attribute belongs to the file and not to its name; a write renames a new file into place,
  // so it has to carry the attribute over.
  if (::setxattr(file_.c_str(), "user.origin", "synced", 6, 0) != 0)
    GTEST_SKIP() << "the file system of " << file_ << " takes no extended attributes";
  reg.WriteString("Plovik", "Author", "b");
  char value[16];
  const ssize_t n = ::getxattr(file_.c_str(), "user.origin", value, sizeof value);
  // getxattr answers a length and adds no NUL; on failure it answers -1, which becomes an empty
  // string here and fails the comparison.
  EXPECT_EQ(std::string(value, n > 0 ? static_cast<std::size_t>(n) : 0), "synced");
  EXPECT_EQ(reg.ReadString("Plovik", "Author", ""), "b");
}

TEST_F(Registry, AStoreLockedByAnotherProcessEndsTheWriteAfterTheLimit) {
  // Shortens the wait, which each round below runs through in full.
  seams_.Get().LockWaitMilliseconds = 300;
  TRegIniFile reg("\\Software\\Vantrel Software");
  reg.WriteString("Plovik", "Author", "old");
  const std::string before = TTempDir::Read(file_);
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "held by a stopped process" : "held by a sleeping process");
    TLockHolder holder(file_, stopped);
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(Message([&] { reg.WriteString("Plovik", "Author", "new"); }), file_ + " is locked by another process");
    EXPECT_EQ(TTempDir::Read(file_), before);
    // One entry is the store itself; a lock file or temporary store would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.File("sub")), {}), 1) << "a file was left beside it";
    EXPECT_EQ(reg.ReadString("Plovik", "Author", ""), "old") << "reads take no lock";
  }
  reg.WriteString("Plovik", "Author", "new");
  EXPECT_EQ(reg.ReadString("Plovik", "Author", ""), "new");
}

TEST_F(Registry, AStoreOverFourMiBIsRefusedAndKept) {
  std::filesystem::create_directories(dir_.File("sub"));
  const std::string head = "[\\Software\\Vantrel Software\\Plovik]\nAuthor='a'\n";
  const std::size_t bound = 4u << 20;
  TRegIniFile reg("\\Software\\Vantrel Software");
  // At the bound: a valid store (comment lines fill it).
  std::string text = head + std::string(bound - head.size() - 1, ';') + "\n";
  dir_.Write("sub/registry.ini", text);
  EXPECT_EQ(reg.ReadString("Plovik", "Author", ""), "a");
  // One byte over.
  text.insert(text.begin() + static_cast<long>(head.size()), ';');
  // The extra semicolon lengthens the comment line, so the store would still parse and only its
  // size, 4,194,305 bytes, is against it.
  dir_.Write("sub/registry.ini", text);
  const std::string expected = "Cannot read settings store " + file_ + ": larger than 4 MiB, not a settings store";
  EXPECT_EQ(Message([&] { reg.ReadString("Plovik", "Author", ""); }), expected);
  // A write reads the store first, so it fails with the same message as a read.
  EXPECT_EQ(Message([&] { reg.WriteString("Plovik", "Author", "b"); }), expected);
  EXPECT_EQ(TTempDir::Read(file_), text);
}

// Runs `body` in `count` child processes at once; answers whether each exited 0.
bool InChildren(int count, const std::function<void(int)>& body) {
  std::vector<pid_t> pids;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child must leave through _exit: an exception or a return would carry it on into the
      // parent's test run, and exit would run handlers that belong to the parent. An exception
      // from `body` becomes status 1.
      try {
        body(i);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    pids.push_back(pid);
  }
  bool ok = true;
  for (const pid_t pid : pids) {
    // Every child is waited for, even after one has failed; a child ended by a signal counts as
    // failed too.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

TEST_F(Registry, ConcurrentWritersOfDifferentValuesAllLand) {
  TRegIniFile reg("\\Software\\Vantrel Software");
  reg.WriteString("Plovik", "Start", "s");
  constexpr int kWriters = 3, kValues = 60;
  // Each write replaces the whole file, so a writer that worked from a copy read before another's
  // rename would wipe out that value. With 3 times 60 writes running together such a loss would
  // show as "lost" below.
  ASSERT_TRUE(InChildren(kWriters, [](int writer) {
    TRegIniFile mine("\\Software\\Vantrel Software");
    for (int v = 0; v < kValues; ++v)
      mine.WriteString("Plovik", "W" + std::to_string(writer) + "_" + std::to_string(v), std::to_string(v));
  }));
  for (int writer = 0; writer < kWriters; ++writer)
    for (int v = 0; v < kValues; ++v)
      EXPECT_EQ(reg.ReadString("Plovik", "W" + std::to_string(writer) + "_" + std::to_string(v), "lost"),
                std::to_string(v));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.File("sub")), {}), 1) << "a file was left beside it";
}

TEST_F(Registry, AKilledWritersTemporaryStoreIsRemovedByTheNextWrite) {
  TRegIniFile reg("\\Software\\Vantrel Software");
  reg.WriteString("Plovik", "Author", "old");
  const std::string before = TTempDir::Read(file_);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Set after the fork, so only the child's copy of the seam changes. SIGKILL cannot be caught,
    // so no destructor or handler gets to remove the temporary store.
    BeforeRename([](const std::string&) { ::raise(SIGKILL); });
    TRegIniFile mine("\\Software\\Vantrel Software");
    mine.WriteString("Plovik", "Author", "killed");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Shows that the child died in the hook; had the write gone through, it would have exited with
  // 0.
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string left = file_ + "." + std::to_string(pid) + ".tmp";
  ASSERT_TRUE(std::filesystem::exists(left)) << "the killed writer's new store, complete but not renamed";
  EXPECT_EQ(TTempDir::Read(file_), before);
  reg.WriteString("Plovik", "Other", "x");
  EXPECT_FALSE(std::filesystem::exists(left));
  // The leftover is dropped, not adopted: the value is still the one before the killed write.
  EXPECT_EQ(reg.ReadString("Plovik", "Author", ""), "old");
}

TEST(RegistryFile, ComesFromTheSettingThenTheEnvironmentThenTheUsersConfigFolder) {
  // An explicit path comes before everything else, so it is cleared first for the environment to
  // count.
  SetRegistryFile("");
  ::setenv("WEX_REGISTRY", "/tmp/x/reg.ini", 1);
  EXPECT_EQ(RegistryFile(), "/tmp/x/reg.ini");
  ::unsetenv("WEX_REGISTRY");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // Each variable is unset before the next is tried, as the earlier one would win.
  EXPECT_EQ(RegistryFile(), "/cfg/wex/registry.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(RegistryFile(), "/home/u/.config/wex/registry.ini");
  SetRegistryFile("/set/by/option.ini");
  EXPECT_EQ(RegistryFile(), "/set/by/option.ini");
  SetRegistryFile("");
}

}  // namespace
