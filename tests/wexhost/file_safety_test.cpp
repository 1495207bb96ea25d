// wexhost against other writers of the same file and against being killed:
// two runs at once never lose an edit silently, a line another program
// appended between the read and the save is kept, a killed save leaves no
// file beside the target, and a script's File|Save and its `save` write the
// same bytes and fail with the same words. A save keeps the file's access
// control list and extended attributes; a lock that another process holds
// ends the run after the lock-wait limit, nothing written.

#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "WexhostProcess.h"
#include "acl_bytes.h"
#include "lock_holder.h"

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

constexpr const char* kChanged = "Stacks.pas changed on disk since it was read";
// The implementations that Copy Method adds for Pop (line 14) and Push (line 15).
constexpr const char* kPop = "\r\nfunction TStack.Pop: Pointer;\r\nbegin";
constexpr const char* kPush = "\r\nprocedure TStack.Push(Item: Pointer; Count: Integer);";

class FileSafetyTest : public TWexhostTest {
 protected:
  // The folder's names that belong to `unit`: itself and anything beside it.
  std::vector<std::string> Beside(const std::string& unit) const {
    std::vector<std::string> names;
    for (const std::string& name : Listing())
      if (name.find(unit) != std::string::npos) names.push_back(name);
    return names;
  }
};

TEST_F(FileSafetyTest, TwoRunsAtOnceGiveBothEditsOrOneEditAndAClearRefusal) {
  int both = 0, refused = 0;
  for (int pair = 0; pair < 60; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    CopyExample("Stacks.pas", "Stacks.pas");
    TRunningWexhost pop = Start({"run", "Stacks.pas", "--line", "14", "--click", "CopyMethod"});
    TRunningWexhost push = Start({"run", "Stacks.pas", "--line", "15", "--click", "CopyMethod"});
    const TProcessResult a = pop.Finish(), b = push.Finish();
    const std::string after = Read("Stacks.pas");
    for (const TProcessResult* r : {&a, &b}) {
      EXPECT_TRUE(r->Status == 0 || r->Status == 2) << r->Status << " " << r->Err;
      if (r->Status == 2) {
        EXPECT_EQ(r->Err, std::string("wexhost: ") + kChanged + "\n");
      }
    }
    EXPECT_TRUE(a.Status == 0 || b.Status == 0) << "one of them must have saved";
    EXPECT_EQ(Count(after, kPop), a.Status == 0 ? 1u : 0u) << "Pop's edit: " << a.Err << after;
    EXPECT_EQ(Count(after, kPush), b.Status == 0 ? 1u : 0u) << "Push's edit: " << b.Err << after;
    EXPECT_EQ(Beside("Stacks.pas"), std::vector<std::string>{"Stacks.pas"}) << "no temporary file stays";
    both += a.Status == 0 && b.Status == 0;
    refused += a.Status != b.Status;
    if (HasFailure()) break;
  }
  RecordProperty("both_edits", both);
  RecordProperty("one_refused", refused);
}

TEST_F(FileSafetyTest, ALineAppendedBetweenTheReadAndTheSaveIsKept) {
  // The session reads its commands as they come: it has opened and edited
  // the file when its print arrives, and saves only after the append.
  for (const char* save : {"save", "click File/Save"}) {
    SCOPED_TRACE(save);
    CopyExample("Stacks.pas", "Stacks.pas");
    TRunningWexhost session = Start({"script", "-"});
    session.Write("open Stacks.pas\ncursor 14\nclick CopyMethod\nprint\n");
    ASSERT_TRUE(session.WaitForOutput("end.\r\n")) << session.out;
    ASSERT_NE(session.out.find(kPop), std::string::npos) << "the edit is in the buffer";
    std::ofstream(Path("Stacks.pas"), std::ios::binary | std::ios::app) << "// appended by another program\r\n";
    const std::string theirs = Read("Stacks.pas");
    session.Write(std::string(save) + "\n");
    const TProcessResult r = session.Finish();
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Err.find(kChanged), std::string::npos) << r.Err;
    EXPECT_EQ(Read("Stacks.pas"), theirs) << "the appended line was overwritten";
    EXPECT_EQ(Beside("Stacks.pas"), std::vector<std::string>{"Stacks.pas"});
  }
}

TEST_F(FileSafetyTest, ClickFileSaveAndSaveWriteTheSameBytesAndFailTheSameWay) {
  struct Row {
    const char* name;
    const char* ends;
    bool readOnly;
    bool fullDisk;        // the file may grow by 16 bytes only
    const char* error;    // "" when both save
  };
  const Row rows[] = {
      {"a file with LF ends", "\n", false, false, ""},
      {"a file with CR LF ends", "\r\n", false, false, ""},
      {"a read-only file", "\r\n", true, false, "Stacks.pas is read-only"},
      {"a full disk", "\r\n", false, true, "cannot save 'Stacks.pas': File too large"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string saved[2];
    int status[2];
    std::string errors[2];
    const char* commands[2] = {"click File/Save", "save"};
    for (int i = 0; i < 2; ++i) {
      CopyExample("Stacks.pas", "Stacks.pas", row.ends);
      ASSERT_EQ(::chmod(Path("Stacks.pas").c_str(), 0644), 0);
      if (row.readOnly) {
        ASSERT_EQ(::chmod(Path("Stacks.pas").c_str(), 0444), 0);
      }
      TSpawnOptions options;
      if (row.fullDisk) options.FileSizeLimit = static_cast<long>(Read("Stacks.pas").size()) + 16;
      options.Stdin = std::string("open Stacks.pas\ncursor 14\nclick CopyMethod\n") + commands[i] + "\n";
      const TProcessResult r = Wexhost({"script", "-"}, options);
      status[i] = r.Status;
      errors[i] = r.Err;
      saved[i] = Read("Stacks.pas");
      EXPECT_EQ(Beside("Stacks.pas"), std::vector<std::string>{"Stacks.pas"});
    }
    EXPECT_EQ(saved[0], saved[1]);
    if (*row.error == '\0') {
      EXPECT_EQ(status[0], 0) << errors[0];
      EXPECT_EQ(status[1], 0) << errors[1];
      EXPECT_NE(saved[0].find("function TStack.Pop"), std::string::npos);
    } else {
      // The click reports its handler's exception (status 1), the command its failure (2).
      EXPECT_EQ(status[0], 1);
      EXPECT_EQ(status[1], 2);
      EXPECT_EQ(errors[0].rfind(std::string(row.error) + "\n", 0), 0u) << errors[0];
      EXPECT_NE(errors[1].find(std::string("save: ") + row.error + "\n"), std::string::npos) << errors[1];
      EXPECT_EQ(saved[0].find("function TStack.Pop"), std::string::npos) << "nothing was written";
    }
  }
}

TEST_F(FileSafetyTest, AFileNameWithControlCharactersIsShownEscapedEvenInAHandlersMessage) {
  const std::string name = "S\x1b[2Jx.pas";
  CopyExample("Stacks.pas", name);
  ASSERT_EQ(::chmod(Path(name).c_str(), 0444), 0);
  for (const char* save : {"save", "click File/Save"}) {
    SCOPED_TRACE(save);
    TSpawnOptions options;
    options.Stdin = "open " + name + "\ncursor 14\nclick CopyMethod\n" + save + "\n";
    const TProcessResult r = Wexhost({"script", "-"}, options);
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Err.find("S\\x1b[2Jx.pas is read-only\n"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find('\x1b'), std::string::npos) << "a control character reached the terminal";
  }
}

TEST_F(FileSafetyTest, AKilledSaveLeavesNoFileBesideTheTarget) {
  // A unit large enough that saving it takes a while.
  std::string unit = Example("Stacks.pas");
  const std::string tail = "end.\r\n";
  unit.resize(unit.size() - tail.size());
  std::string filler;
  while (filler.size() < (24u << 20)) filler += "// a comment line that makes the unit large\r\n";
  const std::string original = unit + filler + tail;
  Write("Big.pas", original);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Wexhost({"run", "Big.pas", "--line", "14", "--click", "CopyMethod"}).Status, 0);
  const auto took = std::chrono::steady_clock::now() - started;
  const std::string edited = Read("Big.pas");
  ASSERT_NE(edited, original);

  std::mt19937 random(18);
  for (int run = 0; run < 24; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Write("Big.pas", original);
    TRunningWexhost wexhost = Start({"run", "Big.pas", "--line", "14", "--click", "CopyMethod"});
    // Spread over the whole run, most of it the read, the edit and the save.
    std::this_thread::sleep_for(took * (static_cast<double>(random() % 1000) / 1000.0));
    wexhost.Kill(run % 4 == 3 ? SIGTERM : SIGKILL);
    wexhost.Finish();
    const std::string after = Read("Big.pas");
    EXPECT_TRUE(after == original || after == edited) << "a partial file: " << after.size() << " bytes";
    EXPECT_EQ(Beside("Big.pas"), std::vector<std::string>{"Big.pas"}) << "a file was left beside the target";
    if (HasFailure()) break;
  }
}

TEST_F(FileSafetyTest, ASaveInPlaceKeepsTheAccessControlListAndTheAttributes) {
  CopyExample("Stacks.pas", "Stacks.pas");
  const std::string unit = Path("Stacks.pas");
  ASSERT_EQ(::chmod(unit.c_str(), 0640), 0);
  if (::setxattr(unit.c_str(), "user.note", "keepme", 6, 0) != 0 ||
      ::setxattr(unit.c_str(), "system.posix_acl_access", kNobodyMayWrite.data(), kNobodyMayWrite.size(), 0) != 0)
    GTEST_SKIP() << "the file system of " << unit << " takes no extended attributes or access control lists";
  const TProcessResult r = Wexhost({"run", "Stacks.pas", "--line", "14", "--click", "Copy Method"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(Read("Stacks.pas").find(kPop), std::string::npos);
  char value[256];
  ssize_t n = ::getxattr(unit.c_str(), "system.posix_acl_access", value, sizeof value);
  EXPECT_EQ(std::string(value, n > 0 ? static_cast<std::size_t>(n) : 0), kNobodyMayWrite)
      << "the named user lost access or the group gained write";
  n = ::getxattr(unit.c_str(), "user.note", value, sizeof value);
  EXPECT_EQ(std::string(value, n > 0 ? static_cast<std::size_t>(n) : 0), "keepme");
  EXPECT_EQ(Identity("Stacks.pas").Mode & 07777, 0660u);
}

TEST_F(FileSafetyTest, ALockHeldByAStoppedProcessEndsTheRunAfterTheLimitWithNothingWritten) {
  CopyExample("Stacks.pas", "Stacks.pas");
  struct TRow {
    const char* Name;
    std::string Locked;     // the file or folder whose lock is held
    std::string Message;    // standard error
  };
  const TRow rows[] = {
      {"the unit's folder", Path(""), "wexhost: Stacks.pas is locked by another process\n"},
      {"the settings store", Path("registry.ini"), Path("registry.ini") + " is locked by another process"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // The store holds another author than Stavik's form: loading Stavik writes it.
    Write("registry.ini", "[\\Software\\Vantrel Software\\Plovik]\nAuthor='someone else'\n");
    const std::vector<std::string> names = Listing();
    const TFileIdentity unit = Identity("Stacks.pas"), store = Identity("registry.ini");
    TLockHolder holder(row.Locked, true);
    ASSERT_TRUE(holder.Held());
    const auto start = std::chrono::steady_clock::now();
    const TProcessResult r = Wexhost({"run", "Stacks.pas", "--line", "14", "--click", "Copy Method"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "the wait had no limit";
    EXPECT_EQ(r.Status, 2);
    if (row.Message.back() == '\n')
      EXPECT_EQ(r.Err, row.Message);
    else
      EXPECT_NE(r.Err.find(row.Message), std::string::npos) << r.Err;
    EXPECT_EQ(Identity("Stacks.pas"), unit);
    if (row.Locked == Path("registry.ini")) {
      EXPECT_EQ(Identity("registry.ini"), store);
    }
    EXPECT_EQ(Listing(), names) << "a file was left beside them";
  }
}

}  // namespace
