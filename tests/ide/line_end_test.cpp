// Files in and out of editor buffers: line ends become CR LF inside and go
// back in the file's own style; bytes are kept; saving is atomic, keeps the
// file's mode and never writes an unchanged buffer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "buffer_append.h"
#include "editor_chain.h"
#include "host_fixture.h"
#include "ide/LineEnds.h"

namespace {

// Opens small files through the host, then compares the buffer, the reported style and the bytes
// on disk after a save; other tests cover buffers that must not be written and files that cannot
// be. The inherited fixture supplies the folder, the files and the host. Append edits whichever
// buffer is current, so a test opens its file before calling it. The last test needs no host: it
// hands text straight to ApplyLineEndStyle and InLineEndStyle.
class TLineEndTest : public THostFixture {
 protected:
  void Append(const char* text) { AppendToCurrentBuffer(text); }
};

TEST_F(TLineEndTest, LineEndsRoundTripInTheFilesOwnStyle) {
  struct TRow {
    const char* name;
    std::string file;
    std::string buffer;
    TLineEndStyle style;
    std::string saved;   // after appending `appended`
    // Rows that stop after `saved` append this text; the last row brings its own, with lone ends,
    // to show that the save converts those as well.
    const char* appended = "x\r\n";
  } rows[] = {
      {"CR LF", "a\r\nb\r\n", "a\r\nb\r\n", TLineEndStyle::CRLF, "a\r\nb\r\nx\r\n"},
      {"LF", "a\nb\n", "a\r\nb\r\n", TLineEndStyle::LF, "a\nb\nx\n"},
      {"CR", "a\rb\r", "a\r\nb\r\n", TLineEndStyle::CR, "a\rb\rx\r"},
      {"mixed: the first line end wins", "a\nb\r\nc\rd\n", "a\r\nb\r\nc\r\nd\r\n", TLineEndStyle::LF,
       "a\nb\nc\nd\nx\n"},
      {"no final line end", "a\r\nb", "a\r\nb", TLineEndStyle::CRLF, "a\r\nbx\r\n"},
      {"no line end at all: LF", "ab", "ab", TLineEndStyle::LF, "abx\n"},
      {"empty file", "", "", TLineEndStyle::LF, "x\n"},
      {"CR at the very end", "a\r\nb\r", "a\r\nb\r\n", TLineEndStyle::CRLF, "a\r\nb\r\nx\r\n"},
      {"8-bit bytes kept", "\xe4\xf6\x01\xff\n", "\xe4\xf6\x01\xff\r\n", TLineEndStyle::LF, "\xe4\xf6\x01\xff\nx\n"},
      {"lone ends a package inserted into a CR LF file", "a\r\n", "a\r\n", TLineEndStyle::CRLF,
       "a\r\nx\r\ny\r\n", "x\ny\r"},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The loop never closes a buffer and all rows share one host, so each row needs a file name of
    // its own: f0.pas, f1.pas and so on.
    std::string path = OpenText("f" + std::to_string(n++) + ".pas", row.file);
    EXPECT_EQ(host.BufferText(path), row.buffer);
    EXPECT_EQ(host.LineEndStyle(path), row.style);
    {
      // The chain lives only in this block, so nothing obtained for reading is still held during
      // the append and the save.
      TEditorChain chain = CurrentEditorChain();
      EXPECT_EQ(ReadThroughReader(*chain.Editor, 3), row.buffer);
    }
    Append(row.appended);
    ASSERT_TRUE(host.Save(path));
    EXPECT_EQ(ReadBytes(path), row.saved);
    EXPECT_FALSE(host.Modified(path));
  }
}

TEST_F(TLineEndTest, ABufferOpenedFromTextTouchesNoFile) {
  const std::string name = Folder() + "/doc.pas";
  EXPECT_EQ(host.OpenText(name, "a\nb"), name);
  EXPECT_EQ(host.CurrentFile(), name);
  EXPECT_EQ(host.BufferText(name), "a\r\nb");
  EXPECT_EQ(host.LineEndStyle(name), TLineEndStyle::LF);
  EXPECT_FALSE(host.Modified(name));
  EXPECT_FALSE(std::filesystem::exists(name));
  // The name is already open, so a second text for it is refused instead of replacing the first.
  EXPECT_THROW(host.OpenText(name, "again"), EIdeError);
  host.Close(name);
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(TLineEndTest, AnUnchangedBufferIsNotWritten) {
  std::string path = OpenText("a.pas", "a\n");
  // With the file gone, a write shows itself: had Save written the unchanged buffer, the path
  // would exist again.
  std::filesystem::remove(path);
  EXPECT_TRUE(host.Save(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  Append("b");
  ASSERT_TRUE(host.Undo(path));   // back to what was opened: unchanged again
  EXPECT_TRUE(host.Save(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  // This time the buffer differs from what was opened, so the save creates the file anew, with CR
  // LF turned back into LF.
  Append("b");
  EXPECT_TRUE(host.Save(path));
  EXPECT_EQ(ReadBytes(path), "a\nb");
}

TEST_F(TLineEndTest, SavingKeepsTheModeAndLeavesNoTemporaryFile) {
  std::string path = OpenText("a.pas", "a\n");
  // The mode changes between opening and saving, so what has to survive is the mode the file has
  // at the time of the save.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  Append("b");
  ASSERT_TRUE(host.Save(path));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type, which st_mode carries beside the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) files += entry.path().extension() == ".pas" ? 1 : 0;
  EXPECT_EQ(files, 1);
  // A leftover with another extension would escape the count above, so every name is searched for
  // the mark too.
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    EXPECT_EQ(entry.path().string().find(".wex-"), std::string::npos) << entry.path();
}

TEST_F(TLineEndTest, AFailedSaveReportsFalseAndKeepsTheBufferModified) {
  std::string path = OpenText("a.pas", "a\n");
  Append("b");
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);   // a folder where the file was: the rename fails
  EXPECT_FALSE(host.Save(path));
  EXPECT_TRUE(host.Modified(path));
  // Once the empty folder is out of the way, the same buffer can be saved: the failed attempt cost
  // it neither its text nor its modified state.
  std::filesystem::remove(path);
  TEditorChain chain = CurrentEditorChain();
  EXPECT_TRUE(chain.Module->Save(false));   // through the module interface
  EXPECT_EQ(ReadBytes(path), "a\nb");
}

TEST_F(TLineEndTest, OpeningWhatCannotBeReadRaises) {
  EXPECT_THROW(host.OpenFile(Folder() + "/missing.pas"), EFileError);
  EXPECT_THROW(host.OpenFile(Folder()), EFileError);
  // The length 3 is needed because a string built from the literal alone would end before the zero
  // byte and hold just "a".
  EXPECT_THROW(host.OpenFile(WriteFile("nul.pas", std::string("a\0b", 3))), EFileError);
  // The same missing file gives false here, where the host's own call throws.
  EXPECT_FALSE(ToolServices->OpenFile(Folder() + "/missing.pas"));
  EXPECT_EQ(host.CurrentFile(), "");
}

// The bytes a save writes: a buffer's line ends in its file's style, and the
// check that lets a buffer already in that style be written as it is.
TEST(LineEnds, EveryEndIsWrittenInTheFilesStyle) {
  struct Row {
    const char* name;
    std::string buffer;
    TLineEndStyle style;
    std::string saved;
  };
  const Row rows[] = {
      {"CR LF kept", "a\r\nb\r\n", TLineEndStyle::CRLF, "a\r\nb\r\n"},
      {"to LF", "a\r\nb\r\nc", TLineEndStyle::LF, "a\nb\nc"},
      {"to CR", "a\r\n\r\nb", TLineEndStyle::CR, "a\r\rb"},
      {"LF kept", "a\nb\n", TLineEndStyle::LF, "a\nb\n"},
      {"lone ends a package inserted, to CR LF", "a\nb\rc\r\n", TLineEndStyle::CRLF, "a\r\nb\r\nc\r\n"},
      {"lone ends a package inserted, to LF", "\n\r\r\n", TLineEndStyle::LF, "\n\n\n"},
      {"no line end", "abc", TLineEndStyle::LF, "abc"},
      {"empty", "", TLineEndStyle::CRLF, ""},
      {"long runs", std::string(100, 'x') + "\r\n" + std::string(70, 'y') + "\n", TLineEndStyle::CRLF,
       std::string(100, 'x') + "\r\n" + std::string(70, 'y') + "\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ApplyLineEndStyle(row.buffer, row.style), row.saved);
    // The expected answer is derived from the row: a buffer is in a style exactly when applying
    // that style changes nothing. So "abc", without a line end, is in LF style, and the empty text
    // is in CR LF style.
    EXPECT_EQ(InLineEndStyle(row.buffer, row.style), row.saved == row.buffer);
  }
}

}  // namespace
