// The toolkit's string table and its package description.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "WexTestPackage.h"
#include "toolkit/Wex.h"
#include "vcl/Format.h"

namespace {

class WexStringsTest : public ::testing::Test {
 protected:
  // Runs before each test, so each one starts from the built-in strings.
  void SetUp() override { RegisterWexRun10Resources(); }
};

// The templates are compared to the last character, CRLF line ends included. The unit template
// numbers its arguments because the form name is used three times: with Unit1, Form1 and Form it
// declares TForm1 = class(TForm) and the variable Form1: TForm1.
TEST_F(WexStringsTest, MessagesAndTemplates) {
  struct Row {
    int id;
    const char* text;
  };
  const Row rows[] = {
      {SCannotGetMainMenu, "Cannot get main menu"},
      {SCannotFindMenuItem, "Cannot find menu item: %s"},
      {SNoMenuParent, "No menu parent for %s"},
      {SUnitTemplate,
       "unit %0:s;\r\n\r\ninterface\r\n\r\nuses\r\n  Windows, Messages, SysUtils, Classes, Graphics, Controls, "
       "Forms, Dialogs;\r\n\r\ntype\r\n  T%1:s = class(T%2:s)\r\n  private\r\n    { Private declarations }\r\n  "
       "public\r\n    { Public declarations }\r\n  end;\r\n\r\nvar\r\n  %1:s: T%1:s;\r\n\r\nimplementation\r\n\r\n{$R "
       "*.DFM}\r\n\r\nend.\r\n"},
      {SProgramTemplate,
       "program %s;\r\n\r\nuses\r\n  Forms;\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\n  Application.Initialize;\r\n  "
       "Application.Run;\r\nend.\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(WexResString(row.id), row.text);
  }
  // The ids themselves are fixed. Language modules name strings by number, as 65520 does in the
  // language test, so a shifted id would attach a translation to the wrong text.
  EXPECT_EQ(SUnitTemplate, 65523);
  EXPECT_EQ(SProgramTemplate, 65524);
}

TEST_F(WexStringsTest, PackageDescription) {
  const TPackageInfo* info = WexPackage_WexRun10();
  EXPECT_EQ(info->AbiVersion, kPackageAbiVersion);
  EXPECT_STREQ(info->Name, "WexRun10");
  EXPECT_STREQ(info->Description, "Wex run-time package");
  EXPECT_EQ(info->Kind, TPackageKind::RunOnly);
  ASSERT_NE(info->Requires, nullptr);
  EXPECT_STREQ(info->Requires[0], "vcl30");
  // Requires has no count and ends with a null entry, unlike Resources, which comes with
  // ResourceCount.
  EXPECT_EQ(info->Requires[1], nullptr);
  ASSERT_EQ(info->ResourceCount, 1u);
  EXPECT_STREQ(info->Resources[0].Name, "STRINGTABLE");
  EXPECT_EQ(info->Register, nullptr);
}

TEST_F(WexStringsTest, ALanguageModuleBesideThePackageReplacesItsStrings) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wex-toolkit-lang";
  std::filesystem::create_directories(dir);
  {
    // Binary mode keeps the CRLF and the single-byte \xe4 characters exactly as written.
    std::ofstream module(dir / "WexRun10.fi.strings", std::ios::binary);
    module << "65520 = 'P\xe4\xe4valikkoa ei saada'\r\n";
  }
  const char* oldLang = std::getenv("WEX_LANG");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = oldLang ? oldLang : "";
  setenv("WEX_LANG", "fi", 1);
  RegisterWexRun10Resources(dir.string());
  EXPECT_EQ(WexResString(SCannotGetMainMenu), "P\xe4\xe4valikkoa ei saada");
  EXPECT_EQ(WexResString(SNoMenuParent), "No menu parent for %s");  // not translated: the built-in stays
  // A variable that was unset has to be removed again, not set to an empty text, which is a
  // different state.
  if (oldLang)
    setenv("WEX_LANG", saved.c_str(), 1);
  else
    unsetenv("WEX_LANG");
  // Registers again without the folder, so the Finnish text doesn't stay registered for later
  // tests.
  RegisterWexRun10Resources();
  std::filesystem::remove_all(dir);
}

}  // namespace
