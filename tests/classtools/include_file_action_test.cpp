// Complete Class through the language server on a unit whose bodies stand
// in an include file beside it: the new bodies go into that file, both
// changes come as one workspace edit, and nothing is written to disk.

#include <gtest/gtest.h>

#include "lsp_support.h"

namespace {

const std::string kUnit =
    "unit Stacks;\n"
    "{$mode objfpc}{$H+}\n"
    "interface\n"
    "type\n"
    "  TStack = class\n"      // line 4
    "    procedure Push(X: Integer);\n"
    "    procedure Clear;\n"
    "  end;\n"
    "implementation\n"
    "{$i stacks.inc}\n"
    "end.\n";
const std::string kInclude = "procedure TStack.Push(X: Integer);\nbegin\nend;\n";

class ClassToolsIncludeFileTest : public TLspTest {
 protected:
  std::string Uri(const std::string& name) const { return "file://" + Folder() + "/" + name; }
  LanguageServerOptions WithClassTools() const {
    LanguageServerOptions options = Options();
    options.Packages.push_back((BuildDir() / "lib" / "libClassTools.so").string());
    return options;
  }
};

TEST_F(ClassToolsIncludeFileTest, CompleteClassWritesTheBodyIntoTheIncludeFile) {
  WriteFileBytes(Folder() + "/stacks.inc", kInclude);
  json capabilities = TLspScript::NeovimCapabilities();
  capabilities["workspace"]["workspaceEdit"] = {{"documentChanges", true}};
  TLspScript script;
  script.Initialize(capabilities);
  script.Open(Uri("Stacks.pas"), kUnit, 2);
  const json arguments = {Uri("Stacks.pas"), 4, "CompleteClass"};
  script.Then([&](TLspScript& s) {
    return s.RequestText("workspace/executeCommand", {{"command", "wexhost.run"}, {"arguments", arguments}});
  });
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(WithClassTools()), 0) << script.Log;

  const std::vector<json> applies = script.Messages("workspace/applyEdit");
  ASSERT_EQ(applies.size(), 1u) << script.Log;
  const json& edit = applies[0]["params"]["edit"];
  EXPECT_TRUE(EditsFor(edit, Uri("Stacks.pas")).empty()) << "the unit keeps its text: " << edit.dump();
  EXPECT_EQ(ApplyLspEdits(kInclude, EditsFor(edit, Uri("stacks.inc"))),
            kInclude + "\nprocedure TStack.Clear;\nbegin\nend;\n");
  EXPECT_EQ(ReadFileBytes(Folder() + "/stacks.inc"), kInclude) << "the server writes no file";
}

}  // namespace
