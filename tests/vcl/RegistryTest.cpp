// The settings store: values, atomic writes, unreadable and corrupt stores.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TempDir.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"

namespace {

class Registry : public testing::Test {
 protected:
  void SetUp() override { SetRegistryFile(file_); }
  void TearDown() override {
    SetRegistryFile("");
    SetRegistryBeforeRenameHook(nullptr);
  }
  TTempDir dir_;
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
  SetRegistryBeforeRenameHook([](const std::string& temp) {
    seenTemp = temp;
    throw ERegistryException("crash");
  });
  EXPECT_THROW(reg.WriteString("Plovik", "Author", "new"), ERegistryException);
  SetRegistryBeforeRenameHook(nullptr);
  EXPECT_EQ(TTempDir::Read(file_), before);
  EXPECT_FALSE(seenTemp.empty());
  EXPECT_FALSE(std::filesystem::exists(seenTemp));  // no temporary left behind
  EXPECT_EQ(reg.ReadString("Plovik", "Author", ""), "old");
}

TEST_F(Registry, StoringTheValueAlreadyThereLeavesTheFileAsItIs) {
  std::filesystem::create_directories(dir_.File("sub"));
  const std::string stored = "; kept by hand\n[\\Software\\Vantrel Software\\Plovik]\nauthor = 'x'\n";
  dir_.Write("sub/registry.ini", stored);
  SetRegistryBeforeRenameHook([](const std::string&) { throw ERegistryException("rewritten"); });
  TRegIniFile reg("\\Software\\Vantrel Software");
  EXPECT_NO_THROW(reg.WriteString("Plovik", "Author", "x"));  // names compare ignoring case
  EXPECT_EQ(TTempDir::Read(file_), stored);
  // A new value, or a new name with a value stored elsewhere, is written.
  EXPECT_THROW(reg.WriteString("Plovik", "Author", "X"), ERegistryException);
  EXPECT_THROW(reg.WriteString("Plovik", "Other", "x"), ERegistryException);
  EXPECT_THROW(reg.WriteString("Second", "Author", "x"), ERegistryException);
  SetRegistryBeforeRenameHook(nullptr);
  reg.WriteString("Plovik", "Author", "X");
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

TEST(RegistryFile, ComesFromTheSettingThenTheEnvironmentThenTheUsersConfigFolder) {
  SetRegistryFile("");
  ::setenv("WEX_REGISTRY", "/tmp/x/reg.ini", 1);
  EXPECT_EQ(RegistryFile(), "/tmp/x/reg.ini");
  ::unsetenv("WEX_REGISTRY");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(RegistryFile(), "/cfg/wex/registry.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(RegistryFile(), "/home/u/.config/wex/registry.ini");
  SetRegistryFile("/set/by/option.ini");
  EXPECT_EQ(RegistryFile(), "/set/by/option.ini");
  SetRegistryFile("");
}

}  // namespace
