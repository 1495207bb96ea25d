#pragma once
// THostFixture: a running IDE host for a test, with a temporary folder (also
// the host's work directory) and a temporary settings store. On the way out it
// stops the host and checks the invariants every host test must keep: no live
// host objects (listed by kind when some are left) and no reference errors
// (a release of a dead object or below zero) during the test.
//
//   class TMenuTest : public THostFixture {};
//   TEST_F(TMenuTest, FindsHelp) {
//     Ref<TIMainMenuIntf> menu = Ref<TIMainMenuIntf>::Adopt(ToolServices->GetMainMenu());
//     ...
//   }
//   TEST_F(TMenuTest, NoMenu) {
//     Faults().NoMainMenu = true;          // through the decorator of host_faults.h
//     EXPECT_FALSE(ToolServices->GetMainMenu());
//   }

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host_faults.h"
#include "ide/IdeHost.h"
#include "ota/ToolsAPI.h"
#include "vcl/Registry.h"
#include "build_paths.h"

/// Live host objects by kind, for a failure message ("TIEditView=1 TIExpert=2").
inline std::string DescribeLiveHostObjects() {
  std::string text;
  for (const auto& [kind, count] : LiveHostObjectsByKind()) text += kind + "=" + std::to_string(count) + " ";
  return text.empty() ? "none" : text;
}

/// The folder where the fixture packages are built.
inline std::string FixturePackageDir() {
  return (std::filesystem::path(TestBuildDir()) / "fixtures" / "packages").string();
}

/// The fixture package library lib<name>.so.
inline std::string FixturePackage(const std::string& name) {
  return (std::filesystem::path(FixturePackageDir()) / ("lib" + name + ".so")).string();
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class THostFixture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wex-host-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    SetRegistryFile(folder_ + "/registry.ini");
    referenceErrors_ = HostReferenceErrors();
    ASSERT_EQ(LiveHostObjects(), 0) << "left by an earlier test: " << DescribeLiveHostObjects();
    THostOptions options{folder_};
    options.OnNotice = [this](const std::string& notice) { notices.push_back(notice); };
    host.Start(options);
  }

  void TearDown() override {
    faults_.reset();   // the packages unload through the host's own ToolServices
    host.Stop();
    EXPECT_EQ(ToolServices, nullptr);
    EXPECT_EQ(LiveHostObjects(), 0) << "live host objects: " << DescribeLiveHostObjects();
    EXPECT_EQ(HostReferenceErrors(), referenceErrors_) << "host references released wrongly";
    SetRegistryFile("");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  /// What the packages told the user (ShowNotice), in order.
  std::vector<std::string> notices;

  /// The test's folder (also the host's work directory).
  const std::string& Folder() const { return folder_; }

  /// The faults of the decorator (host_faults.h) that stands in for
  /// ToolServices from the first call to the end of the test: ask for them
  /// before taking the objects that are to meet them.
  THostFaults& Faults() {
    if (!faults_) faults_ = std::make_unique<THostFaultInjection>();
    return faults_->Faults();
  }

  /// Writes `bytes` as file `name` of the test's folder; answers its full name.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  /// Writes the file and opens it in the host (it becomes the current file).
  std::string OpenText(const std::string& name, const std::string& bytes) {
    return host.OpenFile(WriteFile(name, bytes));
  }

  TIdeHost host;

 private:
  std::string folder_;
  int referenceErrors_ = 0;
  std::unique_ptr<THostFaultInjection> faults_;
};
