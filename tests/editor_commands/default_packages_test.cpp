// The default packages are the ones a folder's list (wex-packages) names, in
// its order: the build writes the list, the host reads it and loads them.
#include <gtest/gtest.h>

#include "build_lib.h"
#include "host_fixture.h"

namespace {

namespace fs = std::filesystem;

class TDefaultPackagesTest : public THostFixture {
 protected:
  // Writes the list under the name the host itself looks for, so the tests follow if that name
  // changes.
  void WriteList(const std::string& content) { WriteFile(TIdeHost::kDefaultPackageList, content); }
  // The host answers with paths joined to the folder, so expected entries are built the same way.
  std::string InFolder(const std::string& name) { return (fs::path(Folder()) / name).string(); }
};

TEST_F(TDefaultPackagesTest, TheBuildListsTheToolkitFirstThenStavik) {
  const std::vector<std::string> packages = TIdeHost::DefaultPackages(BuildLibDir());
  // Only the first two places are fixed; further packages may follow them in the list. The
  // assertion guards the two index accesses below.
  ASSERT_GE(packages.size(), 2u);
  EXPECT_EQ(fs::path(packages[0]).filename(), "libWexRun10.so");
  EXPECT_EQ(fs::path(packages[1]).filename(), "libStavik.so");
  EXPECT_TRUE(TIdeHost::HasDefaultPackages(BuildLibDir()));
  // Finding leaves out entries whose file is absent, so equality with the full list shows that the
  // build made every library it lists.
  EXPECT_EQ(TIdeHost::FindDefaultPackages(BuildLibDir()), packages);

  host.LoadDefaultPackages(BuildLibDir());
  std::vector<std::string> loaded;
  for (const TPackageSummary& package : host.Packages()) loaded.push_back(package.Path);
  EXPECT_EQ(loaded, packages) << "loaded in the list's order";
}

// Three answers to one list: DefaultPackages names each entry whether its file exists or not,
// FindDefaultPackages drops the absent ones, and HasDefaultPackages is false as soon as one is
// absent.
TEST_F(TDefaultPackagesTest, TheListSkipsBlankAndCommentLinesAndKeepsItsOrder) {
  WriteFile("libFirst.so", "");
  WriteFile("libSecond.so", "");
  // The content mixes LF and CRLF, blanks around a name and a last line without a line end. Second
  // stands before First, so neither sorting by name nor the order in which the files were written
  // would pass.
  WriteList("# the packages\n\n  libSecond.so  \r\nlibFirst.so\n#libNot.so\nlibAbsent.so");
  EXPECT_EQ(TIdeHost::DefaultPackages(Folder()),
            (std::vector<std::string>{InFolder("libSecond.so"), InFolder("libFirst.so"), InFolder("libAbsent.so")}));
  EXPECT_EQ(TIdeHost::FindDefaultPackages(Folder()),
            (std::vector<std::string>{InFolder("libSecond.so"), InFolder("libFirst.so")}))
      << "only the ones present";
  EXPECT_FALSE(TIdeHost::HasDefaultPackages(Folder()));
  // The files are empty and cannot load as libraries. The message has to name libSecond.so, the
  // first entry in the list's order.
  try {
    host.LoadDefaultPackages(Folder());
    ADD_FAILURE() << "loaded an empty file as a package";
  } catch (const EPackageError& e) {
    EXPECT_NE(e.Message().find("libSecond.so"), std::string::npos) << e.Message();
  }
}

TEST_F(TDefaultPackagesTest, AMissingListOrAnEntryOutsideTheFolderIsRefused) {
  // Without a list, DefaultPackages and LoadDefaultPackages raise, while the Find and Has calls
  // answer empty and false.
  EXPECT_THROW(TIdeHost::DefaultPackages(Folder()), EPackageError);
  EXPECT_TRUE(TIdeHost::FindDefaultPackages(Folder()).empty());
  EXPECT_FALSE(TIdeHost::HasDefaultPackages(Folder()));
  EXPECT_THROW(host.LoadDefaultPackages(Folder()), EPackageError);

  for (const char* entry : {"../libStavik.so", "/usr/lib/libStavik.so", "lib/libStavik.so", "..", "."}) {
    WriteList(std::string("libWexRun10.so\n") + entry + "\n");
    try {
      TIdeHost::DefaultPackages(Folder());
      ADD_FAILURE() << "accepted " << entry;
    } catch (const EPackageError& e) {
      EXPECT_NE(e.Message().find(":2: not a library file name"), std::string::npos) << e.Message();
    }
    // The same bad list that makes DefaultPackages raise only makes this answer false.
    EXPECT_FALSE(TIdeHost::HasDefaultPackages(Folder())) << entry;
  }
}

}  // namespace
