// What a save keeps of the file it replaces, and how long it waits for the
// folder's lock: the extended attributes and the access control list (a list
// that the save dropped would leave its mask as the group's own bits,
// widening the group and locking out the named user), exactly the mode, and
// nothing more for anyone; a file system that refuses an attribute refuses
// the save unless saves may lose it. A lock that another process holds (a
// writer stopped with Ctrl-Z, anyone who can open the folder) ends the wait
// after the limit with "FILE is locked by another process", nothing written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <grp.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "acl_bytes.h"
#include "buffer_append.h"
#include "host_fixture.h"
#include "ide/FileStore.h"
#include "lock_holder.h"
#include "save_seams.h"

namespace {

const std::string& kAcl = kNobodyMayWrite;

// The value of the attribute, or "<none>".
std::string Attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(n));
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

class FileKeeps : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    if (HasFatalFailure()) return;
    path_ = OpenText("w.pas", "unit W;\n");
    AppendToCurrentBuffer("{ edited }");
  }

  // Gives the unit mode 0640, then the list above and user.note; skips where
  // the file system of the test's folder takes no extended attributes.
  void GiveAttributes() {
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    if (::setxattr(path_.c_str(), "user.note", "keepme", 6, 0) != 0 ||
        ::setxattr(path_.c_str(), "system.posix_acl_access", kAcl.data(), kAcl.size(), 0) != 0)
      GTEST_SKIP() << "the file system of " << Folder() << " takes no extended attributes or access control lists: "
                   << std::strerror(errno);
    ASSERT_EQ(StatOf(path_).st_mode & 07777, 0660u) << "the group bits are the list's mask";
  }

  // Restarts the host so that saves may replace read-only files and lose attributes (--force).
  void Force() {
    host.Stop();
    THostOptions options;
    options.WorkDirectory = Folder();
    options.SaveReadOnly = true;
    host.Start(options);
    path_ = host.OpenFile(path_);
    AppendToCurrentBuffer("{ edited }");
  }

  std::string SaveError() {
    try {
      host.SaveFile(path_);
      return "";
    } catch (const EFileError& e) {
      return e.Message();
    }
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder()))
      if (e.path().filename() != "registry.ini") names.push_back(e.path().filename().string());
    return names;
  }

  std::string path_;
  TSaveSeams seams_;
};

TEST_F(FileKeeps, ASaveKeepsTheAccessControlListTheAttributesAndTheMode) {
  GiveAttributes();
  if (IsSkipped()) return;
  const ino_t before = StatOf(path_).st_ino;
  EXPECT_EQ(SaveError(), "");
  EXPECT_NE(StatOf(path_).st_ino, before) << "the file was replaced, not written in place";
  EXPECT_EQ(ReadBytes(path_), "unit W;\n{ edited }");
  EXPECT_EQ(Attribute(path_, "system.posix_acl_access"), kAcl) << "the named user keeps rw, the group r";
  EXPECT_EQ(Attribute(path_, "user.note"), "keepme");
  EXPECT_EQ(StatOf(path_).st_mode & 07777, 0660u);
}

TEST_F(FileKeeps, ANewFileGetsNoAccessControlListFromItsFolderThatTheOldOneHadNot) {
  // The folder's default list would give the user nobody rw on every new file.
  const std::string folderDefault = AclBytes({{kUserObj, 7, kNoId}, {kUser, 6, kNobody}, {kGroupObj, 5, kNoId},
                                              {kMask, 7, kNoId}, {kOther, 5, kNoId}});
  if (::setxattr(Folder().c_str(), "system.posix_acl_default", folderDefault.data(), folderDefault.size(), 0) != 0)
    GTEST_SKIP() << "the file system of " << Folder() << " takes no default access control lists";
  ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
  EXPECT_EQ(SaveError(), "");
  EXPECT_EQ(Attribute(path_, "system.posix_acl_access"), "<none>") << "the save granted the user nobody access";
  EXPECT_EQ(StatOf(path_).st_mode & 07777, 0600u);
}

TEST_F(FileKeeps, AnAttributeTheFileSystemRefusesRefusesTheSaveUnlessForced) {
  GiveAttributes();
  if (IsSkipped()) return;
  seams_.Get().RefuseAttribute = [](const std::string& name) { return name == "user.note" ? ENOTSUP : 0; };
  const ino_t before = StatOf(path_).st_ino;
  EXPECT_EQ(SaveError(), "cannot save '" + path_ +
                             "': its extended attribute user.note cannot be kept: " + std::strerror(ENOTSUP));
  EXPECT_EQ(StatOf(path_).st_ino, before);
  EXPECT_EQ(ReadBytes(path_), "unit W;\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"w.pas"}) << "a file was left beside it";

  seams_.Get().RefuseAttribute = [](const std::string& name) { return name == "system.posix_acl_access" ? EPERM : 0; };
  EXPECT_NE(SaveError().find("its access control list (system.posix_acl_access) cannot be kept"), std::string::npos);
  EXPECT_EQ(ReadBytes(path_), "unit W;\n");

  // Forced, the save goes on without what cannot be kept, and keeps the rest.
  seams_.Get().RefuseAttribute = [](const std::string& name) { return name == "user.note" ? ENOTSUP : 0; };
  Force();
  EXPECT_EQ(SaveError(), "");
  EXPECT_EQ(Attribute(path_, "user.note"), "<none>");
  EXPECT_EQ(Attribute(path_, "system.posix_acl_access"), kAcl);
  EXPECT_EQ(StatOf(path_).st_mode & 07777, 0660u);
}

TEST_F(FileKeeps, ASaverWhoCannotKeepTheGroupIsRefusedRatherThanGiveItsOwnGroupAccess) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another user, saved by one outside its group, needs root to set up";
  // root:root 0660, with the user nobody allowed to write by the list; nobody
  // may write it, but not give the new file the group root.
  GiveAttributes();
  if (IsSkipped()) return;
  ASSERT_EQ(::chmod(Folder().c_str(), 0777), 0);
  ASSERT_EQ(::chown(path_.c_str(), 0, 0), 0);
  const auto savedAs = [&](bool evenLosing) {
    int result[2];
    if (::pipe(result) != 0) return std::string("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
      std::string message = "saved";
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) message = "setuid";
      try {
        if (message == "saved") SaveTextFile({path_, "w.pas", nullptr, false, evenLosing}, "unit W; { nobody }\n");
      } catch (const EFileError& e) {
        message = e.Message();
      }
      if (::write(result[1], message.data(), message.size()) < 0) ::_exit(2);
      ::_exit(0);
    }
    ::close(result[1]);
    std::string message;
    char chunk[256];
    for (ssize_t n; (n = ::read(result[0], chunk, sizeof chunk)) > 0;) message.append(chunk, static_cast<std::size_t>(n));
    ::close(result[0]);
    ::waitpid(child, nullptr, 0);
    return message;
  };
  EXPECT_EQ(savedAs(false), std::string("cannot save 'w.pas': its group cannot be kept: ") + std::strerror(EPERM));
  EXPECT_EQ(ReadBytes(path_), "unit W;\n");
  EXPECT_EQ(StatOf(path_).st_gid, 0u);
  EXPECT_EQ(Names(), std::vector<std::string>{"w.pas"}) << "a file was left beside it";
  EXPECT_EQ(savedAs(true), "saved") << "forced, the save goes on with the saver's group";
  EXPECT_EQ(ReadBytes(path_), "unit W; { nobody }\n");
}

TEST_F(FileKeeps, AFolderLockHeldByAnotherProcessEndsTheWaitAfterTheLimit) {
  seams_.Get().LockWaitMilliseconds = 300;
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "held by a stopped process" : "held by a sleeping process");
    TLockHolder holder(Folder(), stopped);
    ASSERT_TRUE(holder.Held());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SaveError(), path_ + " is locked by another process");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "the wait had no limit";
    EXPECT_EQ(ReadBytes(path_), "unit W;\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"w.pas"}) << "a file was left beside it";
  }
  EXPECT_EQ(SaveError(), "") << "once the lock is free, the save goes through";
  EXPECT_EQ(ReadBytes(path_), "unit W;\n{ edited }");
}

}  // namespace
