// Saving the files a command changed together: when writing fails after
// some were written, the message names those.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "ota/ToolsAPI.h"
#include "save/SaveError.h"
#include "save_seams.h"
#include "vcl/Registry.h"
#include "wexhost/ChangedFiles.h"
#include "wexhost/Errors.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each CR, which the comparisons below depend on. A file that cannot be opened
// reads as "".
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends a line to an open file's buffer through its editor, as a command does.
void Append(const std::string& file, const char* line) {
  Ref<TIModuleInterface> module = Ref<TIModuleInterface>::Adopt(ToolServices->GetModuleInterface(file));
  // A failed ASSERT leaves only Append, not the test that called it.
  ASSERT_TRUE(module);
  Ref<TIEditorInterface> editor = Ref<TIEditorInterface>::Adopt(module->GetEditorInterface());
  Ref<TIEditView> view = Ref<TIEditView>::Adopt(editor->GetView(0));
  Ref<TIEditWriter> writer = Ref<TIEditWriter>::Adopt(editor->CreateUndoableWriter());
  // Line LinesInBuffer() with a column far to the right stands for the end of the text. Insert is
  // called only if CopyTo succeeded.
  ASSERT_TRUE(writer->CopyTo(view->CharPosToPos({32767, editor->LinesInBuffer()})) && writer->Insert(line));
}

TEST(SaveTogether, AFailureAfterAFileWasWrittenNamesIt) {
  char pattern[] = "/tmp/wex-together-XXXXXX";
  // mkdtemp replaces the X's in place, so `pattern` has to be a writable array, and it is read
  // only afterwards.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  SetRegistryFile("/dev/null");
  std::ofstream(dir + "/U.pas", std::ios::binary) << "unit U;\r\n";
  std::ofstream(dir + "/U.inc", std::ios::binary) << "{ U }\r\n";
  TSaveSeams seams;
  {
    TIdeHost host;
    host.Start();
    const std::string unit = host.OpenFile(dir + "/U.pas"), include = host.OpenFile(dir + "/U.inc");
    Append(unit, "end.\r\n");
    Append(include, "{ more }\r\n");
    // Fails just before the temporary file of U.inc is renamed. The files are saved in the order
    // given, so U.pas is in place by then and the error arises between the two.
    seams.Get().At = [](TSaveStep step, const std::string& file) {
      if (step == TSaveStep::BeforeRename && file.find("/.U.inc.wex-") != std::string::npos) throw ESaveError("no room", ENOSPC);
    };
    try {
      // The second list holds the names to show. The message uses it for the files already saved,
      // and the full path for the one that failed.
      SaveTogether(host, {unit, include}, {"U.pas", "U.inc"});
      ADD_FAILURE() << "saved";
    } catch (const EUserError& e) {
      EXPECT_EQ(e.Message(), "cannot save '" + include + "': no room (saved already: U.pas)");
    }
    EXPECT_EQ(ReadAll(dir + "/U.pas"), "unit U;\r\nend.\r\n");
    EXPECT_EQ(ReadAll(dir + "/U.inc"), "{ U }\r\n");

    // Refused before any is written: the host's own error.
    seams.Get().At = nullptr;
    // U.inc still has its unsaved line from the failed attempt; with this one both buffers are
    // changed again.
    Append(unit, "{ again }\r\n");
    // Changes U.inc on disk behind the host's back, so its buffer no longer matches the file.
    std::ofstream(dir + "/U.inc", std::ios::binary) << "{ theirs }\r\n";
    EXPECT_THROW(SaveTogether(host, {unit, include}, {"U.pas", "U.inc"}), EFileError);
    // U.pas comes first in the list, yet lacks "{ again }": all files are checked before one is
    // written.
    EXPECT_EQ(ReadAll(dir + "/U.pas"), "unit U;\r\nend.\r\n");
    host.Stop();
  }
  // Counts what the host and the references in Append left behind; it must be zero once both are
  // gone.
  EXPECT_EQ(LiveHostObjects(), 0);
  SetRegistryFile("");
  fs::remove_all(dir);
}

}  // namespace
