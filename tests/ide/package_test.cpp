// The package loader with real package libraries: loading, requirements found
// beside a package, refusals that leave nothing behind, and unloading.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "vcl/Resources.h"

namespace {

// Helpers that look at a package from both sides: the host's lists and menu say what the loader
// believes, while dlopen and dlsym say what the process really holds. A test can so catch a
// library that has left the host's list but is still mapped.
class TPackageTest : public THostFixture {
 protected:
  // Calls an extern "C" int() of a loaded library (0 when it is not loaded).
  static int CallLoaded(const std::string& library, const char* function) {
    // RTLD_NOLOAD gives a handle only for a library that is already resident, so the probe never
    // loads one itself. It still adds a reference, and without the dlclose below the library would
    // stay mapped and later IsMapped checks would fail.
    void* handle = ::dlopen(FixturePackage(library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return 0;
    // A missing function also answers 0, so only a nonzero answer proves that the call was made.
    auto fn = reinterpret_cast<int (*)()>(::dlsym(handle, function));
    int answer = fn ? fn() : 0;
    ::dlclose(handle);
    return answer;
  }
  static bool IsMapped(const std::string& library) {
    void* handle = ::dlopen(FixturePackage(library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
  }
  std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    // Keeps the host's order, which lets tests compare the order of loading and not just the set
    // of names.
    for (const auto& p : host.Packages()) names.push_back(p.Name);
    return names;
  }
  bool MenuHas(const std::string& name) {
    Ref<TIMainMenuIntf> menu = Ref<TIMainMenuIntf>::Adopt(ToolServices->GetMainMenu());
    return bool(Ref<TIMenuItemIntf>::Adopt(menu->FindMenuItem(name)));
  }
};

TEST_F(TPackageTest, AGoodPackageLoadsRegistersAndUnloadsCleanly) {
  TPackageSummary good = host.LoadPackage(FixturePackage("FixtureGood"));
  EXPECT_EQ(good.Name, "FixtureGood");
  EXPECT_EQ(good.Description, "Good fixture package");
  EXPECT_EQ(good.Kind, TPackageKind::RunAndDesign);
  EXPECT_EQ(good.Requires, (std::vector<std::string>{"vcl30"}));
  // A second load of the same path answers the summary again and adds no second entry to the list.
  EXPECT_EQ(host.LoadPackage(FixturePackage("FixtureGood")).Name, "FixtureGood");   // loaded once
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"FixtureGood"}));

  auto resource = FindResource("FIXTUREGOOD");
  ASSERT_TRUE(resource);
  EXPECT_EQ(*resource, "hello");
  ASSERT_EQ(host.Experts().size(), 1u);
  // A copy, because the list is empty after the unload while the menu item's name is still needed
  // to check that the item is gone.
  TExpertInfo expert = host.Experts()[0];
  EXPECT_EQ(expert.Package, "FixtureGood");
  EXPECT_EQ(expert.IDString, "Fixture.Good");

  TClickResult click = host.Click(expert.MenuItemName);
  EXPECT_TRUE(click.Found && !click.Raised);
  EXPECT_EQ(CallLoaded("FixtureGood", "FixtureGood_Executed"), 1);
  ASSERT_TRUE(MenuHas("FixtureGoodItem"));
  click = host.Click("FixtureGoodItem");
  // An exception from the package's click handler comes back as Raised with its message; it does
  // not pass through Click into the test.
  EXPECT_TRUE(click.Raised);
  EXPECT_EQ(click.Message, "Good item clicked");

  host.UnloadPackage("FixtureGood");
  EXPECT_TRUE(host.Experts().empty());
  EXPECT_FALSE(MenuHas("FixtureGoodItem"));   // released with the expert
  EXPECT_FALSE(MenuHas(expert.MenuItemName));
  EXPECT_FALSE(FindResource("FIXTUREGOOD"));
  // This holds only when every handle is closed, including the one CallLoaded took above.
  EXPECT_FALSE(IsMapped("FixtureGood"));
  EXPECT_THROW(host.UnloadPackage("FixtureGood"), EPackageError);
}

TEST_F(TPackageTest, RequiredPackagesBesideItAreLoadedFirstAndStayWhileRequired) {
  // Only the dependent package is named here; FixtureGood comes in through its requirement and is
  // listed first.
  host.LoadPackage(FixturePackage("FixtureNeedsGood"));
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"FixtureGood", "FixtureNeedsGood"}));
  ASSERT_EQ(host.Experts().size(), 2u);
  EXPECT_EQ(host.Experts()[0].Package, "FixtureGood");
  EXPECT_EQ(host.Experts()[1].Package, "FixtureNeedsGood");
  // A try block rather than EXPECT_THROW, because the message must name both the package and the
  // one that still requires it.
  try {
    host.UnloadPackage("FixtureGood");
    ADD_FAILURE() << "unloaded a required package";
  } catch (const EPackageError& e) {
    EXPECT_EQ(e.Message(), "Cannot unload package FixtureGood: package FixtureNeedsGood requires it");
  }
  // Dependents go first: once FixtureNeedsGood is unloaded, nothing holds FixtureGood back.
  host.UnloadPackage("FixtureNeedsGood");
  host.UnloadPackage("FixtureGood");
  EXPECT_TRUE(host.Packages().empty());
}

TEST_F(TPackageTest, RefusedLibrariesLeaveNothingBehind) {
  struct TRow {
    const char* library;
    // A std::string, as some messages contain the fixture's path, which is put together at run
    // time.
    std::string message;
  } rows[] = {
      {"FixtureNotPackage",
       FixturePackage("FixtureNotPackage") + " is not a package: it has no entry WexPackage_FixtureNotPackage"},
      {"FixtureBadVersion",
       FixturePackage("FixtureBadVersion") + " is not a package: it was built for package format 99, not 1"},
      {"FixtureMissingRequirement",
       "Cannot load package FixtureMissingRequirement: it requires package NoSuchPackage, which is neither loaded "
       "nor found beside it"},
      {"FixtureRaises", "Cannot register package FixtureRaises: Register failed on purpose"},
  };
  // The rows share one host, so something left by a refused library would also show up in the rows
  // after it.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.library);
    try {
      host.LoadPackage(FixturePackage(row.library));
      ADD_FAILURE() << "loaded";
    } catch (const EPackageError& e) {
      EXPECT_EQ(e.Message(), row.message);
    }
    EXPECT_TRUE(host.Packages().empty());
    EXPECT_TRUE(host.Experts().empty());   // the expert that FixtureRaises registered is gone
    // Counts the objects themselves, which catches an expert that has left the host's list but was
    // never released.
    EXPECT_EQ(LiveHostObjects("TIExpert"), 0);
    EXPECT_FALSE(FindResource("FIXTURERAISES"));
    EXPECT_FALSE(IsMapped(row.library));
  }
  try {
    host.LoadPackage(FixturePackageDir() + "/libNothingHere.so");
    ADD_FAILURE() << "loaded";
  } catch (const EPackageError& e) {
    // Only the start of the wording is fixed here, unlike the exact messages in the rows above.
    EXPECT_NE(e.Message().find("Cannot load package"), std::string::npos) << e.Message();
  }
}

TEST_F(TPackageTest, StoppingUnloadsEveryPackageAfterReleasingTheExperts) {
  host.LoadPackage(FixturePackage("FixtureNeedsGood"));
  host.Stop();
  // Both libraries must go, although the test named only the dependent one.
  EXPECT_FALSE(IsMapped("FixtureGood"));
  EXPECT_FALSE(IsMapped("FixtureNeedsGood"));
  EXPECT_EQ(LiveHostObjects(), 0);
  // Started again so that the host is running at the end of the test, as it was at the beginning.
  host.Start(THostOptions{Folder()});
}

TEST_F(TPackageTest, AFolderWithoutAListHasNoDefaultPackages) {
  // Looking for the defaults in a folder without a list gives an empty result, while loading them
  // from the same folder throws and names the list file.
  EXPECT_TRUE(TIdeHost::FindDefaultPackages(FixturePackageDir()).empty());
  try {
    host.LoadDefaultPackages(FixturePackageDir());
    ADD_FAILURE() << "loaded";
  } catch (const EPackageError& e) {
    EXPECT_EQ(e.Message(), "Cannot read the list of default packages " + FixturePackageDir() + "/wex-packages");
  }
}

}  // namespace
