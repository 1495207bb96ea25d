// ClassTools through the language server on a unit whose bodies stand in an
// include file beside it: Complete Class writes the new bodies into that
// file (one workspace edit, nothing written to disk), and navigation goes
// there.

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

// Go to implementation from a declaration whose body stands in the include
// file: the include file's URI and the name in its heading.
TEST_F(ClassToolsIncludeFileTest, ImplementationGoesIntoTheIncludeFile) {
  WriteFileBytes(Folder() + "/stacks.inc", kInclude);
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(Uri("Stacks.pas"), kUnit);
  const int found = script.Request("textDocument/implementation",
                                   {{"textDocument", {{"uri", Uri("Stacks.pas")}}},
                                    {"position", {{"line", 5}, {"character", 16}}}});
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(WithClassTools()), 0) << script.Log;
  const json& location = script.ResultOf(found);
  EXPECT_EQ(location["uri"], Uri("stacks.inc")) << location.dump();
  EXPECT_EQ(location["range"], (json{{"start", {{"line", 0}, {"character", 17}}}, {"end", {{"line", 0}, {"character", 21}}}}));
}

// The diagnostics see the bodies of the include file: only the method
// without a body anywhere is flagged.
TEST_F(ClassToolsIncludeFileTest, DiagnosticsCountTheBodiesOfTheIncludeFile) {
  WriteFileBytes(Folder() + "/stacks.inc", kInclude);
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(Uri("Stacks.pas"), kUnit);
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(WithClassTools()), 0) << script.Log;
  const std::vector<json> published = script.Messages("textDocument/publishDiagnostics");
  ASSERT_FALSE(published.empty());
  std::vector<std::string> messages;
  for (const json& d : published.front()["params"]["diagnostics"]) messages.push_back(d["message"]);
  EXPECT_EQ(messages, (std::vector<std::string>{"`TStack.Clear` is declared but has no body"}));
}

}  // namespace
