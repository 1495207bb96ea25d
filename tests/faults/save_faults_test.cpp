// The disk refusing a save: a full disk (writes fail part way) and a folder
// that is gone. The save answers false (a click on File|Save reports it), the
// file keeps its old bytes, no temporary file is left beside it, and the
// buffer keeps the edit and stays modified, so that a later save can succeed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fault_support.h"

namespace {

class SaveFaults : public TPackagesFixture {
 protected:
  void SetUp() override {
    TPackagesFixture::SetUp();
    if (HasFatalFailure()) return;
    original_ = SourceFile("examples/Counters.pas");
    path_ = OpenText("Counters.pas", original_);
    host.SetCursor(path_, 8, 1);
    const TClickResult r = host.Click("PropertyReadWrite");
    ASSERT_TRUE(r.Found && !r.Raised) << r.Message;
    edited_ = host.BufferText(path_);
    ASSERT_NE(edited_, original_);
  }

  void ExpectNothingLost() {
    EXPECT_EQ(ReadBytes(path_), original_) << "the file lost its old text";
    EXPECT_EQ(host.BufferText(path_), edited_) << "the buffer lost the edit";
    EXPECT_TRUE(host.Modified(path_));
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string original_, edited_, path_;
};

TEST_F(SaveFaults, AFullDiskLeavesTheFileAndTheBufferAsTheyWere) {
  const std::vector<std::string> before = FolderEntries();
  {
    TFileSizeLimit full(16);
    EXPECT_FALSE(host.Save(path_));
    const TClickResult r = host.Click("FileSaveItem");
    EXPECT_TRUE(r.Raised);
    EXPECT_NE(r.Message.find(path_), std::string::npos) << r.Message;
  }
  ExpectNothingLost();
  EXPECT_EQ(FolderEntries(), before) << "a temporary file was left behind";

  // Once there is room again, the edit is saved.
  EXPECT_TRUE(host.Save(path_));
  EXPECT_EQ(ReadBytes(path_), edited_);   // the file's CR LF style is the buffer's
  EXPECT_FALSE(host.Modified(path_));
}

TEST_F(SaveFaults, AFolderThatIsGoneKeepsTheEditInTheBuffer) {
  const std::string moved = Folder() + "-moved";
  std::filesystem::rename(Folder(), moved);
  EXPECT_FALSE(host.Save(path_));
  EXPECT_EQ(host.BufferText(path_), edited_);
  EXPECT_TRUE(host.Modified(path_));
  std::filesystem::rename(moved, Folder());
  EXPECT_EQ(ReadBytes(path_), original_);
  EXPECT_TRUE(host.Save(path_));
  EXPECT_EQ(ReadBytes(path_), edited_);
}

}  // namespace
