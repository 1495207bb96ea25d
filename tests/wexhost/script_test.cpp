// `wexhost script`: sessions of commands from a file or standard input.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "WexhostProcess.h"

namespace {

// Runs wexhost in script mode on small command sessions and checks exit status, both output
// streams and the files left on disk. Each test starts with its own copy of Stacks.pas, whose text
// original_ keeps for comparison. The expected result of Copy Method comes from CopiedMethod,
// which performs the same click through the run command, so the two ways of driving the host are
// held to the same text. The failure tests also check that the opened file stays as it was.
class ScriptTest : public TWexhostTest {
 protected:
  void SetUp() override {
    TWexhostTest::SetUp();
    CopyExample("Stacks.pas", "Stacks.pas");
    // Read back from the copy, not from the example, so later comparisons use the text the host
    // really opens.
    original_ = Read("Stacks.pas");
  }
  // What Copy Method on line 14 makes of examples/Stacks.pas.
  std::string CopiedMethod() {
    // Works on a second file, so that calling it before or after a script leaves Stacks.pas alone.
    CopyExample("Stacks.pas", "Reference.pas");
    TProcessResult r = Wexhost({"run", "Reference.pas", "--line", "14", "--click", "CopyMethod", "--stdout"});
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
  }
  std::string original_;
};

TEST_F(ScriptTest, ClickPrintUndoRedoSave) {
  const std::string copied = CopiedMethod();
  Write("session.wex",
        "# Copy Method, looked at before and after undo and redo\n"
        "\n"
        "open Stacks.pas\n"
        "  cursor 14 5\n"
        "click Stavik/Copy Method\n"
        "print\n"
        "undo\n"
        "print\n"
        "redo\n"
        "save\n"
        "close\n");
  TProcessResult r = Wexhost({"script", "session.wex"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  // The first print shows the buffer after the click, the second after the undo. Redo prints
  // nothing; its effect shows only in the saved file below.
  EXPECT_EQ(r.Out, copied + original_);
  EXPECT_EQ(Read("Stacks.pas"), copied);
}

TEST_F(ScriptTest, ReadsStandardInput) {
  TSpawnOptions options;
  options.Stdin = "open Stacks.pas\r\ncursor 14\r\nclick CopyMethod\r\nundo\r\nsave\r\n";
  // Comparing contents would not be enough here: a save that rewrote the same bytes would pass
  // too.
  const auto identity = Identity("Stacks.pas");
  TProcessResult r = Wexhost({"script", "-"}, options);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Identity("Stacks.pas"), identity) << "undone: the buffer equals the file, nothing is written";
}

TEST_F(ScriptTest, WorksOnTheFileOpenedLast) {
  // Copied with LF line ends, which the last check of this test relies on.
  CopyExample("Counters.pas", "Counters.pas", "\n");
  // Stacks.pas is opened, left for Counters.pas and opened again, so each click must act on the
  // file named by the latest open. The cursor is set anew after each switch.
  Write("two.wex",
        "open Stacks.pas\n"
        "open Counters.pas\n"
        "cursor 8\n"
        "click Property read\n"
        "save\n"
        "open Stacks.pas\n"
        "cursor 14\n"
        "click Copy Method\n"
        "save\n");
  TProcessResult r = Wexhost({"script", "two.wex"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Read("Stacks.pas"), CopiedMethod());
  const std::string counters = Read("Counters.pas");
  EXPECT_NE(counters.find("property Count : Integer read FCount"), std::string::npos) << counters;
  EXPECT_EQ(counters.find('\r'), std::string::npos) << "Counters.pas keeps its LF line ends";
}

TEST_F(ScriptTest, SaveToAnotherFile) {
  // The quotes keep a file name with spaces together as one argument.
  Write("saveas.wex", "open Stacks.pas\ncursor 14\nclick CopyMethod\nsave \"Copy of Stacks.pas\"\n");
  TProcessResult r = Wexhost({"script", "saveas.wex"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Read("Copy of Stacks.pas"), CopiedMethod());
  EXPECT_EQ(Read("Stacks.pas"), original_);
}

TEST_F(ScriptTest, ListsMenuAndExperts) {
  Write("lists.wex", "menu\nexperts\n");
  TProcessResult r = Wexhost({"script", "lists.wex"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("StavikMenu \"S&tavik\"\n  CopyMethod \"&Copy Method\"\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("Name: WexAddStavik\n"), std::string::npos) << r.Out;
}

TEST_F(ScriptTest, StopsAtTheFirstFailingLineAndNamesIt) {
  struct Row {
    const char* name;
    const char* script;   // every script ends with a save that must not run
    int status;
    const char* message;
  };
  const Row rows[] = {
      {"unknown command", "open Stacks.pas\nfrob 3\nsave\n", 2,
       "wexhost: stop.wex:2: frob 3: unknown command 'frob'"},
      {"the click raised", "open Stacks.pas\ncursor 3\nclick CopyMethod\nsave\n", 1,
       "stop.wex:3: click CopyMethod: the clicked command raised"},
      {"nothing to undo", "open Stacks.pas\nundo\nsave\n", 2, "stop.wex:2: undo: nothing to undo"},
      {"nothing to redo", "open Stacks.pas\ncursor 14\nclick CopyMethod\nredo\nsave\n", 2,
       "stop.wex:4: redo: nothing to redo"},
      {"no file open", "# nothing opened\ncursor 14\nsave\n", 2, "stop.wex:2: cursor 14: no file is open"},
      {"closed file", "open Stacks.pas\ncursor 14\nclick CopyMethod\nclose\nsave\n", 2,
       "stop.wex:5: save: no file is open"},
      {"missing file", "open Missing.pas\nsave\n", 2, "stop.wex:1: open Missing.pas: cannot open 'Missing.pas'"},
      {"not a number", "open Stacks.pas\ncursor x\nsave\n", 2, "stop.wex:2: cursor x: line 'x' is not a number"},
      {"blank quoted line", "open Stacks.pas\ncursor \" \"\nsave\n", 2, "stop.wex:2: cursor \" \": cursor takes LINE [COL]"},
      {"line past the end", "open Stacks.pas\ncursor 99\nsave\n", 2, "stop.wex:2: cursor 99: line 99 is past the end"},
      {"unknown item", "open Stacks.pas\nclick Frob\nsave\n", 2, "stop.wex:2: click Frob: unknown menu item 'Frob'"},
      {"argument where none belongs", "open Stacks.pas\nundo 2\nsave\n", 2, "stop.wex:2: undo 2: undo takes no argument"},
      {"argument missing", "open\nsave\n", 2, "stop.wex:1: open: open needs an argument"},
  };
  // Taken once before the loop, since all rows share this file. In "closed file" the click has
  // already changed the buffer, so the check also shows that close discards the edit.
  const auto identity = Identity("Stacks.pas");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Write("stop.wex", row.script);
    TProcessResult r = Wexhost({"script", "stop.wex"});
    EXPECT_EQ(r.Status, row.status);
    EXPECT_NE(r.Err.find(row.message), std::string::npos) << r.Err;
    EXPECT_EQ(Identity("Stacks.pas"), identity);
  }
}

TEST_F(ScriptTest, RaisedClickShowsTheMessageAsTheApplicationDoes) {
  Write("raise.wex", "open Stacks.pas\ncursor 3\nclick CopyMethod\n");
  TProcessResult r = Wexhost({"script", "raise.wex"});
  EXPECT_EQ(r.Status, 1);
  // rfind with position 0 matches only at the start, so the exception's message must come first,
  // on a line of its own.
  EXPECT_EQ(r.Err.rfind("Must be over method line\n", 0), 0u) << r.Err;
}

TEST_F(ScriptTest, FailedSaveLeavesTheTargetAlone) {
  // A directory occupies the name that the first row saves to.
  ASSERT_EQ(::mkdir(Path("Out.pas").c_str(), 0755), 0);
  struct Row {
    const char* name;
    const char* target;
    const char* message;
  };
  const Row rows[] = {
      {"the target is a directory", "Out.pas", "cannot save 'Out.pas': is a directory"},
      {"the target's parent is a file", "Stacks.pas/Out.pas", "cannot save 'Stacks.pas/Out.pas'"},
      {"the target's folder is missing", "Missing/Out.pas", "cannot save 'Missing/Out.pas'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Write("save.wex", std::string("open Stacks.pas\ncursor 14\nclick CopyMethod\nsave ") + row.target + "\n");
    TProcessResult r = Wexhost({"script", "save.wex"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find(row.message), std::string::npos) << r.Err;
    EXPECT_EQ(Read("Stacks.pas"), original_);
    struct stat st{};
    // Out.pas must still be a directory after every row, not replaced by a saved file.
    EXPECT_TRUE(::stat(Path("Out.pas").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
  }
  // The list is exact, so a leftover file of any name fails it. save.wex appears once because each
  // row overwrites it.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Out.pas", "Stacks.pas", "registry.ini", "save.wex"}))
      << "no temporary file stays";
}

TEST_F(ScriptTest, MissingScriptIsAUsageError) {
  TProcessResult r = Wexhost({"script", "Missing.wex"});
  EXPECT_EQ(r.Status, 2);
  EXPECT_NE(r.Err.find("'Missing.wex'"), std::string::npos) << r.Err;
}

}  // namespace
