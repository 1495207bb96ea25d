// The template formatting rule and the project name of a file; no host needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Wex.h"

namespace {

/// The formatted text, or "fail: <message>" when the formatter raised.
std::string Outcome(const std::string& templateText, const std::vector<std::string>& args) {
  // SetText breaks the text into lines and the formatter joins them again with CR LF, so a lone CR
  // or LF comes back as CR LF and an unfinished last line gains a line end.
  TStringList lines;
  lines.SetText(templateText);
  try {
    return FormatCreatorTemplate(lines, args);
  } catch (const EConvertError& e) {
    // The prefix puts success and failure into one string, so a table row can expect either. An
    // exception of another class is not caught here and fails the test.
    return "fail: " + e.Message();
  }
}

TEST(CreatorTemplate, FormatsTheLinesWithTheirLineEnds) {
  struct Row {
    const char* name;
    std::string templateText;
    std::vector<std::string> args;
    std::string expected;
  };
  // An indexed directive moves the position that plain ones continue from. In "%1:s %s %0:s" over
  // a, b, c the index 1 takes b, the plain one goes on to c, and index 0 goes back to a. The
  // failing rows quote the format with CR LF at its end because the joined lines, not the text
  // passed in, are what gets formatted.
  const std::vector<Row> rows = {
      {"empty template", "", {"Demo"}, ""},
      {"last line without line end", "program %s;\r\nbegin\r\nend.", {"Demo"}, "program Demo;\r\nbegin\r\nend.\r\n"},
      {"lone CR and lone LF become CR LF", "a\rb\nc", {}, "a\r\nb\r\nc\r\n"},
      {"indexed, then plain continues", "%1:s %s %0:s", {"a", "b", "c"}, "b c a\r\n"},
      {"percent", "100%% %s", {"x"}, "100% x\r\n"},
      {"an empty line stays", "\r\n", {}, "\r\n"},
      {"index beyond the arguments", "unit %3:s;", {"a", "b", "c"},
       "fail: Format 'unit %3:s;\r\n' invalid or incompatible with argument"},
      {"a conversion a string does not allow", "%d", {"a"},
       "fail: Format '%d\r\n' invalid or incompatible with argument"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Outcome(row.templateText, row.args), row.expected);
  }
}

TEST(CreatorTemplate, CutsAtTheTemplateLengthPlus1024) {
  const std::string name(2000, 'x');
  TStringList lines;
  lines.SetText("program %s;\r\nend.\r\n");
  // The template text is 19 characters, so the capacity is 1043. The full output would be 17 fixed
  // characters plus 2000, which is 2017, and has to lose its tail.
  const std::size_t capacity = lines.Text().size() + 1024;
  const std::string full = "program " + name + ";\r\nend.\r\n";

  const std::string cut = FormatCreatorTemplate(lines, std::vector<std::string>{name});
  EXPECT_EQ(cut.size(), capacity);
  EXPECT_EQ(cut, full.substr(0, capacity));

  // Output of exactly the capacity is whole.
  const std::string fits(capacity - (full.size() - name.size()), 'y');
  // The argument is 1043 - 17 = 1026 characters long, so the output fills the capacity to the last
  // character and still ends with the template's own ending.
  const std::string whole = FormatCreatorTemplate(lines, std::vector<std::string>{fits});
  EXPECT_EQ(whole.size(), capacity);
  EXPECT_TRUE(whole.ends_with(";\r\nend.\r\n"));
}

TEST(CreatorTemplate, ProjectNameOfAFile) {
  struct Row {
    const char* path;
    const char* expected;
  };
  // A backslash, a slash or a drive colon ends the directory part. Just the last extension is
  // dropped, so My.Demo keeps its inner dot, and a dot in a directory name such as dir.x does not
  // count.
  const std::vector<Row> rows = {
      {"C:\\Projects\\Demo.dpr", "Demo"},
      {"/home/jane/Demo.dpr", "Demo"},
      {"C:Demo.dpr", "Demo"},
      {"Demo.dpr", "Demo"},
      {"Demo", "Demo"},
      {"C:\\a.b\\My.Demo.dpr", "My.Demo"},
      {"C:\\dir.x\\Demo", "Demo"},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(ProjectNameOfFile(row.path), row.expected);
  }
}

}  // namespace
