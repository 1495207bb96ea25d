// Resources of packages, resource strings and language modules.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"
#include "vcl/Classes.h"

namespace {

// Registers packages whose resources are in memory and checks what can be looked up afterwards.
// String tables are parsed when a package is registered, and a language module found in the
// package's folder overrides single strings of the built-in table. The fixture holds the table,
// the folder and the reports collected through Application->OnException; a test writes its modules
// first and then calls Register. The registry of packages, the environment and the handler are
// process-wide, so they are undone after use.
const char kTable[] =
    "# String table of a test package\n"
    "1 = 'Cannot find menu item: %s'\n"
    "2 = 'unit %0:s;'#13#10 +\n"
    "  #13#10 +\n"
    "  'end.'\n"
    "3 = 'it''s'\n";

// The entry points at the bytes of `text` and does not copy them, so the string must outlive the
// entry; a temporary would leave it dangling.
TResourceEntry Entry(const char* name, const std::string& text) {
  return {name, reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Sets the language for one test and registers package "Pkg" from `dir`.
class ResourceStrings : public testing::Test {
 protected:
  void SetUp() override { ::setenv("WEX_LANG", "fi_FI.UTF-8", 1); }
  void TearDown() override {
    UnregisterResources("Pkg");
    ::unsetenv("WEX_LANG");
    // The tests' handlers capture the fixture, which is about to be destroyed.
    Application->OnException = nullptr;
  }
  void Register() {
    // The array lives only for this call, while the bytes it points at stay in table_.
    const TResourceEntry entries[] = {Entry("STRINGTABLE", table_)};
    RegisterResources("Pkg", dir_.Path(), entries, 1);
  }

  TTempDir dir_;
  // A copy of its own, which a test can replace before it calls Register.
  std::string table_ = kTable;
  std::vector<std::string> reports_;
};

TEST_F(ResourceStrings, BuiltInStringsByNumber) {
  Register();
  EXPECT_EQ(LoadResString("Pkg", 1), "Cannot find menu item: %s");
  // A plus sign continues the string on the next line, so the two #13#10 become two line ends in a
  // row. The placeholder comes back unformatted.
  EXPECT_EQ(LoadResString("Pkg", 2), "unit %0:s;\r\n\r\nend.");
  EXPECT_EQ(LoadResString("Pkg", 3), "it's");
  try {
    LoadResString("Pkg", 4);
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "String 4 of package Pkg not found");
  }
  EXPECT_THROW(LoadResString("Other", 1), EResNotFound);
}

TEST_F(ResourceStrings, ALanguageModuleBesideThePackageReplacesItsStrings) {
  dir_.Write("Pkg.fi.strings", "# Finnish\n1 = 'Valikkoa ei l\xc3\xb6ydy: %s'\n");
  Register();
  EXPECT_EQ(LoadResString("Pkg", 1), "Valikkoa ei l\xc3\xb6ydy: %s");
  EXPECT_EQ(LoadResString("Pkg", 3), "it's");  // not in the module: built in

  // The more specific module wins.
  dir_.Write("Pkg.fi_FI.strings", "1 = 'fi_FI'\n");
  // Registering the package again takes in the module just written. Pkg.fi.strings is still in the
  // folder, so this shows which of the two is preferred.
  Register();
  EXPECT_EQ(LoadResString("Pkg", 1), "fi_FI");
}

TEST_F(ResourceStrings, AMalformedLanguageModuleIsReportedAndTheBuiltInsStay) {
  dir_.Write("Pkg.fi.strings", "1 = 'ok'\n2 = 'unterminated\n");
  Application->OnException = [this](TObject*, const std::string& m) { reports_.push_back(m); };
  Register();
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "Error reading " + dir_.File("Pkg.fi.strings") + ", line 2: Unterminated string");
  EXPECT_EQ(LoadResString("Pkg", 1), "Cannot find menu item: %s");
}

// A module the locale would pick but that is not there is normal; one that
// WEX_LANG asks for by name is reported. The built-in strings stay either way.
TEST_F(ResourceStrings, AMissingModuleIsReportedOnlyWhenAskedForByName) {
  Application->OnException = [this](TObject*, const std::string& m) { reports_.push_back(m); };
  const char* lang = std::getenv("LANG");
  // Copied, because the setenv calls below may invalidate the pointer from getenv.
  const std::string savedLang = lang ? lang : "";
  struct TRow {
    const char* Var;
    const char* Lang;
    bool Reported;
  } rows[] = {{"WEX_LANG", "sv_SE", true}, {"WEX_LANG", "C", false}, {"WEX_LANG", "../../etc/x", false},
              {"LANG", "sv_SE.UTF-8", false}};
  // WEX_LANG is cleared in each round, so that the LANG row does not run with the value left by
  // the row before.
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string(row.Var) + "=" + row.Lang);
    ::unsetenv("WEX_LANG");
    ::setenv(row.Var, row.Lang, 1);
    reports_.clear();
    Register();
    EXPECT_EQ(LoadResString("Pkg", 1), "Cannot find menu item: %s");
    if (row.Reported) {
      ASSERT_EQ(reports_.size(), 1u);
      EXPECT_EQ(reports_[0], "Language module Pkg.sv_SE.strings not found in " + dir_.Path() +
                                 "; the built-in strings are used");
    } else {
      EXPECT_TRUE(reports_.empty()) << reports_.front();
    }
  }
  // Puts LANG back for later tests, and removes it if it was not set before.
  if (lang) ::setenv("LANG", savedLang.c_str(), 1); else ::unsetenv("LANG");
}

TEST_F(ResourceStrings, AMalformedBuiltInTableRaisesAndRegistersNothing) {
  table_ = "1 = 'a'\n1 = 'again'\n";
  try {
    Register();
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Error reading Pkg STRINGTABLE, line 2: String 1 defined twice");
  }
  // String 1 was well defined on the first line, but the failed registration leaves nothing
  // behind, not even that.
  EXPECT_THROW(LoadResString("Pkg", 1), EResNotFound);
}

TEST(Resources, LookupByNameGoesFromTheMostRecentPackage) {
  const std::string a = "form of A", b = "form of B", other = "other";
  const TResourceEntry first[] = {Entry("TFORM", a), Entry("TOTHER", other)};
  const TResourceEntry second[] = {Entry("TFORM", b)};
  RegisterResources("A", "", first, 2);
  RegisterResources("B", "", second, 1);
  EXPECT_EQ(FindResource("TFORM"), "form of B");
  // B has no TOTHER, so the search goes on to the package registered before it.
  EXPECT_EQ(FindResource("TOTHER"), "other");
  UnregisterResources("B");
  // B only hid A's entry of the same name, so removing B brings it back.
  EXPECT_EQ(FindResource("TFORM"), "form of A");
  UnregisterResources("A");
  // A missing resource is an empty optional here, whereas a missing string raises EResNotFound.
  EXPECT_EQ(FindResource("TFORM"), std::nullopt);
}

}  // namespace
