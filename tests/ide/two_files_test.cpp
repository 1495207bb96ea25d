// A command that edits a second file besides the current one: the module
// that OpenModule answers, one undo step over both buffers, and saving both
// together so that a file that refuses leaves both as they were.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>

#include "host_fixture.h"
#include "save/SaveError.h"
#include "save_seams.h"

namespace {

// Runs one command, a click that notes both a unit and its include file, and compares buffers and
// files on disk byte for byte with the texts below. A test starts with the unit open and the
// include only on disk; the click or OpenModule brings the include in as a second buffer. Undo,
// redo and save then act on the pair. The save tests spoil the include after the click, or make
// one step of the save throw, and check which of the two files was written and which buffers still
// count as modified.
constexpr const char* kUnit = "unit U;\r\n{$i U.inc}\r\nend.\r\n";
constexpr const char* kInclude = "procedure P;\r\nbegin\r\nend;\r\n";
constexpr const char* kUnitNoted = "unit U;\r\n{$i U.inc}\r\nend.\r\n// noted\r\n";
// The include's note names the unit it was noted from, so a unit's note put into the include by
// mistake would not compare equal.
constexpr const char* kIncludeNoted = "procedure P;\r\nbegin\r\nend;\r\n// noted in U.pas\r\n";

class TTwoFilesTest : public THostFixture {
 protected:
  void SetUp() override {
    THostFixture::SetUp();
    host.LoadPackage(FixturePackage("FixtureTwoFiles"));
    // The include is written but not opened, so the host lists one open file until something asks
    // for the second.
    include_ = WriteFile("U.inc", kInclude);
    unit_ = OpenText("U.pas", kUnit);
  }
  // Edits the include file's buffer through its own undoable writer, as the user would.
  void EditInclude(const std::string& text) {
    // GetModuleInterface takes the module that is already open, so the click has to come first. A
    // failed ASSERT here leaves only this helper; the calling test goes on.
    Ref<TIModuleInterface> module = Ref<TIModuleInterface>::Adopt(ToolServices->GetModuleInterface(include_));
    ASSERT_TRUE(module);
    Ref<TIEditorInterface> editor = Ref<TIEditorInterface>::Adopt(module->GetEditorInterface());
    Ref<TIEditWriter> writer = Ref<TIEditWriter>::Adopt(editor->CreateUndoableWriter());
    // Nothing is copied before the insert, so the text lands at the very start of the buffer,
    // ahead of the old content.
    ASSERT_TRUE(writer->Insert(text.c_str()));
  }

  std::string unit_, include_;
  TSaveSeams seams_;
};

TEST_F(TTwoFilesTest, OpenModuleReadsAFileWithoutMakingItCurrent) {
  {
    // The inner block drops both references before the failing opens below, and the last check
    // shows that the include stays open without them.
    Ref<TIModuleInterface> module = Ref<TIModuleInterface>::Adopt(ToolServices->OpenModule(include_));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->FileName(), include_);
    EXPECT_EQ(ToolServices->GetCurrentFile(), unit_) << "the unit stays current";
    EXPECT_EQ(host.BufferText(include_), kInclude);
    EXPECT_FALSE(host.Modified(include_));
    // The open module is answered again, not read a second time.
    Ref<TIModuleInterface> again = Ref<TIModuleInterface>::Adopt(ToolServices->OpenModule(include_));
    ASSERT_TRUE(again);
    // Two opens of one path still give one entry, listed after the unit.
    EXPECT_EQ(host.OpenFiles(), (std::vector<std::string>{unit_, include_}));
  }
  EXPECT_FALSE(Ref<TIModuleInterface>::Adopt(ToolServices->OpenModule(Folder() + "/missing.inc")));
  EXPECT_FALSE(Ref<TIModuleInterface>::Adopt(ToolServices->OpenModule(Folder()))) << "a folder is no file";
  // A failed open adds nothing to the list.
  EXPECT_EQ(host.OpenFiles(), (std::vector<std::string>{unit_, include_}));
}

TEST_F(TTwoFilesTest, OneUndoTakesBackTheClickInBothBuffersAndRedoRedoesIt) {
  const TClickResult click = host.Click("Note In Both");
  ASSERT_FALSE(click.Raised) << click.Message;
  // The unit comes first although the command changes two files; the order is part of the check.
  EXPECT_EQ(click.ChangedFiles, (std::vector<std::string>{unit_, include_}));
  EXPECT_EQ(host.CurrentFile(), unit_);
  EXPECT_EQ(host.BufferText(unit_), kUnitNoted);
  EXPECT_EQ(host.BufferText(include_), kIncludeNoted);

  // From either buffer, and through Edit|Undo on the current one.
  ASSERT_TRUE(host.Undo(include_));
  EXPECT_EQ(host.BufferText(unit_), kUnit);
  EXPECT_EQ(host.BufferText(include_), kInclude);
  // Undo leads back to the text as it was read, so the buffer counts as unmodified again.
  EXPECT_FALSE(host.Modified(unit_));
  EXPECT_FALSE(host.CanUndo(unit_));
  // The undo was asked of the include, yet neither buffer has a step left: the click was one step
  // shared by both.
  EXPECT_FALSE(host.CanUndo(include_));
  ASSERT_TRUE(host.Redo(unit_));
  EXPECT_EQ(host.BufferText(unit_), kUnitNoted);
  EXPECT_EQ(host.BufferText(include_), kIncludeNoted);
  // Found only says that the menu item exists; the buffer texts that follow show that it did its
  // work.
  ASSERT_TRUE(host.Click("Edit/Undo").Found);
  EXPECT_EQ(host.BufferText(unit_), kUnit);
  EXPECT_EQ(host.BufferText(include_), kInclude);
  ASSERT_TRUE(host.Click("Edit/Redo").Found);
  EXPECT_EQ(host.BufferText(include_), kIncludeNoted);

  // Two clicks are two steps.
  ASSERT_FALSE(host.Click("Note In Both").Raised);
  // The redone first click is still in place here, so one undo removes the second note and leaves
  // each text noted once.
  ASSERT_TRUE(host.Undo(unit_));
  EXPECT_EQ(host.BufferText(unit_), kUnitNoted);
  EXPECT_EQ(host.BufferText(include_), kIncludeNoted);
}

TEST_F(TTwoFilesTest, AnIncludeEditedSinceKeepsItsPartWhenTheUnitIsUndone) {
  ASSERT_FALSE(host.Click("Note In Both").Raised);
  // This puts a newer step on the include alone, above the one it shares with the unit.
  EditInclude("{ mine }\r\n");
  ASSERT_TRUE(host.Undo(unit_));
  EXPECT_EQ(host.BufferText(unit_), kUnit);
  EXPECT_EQ(host.BufferText(include_), std::string("{ mine }\r\n") + kIncludeNoted) << "the user's edit stays on top";
  // The include has two steps of its own left to undo: first the inserted line, then the note that
  // the unit's undo could not take back.
  ASSERT_TRUE(host.Undo(include_));
  ASSERT_TRUE(host.Undo(include_));
  EXPECT_EQ(host.BufferText(include_), kInclude);
  EXPECT_FALSE(host.CanUndo(include_));
}

TEST_F(TTwoFilesTest, AnIncludeThatCannotBeReadMakesTheCommandRaiseWithNothingChanged) {
  // The include has no buffer yet, so the click must read it from disk and fails there.
  ASSERT_EQ(std::remove(include_.c_str()), 0);
  const TClickResult click = host.Click("Note In Both");
  EXPECT_TRUE(click.Raised);
  EXPECT_EQ(click.Message, "cannot read " + include_);
  EXPECT_TRUE(click.ChangedFiles.empty());
  EXPECT_EQ(host.BufferText(unit_), kUnit);
  // The failed read leaves no empty buffer behind for the include.
  EXPECT_EQ(host.OpenFiles(), std::vector<std::string>{unit_});
}

TEST_F(TTwoFilesTest, BothFilesAreSavedTogether) {
  ASSERT_FALSE(host.Click("Note In Both").Raised);
  std::vector<std::string> written;
  // The unit is named twice on purpose; it is written and reported once.
  host.SaveFiles({unit_, include_, unit_}, written);
  EXPECT_EQ(written, (std::vector<std::string>{unit_, include_}));
  EXPECT_EQ(ReadBytes(unit_), kUnitNoted);
  EXPECT_EQ(ReadBytes(include_), kIncludeNoted);
  EXPECT_FALSE(host.Modified(unit_));
  EXPECT_FALSE(host.Modified(include_));
  // The vector still holds two names from the first save, so the empty result also shows that
  // SaveFiles clears it.
  host.SaveFiles({unit_, include_}, written);
  EXPECT_TRUE(written.empty()) << "unmodified buffers are not written";
}

// Each refusal of the second file comes before anything is written.
TEST_F(TTwoFilesTest, ASecondFileThatRefusesLeavesBothFilesAsTheyWere) {
  // Spoil runs after the click, when the include has been read and changed in its buffer, so the
  // refusal can only come from the save.
  struct TRow {
    const char* Name;
    std::function<void()> Spoil;
    std::string Message;
  };
  const TRow rows[] = {
      {"read-only", [&] { ::chmod(include_.c_str(), 0444); }, include_ + " is read-only"},
      {"changed on disk", [&] { std::ofstream(include_, std::ios::binary) << "{ theirs, longer }\r\n"; },
       include_ + " changed on disk since it was read"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // Closing the buffers drops the changes and undo steps of the row before; each row then reads
    // both files afresh.
    for (const std::string& file : host.OpenFiles()) host.Close(file);
    WriteFile("U.inc", kInclude);
    ::chmod(include_.c_str(), 0644);
    unit_ = OpenText("U.pas", kUnit);
    ASSERT_FALSE(host.Click("Note In Both").Raised);
    row.Spoil();
    // Taken after Spoil, since one row replaces the bytes on disk and those foreign bytes must
    // survive.
    const std::string includeBytes = ReadBytes(include_);
    // The stale entry shows that the list is emptied even when the save throws.
    std::vector<std::string> written{"stale"};
    try {
      host.SaveFiles({unit_, include_}, written);
      ADD_FAILURE() << "saved";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Message(), row.Message);
    }
    EXPECT_TRUE(written.empty());
    // The unit stands first in the list and could be saved by itself, so its old bytes show that
    // the include was checked before the first write.
    EXPECT_EQ(ReadBytes(unit_), kUnit);
    EXPECT_EQ(ReadBytes(include_), includeBytes);
    EXPECT_TRUE(host.Modified(unit_));
    EXPECT_TRUE(host.Modified(include_));
  }
}

// A rename that fails after the first file was renamed: the first is saved
// (and no longer modified), the second is not, and the caller learns which.
TEST_F(TTwoFilesTest, ARenameThatFailsAfterTheFirstReportsTheFileSaved) {
  ASSERT_FALSE(host.Click("Note In Both").Raised);
  // The hook runs at the steps of a save and throws only for the include, so the unit's rename
  // goes through first.
  seams_.Get().At = [&](TSaveStep step, const std::string& file) {
    // The include file's new file, named just before its rename.
    if (step == TSaveStep::BeforeRename && file.find("/.U.inc.wex-") != std::string::npos) throw ESaveError("injected", EIO);
  };
  std::vector<std::string> written;
  EXPECT_THROW(host.SaveFiles({unit_, include_}, written), EFileError);
  // Without this reset the later save of the include would hit the same injected error.
  seams_.Get().At = nullptr;
  EXPECT_EQ(written, std::vector<std::string>{unit_});
  EXPECT_EQ(ReadBytes(unit_), kUnitNoted);
  EXPECT_EQ(ReadBytes(include_), kInclude);
  EXPECT_FALSE(host.Modified(unit_));
  EXPECT_TRUE(host.Modified(include_));
  // The failed save must not have touched the include on disk, or this one would be refused as
  // changed since it was read.
  EXPECT_TRUE(host.SaveFile(include_)) << "the file saved later is still as read";
  EXPECT_EQ(ReadBytes(include_), kIncludeNoted);
}

}  // namespace
