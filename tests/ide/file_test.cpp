// The host as the owner of its files: a save never overwrites what another
// program wrote since the file was read, refuses read-only files unless told,
// removes what killed writers left, and File|Save fails as SaveFile does; a
// line a user names is one of the file's lines.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "buffer_append.h"
#include "editor_chain.h"
#include "host_fixture.h"

namespace {

class TFileTest : public THostFixture {
 protected:
  void Append(const char* text) { AppendToCurrentBuffer(text); }

  // The message of the EFileError that SaveFile raises, or "" when it saves.
  std::string SaveError(const std::string& path) {
    try {
      host.SaveFile(path);
      return "";
    } catch (const EFileError& e) {
      return e.Message();
    }
  }

  // Restarts the host with `options` (the work directory stays the folder).
  void Restart(THostOptions options) {
    host.Stop();
    options.WorkDirectory = Folder();
    host.Start(options);
  }

  // The names in the folder but the settings store.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder()))
      if (e.path().filename() != "registry.ini") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(TFileTest, AChangeOnDiskSinceTheReadIsNeverOverwritten) {
  struct TRow {
    const char* name;
    void (*change)(const std::string& path);
  } rows[] = {
      {"a line appended", [](const std::string& path) { std::ofstream(path, std::ios::app) << "appended\n"; }},
      {"replaced by another file",
       [](const std::string& path) {
         std::ofstream(path + ".new") << "other\n";
         std::filesystem::rename(path + ".new", path);
       }},
      {"rewritten in place with the same size and times",
       [](const std::string& path) {
         struct stat st {};
         ASSERT_EQ(::stat(path.c_str(), &st), 0);
         std::ofstream(path, std::ios::binary | std::ios::trunc) << "b\n";
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = OpenText("u.pas", "a\n");
    Append("x");
    row.change(path);
    const std::string theirs = ReadBytes(path);
    EXPECT_EQ(SaveError(path), path + " changed on disk since it was read");
    EXPECT_EQ(ReadBytes(path), theirs) << "the other program's change was overwritten";
    EXPECT_TRUE(host.Modified(path)) << "the edit is kept in the buffer";
    // File|Save refuses the same way, with the same message.
    const TClickResult click = host.Click("FileSaveItem");
    EXPECT_TRUE(click.Raised);
    EXPECT_EQ(click.Message, path + " changed on disk since it was read");
    EXPECT_THROW(host.FileBytes(path), EFileError);
    EXPECT_EQ(Names(), (std::vector<std::string>{"u.pas"})) << "no temporary file stays";
    host.Close(path);
  }
}

TEST_F(TFileTest, ASavedFileIsTheNewBaseAndAFileThatIsGoneIsWrittenAgain) {
  const std::string path = OpenText("u.pas", "a\n");
  Append("x");
  EXPECT_TRUE(host.SaveFile(path));
  EXPECT_EQ(host.FileBytes(path), "a\nx");
  Append("y");
  EXPECT_TRUE(host.SaveFile(path)) << "its own save is no change on disk";
  EXPECT_EQ(ReadBytes(path), "a\nxy");
  EXPECT_FALSE(host.SaveFile(path)) << "unmodified: nothing written";
  std::filesystem::remove(path);
  Append("z");
  EXPECT_TRUE(host.SaveFile(path)) << "nothing on disk can be lost";
  EXPECT_EQ(ReadBytes(path), "a\nxyz");
}

TEST_F(TFileTest, AReadOnlyFileIsRefusedUnlessSavesMayReplaceIt) {
  const std::string path = OpenText("u.pas", "a\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  Append("x");
  EXPECT_EQ(SaveError(path), path + " is read-only");
  EXPECT_EQ(ReadBytes(path), "a\n");
  EXPECT_FALSE(host.Save(path));

  THostOptions options;
  options.SaveReadOnly = true;
  Restart(options);
  host.OpenFile(path);
  Append("x");
  EXPECT_TRUE(host.SaveFile(path));
  EXPECT_EQ(ReadBytes(path), "a\nx");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u) << "the mode is kept";
}

TEST_F(TFileTest, TheNextSaveRemovesWhatAKilledWriterLeft) {
  const std::string path = OpenText("u.pas", "a\n");
  // A process that is gone, and this one, which is not.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = ".u.pas.wex-" + std::to_string(child) + "-Ab12Cd";
  const std::string live = ".u.pas.wex-" + std::to_string(::getpid()) + "-Ef34Gh";
  const std::string other = ".v.pas.wex-" + std::to_string(child) + "-Ij56Kl";
  for (const std::string& name : {dead, live, other}) WriteFile(name, "left over");
  Append("x");
  EXPECT_TRUE(host.SaveFile(path));
  EXPECT_EQ(Names(), (std::vector<std::string>{live, other, "u.pas"}))
      << "only the dead writer's leftover of this file goes";
}

TEST_F(TFileTest, SaveAsWritesAnotherFileAndLeavesTheBufferModified) {
  const std::string path = OpenText("u.pas", "a\r\n");
  Append("x");
  host.SaveFileAs(path, Folder() + "/copy.pas");
  EXPECT_EQ(ReadBytes(Folder() + "/copy.pas"), "a\r\nx");
  EXPECT_EQ(ReadBytes(path), "a\r\n");
  EXPECT_TRUE(host.Modified(path));
  host.SaveFileAs(path, path);   // its own file: a save
  EXPECT_EQ(ReadBytes(path), "a\r\nx");
  EXPECT_FALSE(host.Modified(path));
  EXPECT_THROW(host.SaveFileAs(path, Folder() + "/missing/copy.pas"), EFileError);
}

TEST_F(TFileTest, ACursorLineMustBeALineOfTheFile) {
  struct TRow {
    const char* name;
    std::string text;
    int line, column;
    std::string message;   // "" when the cursor is placed
  } rows[] = {
      {"the last line", "a\nb\n", 2, 1, ""},
      {"the empty rest after the final line end", "a\nb\n", 3, 1, "line 3 is past the end of NAME (2 lines)"},
      {"a last line without a line end", "a\nb", 2, 7, ""},
      {"past it", "a\nb", 3, 1, "line 3 is past the end of NAME (2 lines)"},
      {"one line", "a", 2, 1, "line 2 is past the end of NAME (1 line)"},
      {"an empty file", "", 1, 1, "line 1 is past the end of NAME (0 lines)"},
      {"line 0", "a\n", 0, 1, "line 0 is before the first line"},
      {"column 0", "a\n", 1, 0, "column 0 is outside 1 to 32767"},
      {"column 32768", "a\n", 1, 32768, "column 32768 is outside 1 to 32767"},
      {"column 32767", "a\n", 1, 32767, ""},
  };
  int n = 0;
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string given = "unit" + std::to_string(n++) + ".pas";
    const std::string path = host.OpenFile(WriteFile(given, row.text));
    std::string message;
    try {
      host.PlaceCursor(path, row.line, row.column);
      EXPECT_EQ(host.Cursor(path).Line, row.line);
      EXPECT_EQ(host.Cursor(path).Col, row.column);
    } catch (const EIdeError& e) {
      message = e.Message();
    }
    std::string expected = row.message;
    if (const std::size_t at = expected.find("NAME"); at != std::string::npos) expected.replace(at, 4, path);
    EXPECT_EQ(message, expected);
  }
}

// A file is read in chunks of 256 KiB, and a CR LF file's line index is found
// while it is read: a pair split between two chunks, a lone end in a later
// chunk (the file is then converted) and a lone CR at the end of the file
// each leave the index that the buffer's text has.
TEST_F(TFileTest, AFileReadInChunksHasTheLineIndexOfItsText) {
  constexpr std::size_t kChunk = std::size_t{1} << 18;
  std::string lines;
  while (lines.size() < 3 * kChunk) lines += "  Line" + std::to_string(lines.size() % 97) + " := 1;\r\n";
  std::string split = lines.substr(0, kChunk - 1) + "\r\n" + lines;  // the CR ends the first chunk
  std::string loneLf = split + "b\nc\r\n";
  std::string loneCr = split + "b\r";
  const std::pair<const char*, std::string> rows[] = {
      {"a pair split between chunks", split}, {"a lone LF after them", loneLf}, {"a lone CR at the end", loneCr}};
  int n = 0;
  for (const auto& [name, bytes] : rows) {
    SCOPED_TRACE(name);
    OpenText("chunks" + std::to_string(n++) + ".pas", bytes);
    const TEditorChain chain = CurrentEditorChain();
    ASSERT_TRUE(chain.View);
    const std::string text = ReadThroughReader(*chain.Editor, 30000);
    std::vector<int> expected{0};
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') expected.push_back(static_cast<int>(i + 1));
    ASSERT_EQ(chain.Editor->LinesInBuffer(), static_cast<int>(expected.size()));
    for (std::size_t line = 0; line < expected.size(); ++line)
      ASSERT_EQ(chain.View->CharPosToPos(TCharPos{0, static_cast<int>(line + 1)}), expected[line]) << "line " << line + 1;
  }
}

}  // namespace
