// `wexhost run`: clicking a command on a copy of an example unit, saving in
// place, --stdout and --diff, and every way it can fail.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "WexhostProcess.h"

namespace {

// examples/Stacks.pas: line 10 declares the field FItems, line 14 the method Pop.
constexpr const char* kFieldLine = "10";
constexpr const char* kMethodLine = "14";

// Counts without overlap, since each search resumes behind the last match: "aa" is found twice in
// "aaaa". `what` must not be empty, or the search would never advance.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The line ends that `text` uses, as a short word: "CRLF", "LF", "CR", or several joined by '+'.
std::string LineEndKinds(const std::string& text) {
  bool crlf = false, lf = false, cr = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR counts as CR LF only with an LF right behind it, and the LF is then skipped so that it
    // isn't counted on its own. "a\r\r\n" therefore holds a lone CR and one CR LF.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      crlf = true;
      ++i;
    } else if (text[i] == '\r') {
      cr = true;
    } else if (text[i] == '\n') {
      lf = true;
    }
  }
  // The order is fixed and does not follow the text, so a given mix has one spelling, such as
  // "CRLF+LF". A text without line ends gives "".
  std::string kinds;
  for (auto [set, name] : {std::pair{crlf, "CRLF"}, std::pair{lf, "LF"}, std::pair{cr, "CR"}})
    if (set) kinds += (kinds.empty() ? "" : "+") + std::string(name);
  return kinds;
}

// ResultOf supplies the expected text for many tests by running the command itself. Those tests
// thus compare ways of calling and saving with each other, while the change as such is checked in
// CopyMethodSavesInPlaceKeepingModeAndLineEnds.
class RunTest : public TWexhostTest {
 protected:
  // What a command makes of examples/Stacks.pas with CR LF line ends (--stdout).
  std::string ResultOf(const std::string& item, const std::string& line) {
    // Works on a file of its own, so a test can call it before or after its own run without
    // disturbing the unit it looks at. It does leave Reference.pas in the folder, which matters to
    // a test that compares Listing().
    CopyExample("Stacks.pas", "Reference.pas");
    TProcessResult r = Wexhost({"run", "Reference.pas", "--line", line, "--click", item, "--stdout"});
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function returning a
    // string does not allow.
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
  }
};

TEST_F(RunTest, CopyMethodSavesInPlaceKeepingModeAndLineEnds) {
  CopyExample("Stacks.pas", "Stacks.pas");
  // A mode that a newly created file would hardly get by itself, so a save that puts a new file in
  // the old one's place must carry the mode over.
  ASSERT_EQ(::chmod(Path("Stacks.pas").c_str(), 0640), 0);
  const std::string before = Read("Stacks.pas");

  TProcessResult r = Wexhost({"run", "Stacks.pas", "--line", kMethodLine, "--col", "5", "--click", "Copy Method"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "Stacks.pas: Copy Method changed 8 lines (+8 -0)\n") << "one line of what it did";
  EXPECT_EQ(r.Err, "");

  const std::string after = Read("Stacks.pas");
  EXPECT_NE(after, before);
  // The line end in front ties the match to the start of a line, and the class name to the body,
  // not the declaration. It must occur exactly once.
  EXPECT_EQ(Count(after, "\r\nfunction TStack.Pop: Pointer;\r\nbegin\r\n"), 1u) << after;
  EXPECT_EQ(LineEndKinds(after), "CRLF");
  EXPECT_EQ(Identity("Stacks.pas").Mode, 0640u);
  // registry.ini comes from the run itself, where the settings are stored. Any other name in the
  // folder would be a leftover of the save.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Stacks.pas", "registry.ini"})) << "no temporary file stays";
}

// The line names the item by its caption however it was clicked, and counts
// the lines as --diff shows them.
TEST_F(RunTest, InPlaceRunSaysWhatTheCommandDid) {
  CopyExample("Counters.pas", "Counters.pas", "\n");
  // The item is given as a path, yet the in-place run below must name it by its caption alone,
  // without "Class/".
  TProcessResult diff = Wexhost({"run", "Counters.pas", "--line", "8", "--click",
                                 "Class/Property with Getter and Setter", "--diff"});
  ASSERT_EQ(diff.Status, 0) << diff.Err;
  std::size_t added = 0;
  // Each added line starts with '+' after a line end. The "+++" header follows the "---" line and
  // matches too, hence the one taken off afterwards.
  for (std::size_t at = 0; (at = diff.Out.find("\n+", at)) != std::string::npos; ++at) ++added;
  --added;   // the "+++" header
  // Starting at the first hunk keeps the search out of the header. No removed line may follow,
  // because the sentence expected below takes the number of added lines as the number of changed
  // ones.
  ASSERT_EQ(diff.Out.find("\n-", diff.Out.find("\n@@")), std::string::npos) << "lines added only:\n" << diff.Out;

  TProcessResult r = Wexhost({"run", "Counters.pas", "--line", "8", "--click", "Class/Property with Getter and Setter"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "Counters.pas: Property with Getter and Setter changed " + std::to_string(added) + " lines (+" +
                       std::to_string(added) + " -0)\n");
}

// Two commands on three styles, six runs. Each saved file must equal the CR LF result with only
// its line ends exchanged.
TEST_F(RunTest, FileKeepsItsLineEnds) {
  struct Row {
    const char* name;
    const char* end;
    const char* kinds;
  };
  const Row rows[] = {{"CR LF", "\r\n", "CRLF"}, {"LF", "\n", "LF"}, {"CR", "\r", "CR"}};
  // Each command needs a line it accepts: CopyMethod one with a method, PropertyReadWrite one with
  // a field.
  for (auto [item, line] : {std::pair{"CopyMethod", kMethodLine}, std::pair{"PropertyReadWrite", kFieldLine}}) {
    // Computed once per command, as it does not depend on the style of the row.
    const std::string expected = ResultOf(item, line);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(item) + " on a file with " + row.name + " line ends");
      CopyExample("Stacks.pas", "Unit.pas", row.end);
      TProcessResult r = Wexhost({"run", "Unit.pas", "--line", line, "--click", item});
      ASSERT_EQ(r.Status, 0) << r.Err;
      const std::string saved = Read("Unit.pas");
      // The full comparison below covers this as well, but a wrong style is easier to read as
      // "CRLF+LF" than from two whole units.
      EXPECT_EQ(LineEndKinds(saved), row.kinds);
      EXPECT_EQ(saved, WithEnds(expected, row.end));
    }
  }
}

TEST_F(RunTest, MixedLineEndsTakeTheFirstOne) {
  // The first line ends in CR, the second in CR LF, the others in LF.
  const std::string text = Example("Stacks.pas");
  const std::string head = "unit Stacks;\r\n\r\n";
  // The text is cut at head.size() below, which is right only if the example really begins with
  // these two lines.
  ASSERT_EQ(text.rfind(head, 0), 0u);
  Write("Mixed.pas", "unit Stacks;\r\r\n" + WithEnds(text.substr(head.size()), "\n"));
  TProcessResult r = Wexhost({"run", "Mixed.pas", "--line", kMethodLine, "--click", "CopyMethod"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // A majority rule would give LF here; the single CR at the end of the first line decides for the
  // whole file.
  EXPECT_EQ(Read("Mixed.pas"), WithEnds(ResultOf("CopyMethod", kMethodLine), "\r"));
}

TEST_F(RunTest, StdoutGivesWhatASaveWritesAndLeavesTheFileAlone) {
  CopyExample("Stacks.pas", "Stacks.pas", "\n");
  const auto identity = Identity("Stacks.pas");
  const std::string before = Read("Stacks.pas");

  // This has to run before the save below, which changes the unit. Its output stays in r for the
  // comparison with the saved file.
  TProcessResult r = Wexhost({"run", "Stacks.pas", "--line", kFieldLine, "--click", "PropertyRead", "--stdout"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Identity("Stacks.pas"), identity);
  EXPECT_EQ(Read("Stacks.pas"), before);

  // The same command without --stdout, now writing in place. Its result is checked by status and
  // by the file it leaves.
  ASSERT_EQ(Wexhost({"run", "Stacks.pas", "--line", kFieldLine, "--click", "PropertyRead"}).Status, 0);
  EXPECT_EQ(r.Out, Read("Stacks.pas"));

  // Nothing changed: the file's own bytes.
  CopyExample("Counters.pas", "Counters.pas", "\n");
  // DeleteMethod has no handler, so the buffer stays as loaded, and the LF file must come out with
  // its LF.
  r = Wexhost({"run", "Counters.pas", "--line", "1", "--click", "DeleteMethod", "--stdout"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, Read("Counters.pas"));
}

TEST_F(RunTest, DiffShowsTheChangeAndLeavesTheFileAlone) {
  CopyExample("Stacks.pas", "Stacks.pas");
  const auto identity = Identity("Stacks.pas");

  TProcessResult r = Wexhost({"run", "Stacks.pas", "--line", kMethodLine, "--click", "CopyMethod", "--diff"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Identity("Stacks.pas"), identity);
  // The example has 20 lines, so the old side of the hunk, four lines from 17 on, reaches the end
  // of the file. The count on the new side is left open.
  EXPECT_EQ(r.Out.rfind("--- Stacks.pas\n+++ Stacks.pas\n@@ -17,4 +17,", 0), 0u) << r.Out;
  EXPECT_EQ(Count(r.Out, "\n+function TStack.Pop: Pointer;\r\n"), 1u) << r.Out;
  // The "---" header is the first line of the output and has no line end before it, so it does not
  // count here.
  EXPECT_EQ(Count(r.Out, "\n-"), 0u) << "Copy Method only adds lines";
  EXPECT_EQ(Count(r.Out, "\n end.\r\n"), 1u) << "the context keeps the file's CR LF";

  // Rename has no handler. An empty diff is still a success with status 0.
  r = Wexhost({"run", "Stacks.pas", "--line", kMethodLine, "--click", "Rename", "--diff"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "") << "no change, no diff";
}

// Upper and lower case make no difference, '&' may be given or left out, and a path may be parted
// by '/' or '|'. Names and captions can be mixed within a path, as in "Stavik/copymethod".
TEST_F(RunTest, ItemIsFoundByNameCaptionOrPath) {
  const std::string expected = ResultOf("CopyMethod", kMethodLine);
  for (const char* item : {"CopyMethod", "Copy Method", "Stavik/Copy Method", "StavikMenu/CopyMethod",
                           "copy method", "Stavik/copymethod", "&Copy Method", "S&tavik/&Copy Method",
                           "S&tavik|&Copy Method"}) {
    SCOPED_TRACE(item);
    CopyExample("Stacks.pas", "Stacks.pas");
    TProcessResult r = Wexhost({"run", "Stacks.pas", "--line", kMethodLine, "--click", item, "--stdout"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, expected);
  }
}

// Doing nothing is a success: status 0 and one sentence on standard output. The reason goes to
// standard error where there is one to give. CopyMethod on an implemented method is silent, for
// example, while CompleteMethod names the body it found.
TEST_F(RunTest, UnchangedBufferIsNeverWritten) {
  struct Row {
    const char* name;
    const char* example;
    const char* line;
    const char* item;
    // Differs from `item` where the click used a name: CopyMethod is reported as "Copy Method".
    const char* caption;   // as the line names the item
    // Compared as a whole, so "" demands that nothing was written there.
    const char* err;       // standard error
  };
  const Row rows[] = {
      {"an item without a handler", "Stacks.pas", kMethodLine, "Delete Method", "Delete Method",
       "Delete Method has no handler in Stavik\n"},
      {"a method that is implemented already", "Counters.pas", "10", "CopyMethod", "Copy Method", ""},
      {"a method that has its body, completed", "Counters.pas", "10", "CompleteMethod", "Complete Method",
       "TCounter.Reset has a body already (line 16)\n"},
      {"the menu itself", "Stacks.pas", kMethodLine, "Stavik", "Stavik", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CopyExample(row.example, "Unit.pas", "\n");
    const auto identity = Identity("Unit.pas");
    TProcessResult r = Wexhost({"run", "Unit.pas", "--line", row.line, "--click", row.item});
    EXPECT_EQ(r.Status, 0) << r.Err;
    // Comparing the text alone could not tell a rewrite with the same bytes from no write at all.
    EXPECT_EQ(Identity("Unit.pas"), identity);
    EXPECT_EQ(r.Out, std::string("Unit.pas: ") + row.caption + " changed nothing; the file is left as it was\n");
    EXPECT_EQ(r.Err, row.err);
  }
}

// Status 1 is for a command that ran and raised an error; 2 is for each request refused because of
// its arguments, its file or its package. Whatever the cause, standard output stays empty and
// Stacks.pas stays untouched.
TEST_F(RunTest, EveryFailureHasItsStatusAndNamesWhatWasWrong) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;   // expected in standard error
  };
  // A library that exists but is no package, in contrast to Missing.so, which does not exist.
  const std::string lib = BuildLibrary("libota.so");
  const Row rows[] = {
      {"the command raised", {"run", "Stacks.pas", "--line", "3", "--click", "CopyMethod"}, 1,
       "Must be over method line"},
      {"a property command raised", {"run", "Stacks.pas", "--line", "12", "--click", "Property Read"}, 1,
       "Must be over property attribute starting by F"},
      {"unknown item", {"run", "Stacks.pas", "--line", "3", "--click", "Nope"}, 2, "unknown menu item 'Nope'"},
      {"ambiguous item", {"run", "Stacks.pas", "--line", "3", "--click", "property read write"}, 2,
       "ambiguous menu item 'property read write'"},
      {"missing file", {"run", "Missing.pas", "--line", "1", "--click", "CopyMethod"}, 2, "'Missing.pas'"},
      {"a directory", {"run", "Folder", "--line", "1", "--click", "CopyMethod"}, 2, "'Folder': is a directory"},
      {"a named pipe", {"run", "Pipe.pas", "--line", "1", "--click", "CopyMethod"}, 2, "'Pipe.pas': not a regular file"},
      {"not text", {"run", "Binary.pas", "--line", "1", "--click", "CopyMethod"}, 2, "'Binary.pas': not a text file"},
      {"line past the end", {"run", "Stacks.pas", "--line", "22", "--click", "CopyMethod"}, 2, "line 22"},
      {"the empty line after the last line end", {"run", "Stacks.pas", "--line", "21", "--click", "CopyMethod"}, 2,
       "wexhost: line 21 is past the end of Stacks.pas (20 lines)\n"},
      {"line 1 of an empty file", {"run", "Empty.pas", "--line", "1", "--click", "CopyMethod"}, 2,
       "wexhost: line 1 is past the end of Empty.pas (0 lines)\n"},
      {"a read-only file", {"run", "ReadOnly.pas", "--line", "14", "--click", "CopyMethod"}, 2,
       "wexhost: ReadOnly.pas is read-only\n"},
      {"a hexadecimal line", {"run", "Stacks.pas", "--line", "0x0e", "--click", "CopyMethod"}, 2,
       "--line: '0x0e' is not a plain decimal number"},
      {"a line with a sign", {"run", "Stacks.pas", "--line", "+14", "--click", "CopyMethod"}, 2,
       "--line: '+14' is not a plain decimal number"},
      {"a line with a blank", {"run", "Stacks.pas", "--line", " 14", "--click", "CopyMethod"}, 2,
       "--line: ' 14' is not a plain decimal number"},
      {"an octal-looking column", {"run", "Stacks.pas", "--line", "14", "--col", "0x5", "--click", "CopyMethod"}, 2,
       "--col: '0x5' is not a plain decimal number"},
      {"control characters in the item", {"run", "Stacks.pas", "--line", "14", "--click", "Copy\x1b[2J\rMethod"}, 2,
       "unknown menu item 'Copy\\x1b[2J\\x0dMethod'"},
      {"control characters in the file name", {"run", "Gone\a\n.pas", "--line", "1", "--click", "CopyMethod"}, 2,
       "cannot open 'Gone\\x07\\x0a.pas'"},
      {"line 0", {"run", "Stacks.pas", "--line", "0", "--click", "CopyMethod"}, 2, "--line"},
      {"column 0", {"run", "Stacks.pas", "--line", "1", "--col", "0", "--click", "CopyMethod"}, 2, "--col"},
      {"no line", {"run", "Stacks.pas", "--click", "CopyMethod"}, 2, "--line"},
      {"no item", {"run", "Stacks.pas", "--line", "14"}, 2, "--click"},
      {"--stdout and --diff", {"run", "Stacks.pas", "--line", "14", "--click", "CopyMethod", "--stdout", "--diff"}, 2,
       "--stdout"},
      {"no command", {}, 2, "a command is required"},
      {"unknown command", {"frob"}, 2, "frob"},
      {"package that is not one", {"--package", lib, "run", "Stacks.pas", "--line", "14", "--click", "CopyMethod"}, 2,
       "cannot load package"},
      {"package that is missing", {"run", "Stacks.pas", "--line", "14", "--click", "CopyMethod", "--package",
                                   "Missing.so"}, 2, "'Missing.so'"},
  };
  // The rows above only name files; these are made once for all of them, because no row may change
  // any. Missing.pas, Missing.so and the name with control characters are left out on purpose,
  // since their rows expect them to be absent.
  CopyExample("Stacks.pas", "Stacks.pas");
  ASSERT_EQ(::mkdir(Path("Folder").c_str(), 0755), 0);
  // Opening a pipe for reading normally waits until someone writes to it, and nobody does here.
  // The run has to end with a message and must not hang.
  ASSERT_EQ(::mkfifo(Path("Pipe.pas").c_str(), 0644), 0);
  // The length is given because a string built from the bare literal would end at the zero byte.
  // The 21 bytes are 14 for the first line, the zero byte, a CR LF and "end.".
  Write("Binary.pas", std::string("unit Binary;\r\n\0\r\nend.\r\n", 21));
  Write("Empty.pas", "");
  CopyExample("Stacks.pas", "ReadOnly.pas");
  ASSERT_EQ(::chmod(Path("ReadOnly.pas").c_str(), 0444), 0);
  const std::string readOnly = Read("ReadOnly.pas");
  // Taken after the set-up, so that any later difference comes from one of the runs.
  const auto identity = Identity("Stacks.pas");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TProcessResult r = Wexhost(row.args);
    EXPECT_EQ(r.Status, row.status);
    EXPECT_NE(r.Err.find(row.message), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Identity("Stacks.pas"), identity);
    // The names with control characters must appear escaped, ESC as the four characters \x1b. LF
    // is not in the set, because the messages themselves end with one.
    EXPECT_EQ(r.Err.find_first_of("\x1b\a\r"), std::string::npos) << "a control character reached the terminal";
  }
  EXPECT_EQ(Read("ReadOnly.pas"), readOnly);
}

// The counterpart of the read-only row above: without --force the same command ends with status 2.
// The file must be read-only again after the save.
TEST_F(RunTest, ForceSavesAReadOnlyFileAndKeepsItsMode) {
  CopyExample("Stacks.pas", "Stacks.pas");
  ASSERT_EQ(::chmod(Path("Stacks.pas").c_str(), 0444), 0);
  TProcessResult r = Wexhost({"run", "Stacks.pas", "--line", kMethodLine, "--click", "CopyMethod", "--force"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Read("Stacks.pas"), ResultOf("CopyMethod", kMethodLine));
  EXPECT_EQ(Identity("Stacks.pas").Mode, 0444u);
}

TEST_F(RunTest, FailedSaveLeavesTheFileWhole) {
  CopyExample("Stacks.pas", "Stacks.pas");
  const std::string before = Read("Stacks.pas");
  // The new text is longer than the file may grow: writing it fails midway.
  TSpawnOptions tight;
  // 16 bytes more than the present text. The heading that Copy Method adds, "function TStack.Pop:
  // Pointer;", has 29 by itself, so the new text cannot fit.
  tight.FileSizeLimit = static_cast<long>(before.size()) + 16;
  TProcessResult r = Wexhost({"run", "Stacks.pas", "--line", kMethodLine, "--click", "CopyMethod"}, tight);
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Out, "") << "a save that failed says nothing was done";
  EXPECT_NE(r.Err.find("cannot save"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("Stacks.pas"), std::string::npos) << r.Err;
  // The old text can survive only if the new one is first written somewhere else and takes its
  // place when complete.
  EXPECT_EQ(Read("Stacks.pas"), before);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Stacks.pas", "registry.ini"})) << "no temporary file stays";
}

// Putting a new file in place of the given path would replace the link and leave Real.pas with the
// old text. The save must change the file that the link leads to.
TEST_F(RunTest, SaveFollowsASymbolicLink) {
  CopyExample("Stacks.pas", "Real.pas");
  // A relative target is looked up from the link's own folder, so it needs no Path().
  ASSERT_EQ(::symlink("Real.pas", Path("Link.pas").c_str()), 0);
  TProcessResult r = Wexhost({"run", "Link.pas", "--line", kMethodLine, "--click", "CopyMethod"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  struct stat st{};
  // lstat describes the link itself; stat would follow it and report Real.pas as a regular file.
  ASSERT_EQ(::lstat(Path("Link.pas").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  EXPECT_EQ(Read("Real.pas"), ResultOf("CopyMethod", kMethodLine));
}

}  // namespace
