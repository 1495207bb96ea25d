// End to end: the example expert package loaded into the real host, its File
// menu items clicked, the new modules' texts read back from the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host_faults.h"
#include "ide/IdeHost.h"
#include "ota/Interface.h"
#include "vcl/Registry.h"
#include "build_paths.h"

namespace {

std::string PackageDir() {
  return TestBuildDir() + "/lib";
}

// Spells the expected text out instead of reading the template, so a change to the template shows
// as a failure. The form is given without its T: Form1 yields class TForm1 and variable Form1.
std::string UnitText(const std::string& unit, const std::string& form) {
  return "unit " + unit +
         ";\r\n\r\ninterface\r\n\r\nuses\r\n  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, "
         "Dialogs;\r\n\r\ntype\r\n  T" + form + " = class(TForm)\r\n  private\r\n    { Private declarations }\r\n  "
         "public\r\n    { Public declarations }\r\n  end;\r\n\r\nvar\r\n  " + form + ": T" + form +
         ";\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\nend.\r\n";
}

std::string ProgramText(const std::string& name) {
  return "program " + name +
         ";\r\n\r\nuses\r\n  Forms;\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\n  Application.Initialize;\r\n  "
         "Application.Run;\r\nend.\r\n";
}

// Searches direct children only and answers null if none matches. The result points into parent,
// so the caller must keep that node alive while using it.
const TMenuNodeInfo* FindChild(const TMenuNodeInfo& parent, const std::string& name) {
  for (const TMenuNodeInfo& child : parent.Children)
    if (child.Name == name) return &child;
  return nullptr;
}

class ExampleExpertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "wex-example-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable string;
    // folder is read from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = std::filesystem::path(pattern).lexically_normal().string();
    // Set before the host starts, so that settings go to the test's own folder and not to the
    // user's.
    SetRegistryFile(folder + "/registry.ini");
    host.Start({folder});
    host.LoadPackage(PackageDir() + "/libWexExample.so");
  }
  void TearDown() override {
    // The decorator stands over ToolServices, so it comes off before the host it wraps is stopped.
    faults_.reset();
    host.Stop();
    SetRegistryFile("");
    std::filesystem::remove_all(folder);
    // Counted after Stop, when the package's modules and the host's own objects must be gone.
    EXPECT_EQ(LiveHostObjects(), 0) << "live host objects left behind";
    EXPECT_EQ(HostReferenceErrors(), 0);
  }

  /// Clicks `item` and expects it to run without an error.
  void Click(const std::string& item) {
    TClickResult r = host.Click(item);
    // An ASSERT here leaves only Click, not the calling test, which goes on to its own checks.
    ASSERT_TRUE(r.Found) << r.Message;
    ASSERT_FALSE(r.Raised) << r.Message;
  }
  std::string InFolder(const std::string& name) const { return folder + "/" + name; }
  bool IsOpen(const std::string& name) const {
    const auto files = host.OpenFiles();
    return std::find(files.begin(), files.end(), InFolder(name)) != files.end();
  }

  /// The faults of a decorator over ToolServices, from the first call on.
  THostFaults& Faults() {
    // Installed on first use, so tests that ask for no faults run against the plain host.
    if (!faults_) faults_ = std::make_unique<THostFaultInjection>();
    return faults_->Faults();
  }

  TIdeHost host;
  std::string folder;
  std::unique_ptr<THostFaultInjection> faults_;
};

TEST_F(ExampleExpertTest, PutsItsTwoItemsAfterFileNew) {
  // Kept as a local copy because file points into it until the end of the test.
  const TMenuNodeInfo menu = host.MainMenu();
  const TMenuNodeInfo* file = FindChild(menu, "FileMenu");
  ASSERT_NE(file, nullptr);
  std::vector<std::string> names;
  for (const TMenuNodeInfo& item : file->Children) names.push_back(item.Name);
  // Guards the names.begin() + 4 below, which would run past the end of a shorter menu.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"FileNewItem", "NewWexUnit", "NewWexProject", "FileOpenItem"}));
  EXPECT_EQ(FindChild(*file, "NewWexUnit")->Caption, "New Wex &Unit");
  EXPECT_EQ(FindChild(*file, "NewWexProject")->Caption, "New Wex &Project");
  ASSERT_EQ(host.Experts().size(), 1u);
  EXPECT_EQ(host.Experts()[0].Name, "Wex Example");
  EXPECT_EQ(host.Experts()[0].Package, "WexExample");
}

TEST_F(ExampleExpertTest, NewWexUnitCreatesUnitsFromTheUnitTemplate) {
  Click("NewWexUnit");
  ASSERT_TRUE(IsOpen("Unit1.pas"));
  EXPECT_EQ(host.BufferText(InFolder("Unit1.pas")), UnitText("Unit1", "Form1"));
  EXPECT_TRUE(host.Modified(InFolder("Unit1.pas")));

  // The host names the next one: unit Unit2 with the form Form2 of class TForm2.
  Click("NewWexUnit");
  ASSERT_TRUE(IsOpen("Unit2.pas"));
  // The second click must not reuse Unit1 or Form1. Unit and form numbers advance together, and
  // the text is filled in with the names the host chose.
  EXPECT_EQ(host.BufferText(InFolder("Unit2.pas")), UnitText("Unit2", "Form2"));
}

TEST_F(ExampleExpertTest, NewWexProjectCreatesACustomProjectFromTheProgramTemplate) {
  Click("NewWexProject");
  ASSERT_TRUE(IsOpen("Project1.dpr"));
  EXPECT_EQ(host.BufferText(InFolder("Project1.dpr")), ProgramText("Project1"));
}

// Missing host support must not surface as an error, since Click also checks that nothing was
// raised. Without a writer the project opens with an empty text; when no project is created, no
// file appears.
TEST_F(ExampleExpertTest, ProjectWithoutWhatCustomSourceNeedsGetsNoText) {
  Faults().NoWriter = true;
  Click("NewWexProject");
  ASSERT_TRUE(IsOpen("Project1.dpr"));
  EXPECT_EQ(host.BufferText(InFolder("Project1.dpr")), "");

  // Switched off so that the second fault acts alone. Project1.dpr is already open, so the next
  // project would be Project2.dpr.
  Faults().NoWriter = false;
  Faults().NoProjectCreated = true;
  Click("NewWexProject");
  EXPECT_FALSE(IsOpen("Project2.dpr"));
}

}  // namespace
