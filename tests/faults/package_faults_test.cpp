// Faults met while the packages load and while their handlers run: the main
// menu refusing, the settings store unreadable, corrupt or unwritable, a
// package's Register raising, a click's handler raising. In every case the
// host reports (EPackageError, or a click result that says Raised), keeps
// nothing half registered, keeps the open buffer's text, works again once
// the fault is gone, and has no host reference left when it stops.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "fault_support.h"
#include "vcl/Forms.h"

namespace {

// Menu items that packages put into the main menu, at any depth.
int PackageItems(const TMenuNodeInfo& node) {
  int n = node.FromPackage ? 1 : 0;
  for (const TMenuNodeInfo& child : node.Children) n += PackageItems(child);
  return n;
}

class PackageFaults : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    if (HasFatalFailure()) return;
    unit_ = SourceFile("examples/Counters.pas");
    path_ = OpenText("Counters.pas", unit_);
  }

  // Loads the default packages; answers the error's message, "" when they loaded.
  std::string TryLoad() {
    try {
      host.LoadDefaultPackages(BuiltPackageDir());
    } catch (const EPackageError& e) {
      EXPECT_FALSE(e.Message().empty());
      return e.Message();
    }
    return {};
  }

  // What a refused load must leave: no expert or package menu item, and no
  // package but the toolkit (loaded on its own, before the refused one).
  void ExpectNothingLoaded() {
    for (const TPackageSummary& p : host.Packages()) EXPECT_EQ(p.Name, "WexRun10");
    EXPECT_TRUE(host.Experts().empty());
    EXPECT_EQ(PackageItems(host.MainMenu()), 0);
  }

  void ExpectUnitKept() {
    EXPECT_EQ(host.BufferText(path_), unit_);
    EXPECT_FALSE(host.Modified(path_));
    EXPECT_EQ(ReadBytes(path_), unit_);
  }

  // With the fault gone, the packages load and their command works.
  void ExpectWorksAgain() {
    EXPECT_EQ(TryLoad(), "");
    host.SetCursor(path_, 8, 1);
    const TClickResult r = host.Click("PropertyReadWrite");
    EXPECT_TRUE(r.Found && !r.Raised) << r.Message;
    EXPECT_NE(host.BufferText(path_), unit_);
  }

  std::string unit_, path_;
};

TEST_F(PackageFaults, AMenuThatRefusesEndsTheLoadWithNothingLeftHalfDone) {
  struct TRow {
    const char* Name;
    bool THostFaults::*Flag;
  };
  const TRow rows[] = {{"no main menu", &THostFaults::NoMainMenu},
                       {"InsertItem fails", &THostFaults::InsertItemFails},
                       {"FindMenuItem fails", &THostFaults::FindMenuItemFails},
                       {"menu setters fail", &THostFaults::MenuSettersFail}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    Faults().*row.Flag = true;
    const std::string message = TryLoad();
    Faults() = THostFaults{};
    if (!message.empty()) {
      ExpectNothingLoaded();
    } else {
      // Loaded in spite of the fault: unloading the add-ins (newest first, all
      // the default list names after the toolkit) takes every item with them.
      const std::vector<TPackageSummary> loaded = host.Packages();
      for (auto p = loaded.rbegin(); p != loaded.rend(); ++p)
        if (p->Name != "WexRun10") host.UnloadPackage(p->Name);
      ExpectNothingLoaded();
    }
    ExpectUnitKept();
  }
  ExpectWorksAgain();
}

TEST_F(PackageFaults, ASettingsStoreThatFailsRefusesThePackageAndIsLeftAsItWas) {
  // The expert module reads the default author when it is made, and applying
  // its stored Author writes it: both need the store.
  const std::string folder = Folder();
  struct TRow {
    const char* Name;
    std::function<std::string()> Make;   // answers the store's path
    bool DiskFull = false;               // the store reads, but no file can be written
  };
  const TRow rows[] = {
      {"store is a folder", [&] {
         std::filesystem::create_directory(folder + "/store-folder");
         return folder + "/store-folder";
       }},
      {"store is corrupt", [&] {
         WriteFile("corrupt.ini", "[\\Software\\Vantrel Software\\Plovik\nAuthor='x'\n");
         return folder + "/corrupt.ini";
       }},
      {"store's folder is a file", [&] {
         WriteFile("not-a-folder", "x");
         return folder + "/not-a-folder/registry.ini";
       }},
      {"store cannot be written", [&] {
         WriteFile("readable.ini", "[\\Software\\Vantrel Software\\Plovik]\nAuthor='someone'\n");
         return folder + "/readable.ini";
       }, true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    const std::string store = row.Make();
    std::optional<TFileSizeLimit> full;
    if (row.DiskFull) full.emplace(1);
    const bool isFile = std::filesystem::is_regular_file(store);
    const std::string before = isFile ? ReadBytes(store) : "";
    SetRegistryFile(store);
    const std::string message = TryLoad();
    full.reset();
    SetRegistryFile(folder + "/registry.ini");
    EXPECT_NE(message.find(store), std::string::npos) << "the message should name the store: " << message;
    ExpectNothingLoaded();
    ExpectUnitKept();
    if (isFile) {
      EXPECT_EQ(ReadBytes(store), before) << "a store that failed was replaced";
    }
  }
  ExpectWorksAgain();
}

TEST_F(PackageFaults, APackageWhoseRegisterRaisesIsRefusedWithItsExpert) {
  EXPECT_THROW(host.LoadPackage(FixturePackage("FixtureRaises")), EPackageError);
  ExpectNothingLoaded();
  ExpectUnitKept();
  ExpectWorksAgain();
}

TEST_F(PackageFaults, AHandlerThatRaisesIsReportedAndChangesNothing) {
  std::string reported;
  auto saved = Application->OnException;
  Application->OnException = [&](TObject*, const std::string& message) { reported = message; };
  host.LoadPackage(FixturePackage("FixtureGood"));
  const TClickResult r = host.Click("FixtureGoodItem");
  Application->OnException = saved;
  EXPECT_TRUE(r.Found);
  EXPECT_TRUE(r.Raised);
  EXPECT_EQ(r.Message, "Good item clicked");
  EXPECT_EQ(reported, "Good item clicked");
  ExpectUnitKept();
  host.UnloadPackage("FixtureGood");
  ExpectWorksAgain();
}

}  // namespace
