// A command that edits the document and the include file beside it (the
// fixture's "Note In Both"): one workspace edit that changes both, the
// include file open in the client (its version, its text) or not (read from
// disk, version null), in the documents' own line ends; nothing written.

#include <gtest/gtest.h>

#include <filesystem>

#include "lsp/EditorCommandServer.h"
#include "lsp_support.h"
#include "ota/SourcePathsIntf.h"

namespace {

const std::string kUnit = "unit U;\n{$i U.inc}\nend.\n";
const std::string kInclude = "procedure P;\nbegin\nend;\n";

// The text with every LF made `end`.
std::string Ends(const std::string& text, const std::string& end) {
  std::string out;
  for (const char c : text) out += c == '\n' ? end : std::string(1, c);
  return out;
}

class LspTwoFilesTest : public TLspTest {
 protected:
  std::string Uri(const std::string& name) const { return "file://" + Folder() + "/" + name; }
  LanguageServerOptions FixtureOptions() const {
    LanguageServerOptions options = Options();
    options.Packages = {FixturePackagePath("FixtureTwoFiles")};
    return options;
  }
  json ResolveRequest(int version = 1) const {
    return {{"title", "Note In Both"},
            {"kind", "refactor.rewrite"},
            {"data", {{"uri", Uri("U.pas")}, {"line", 0}, {"item", "FixtureBothItem"}, {"version", version}}}};
  }
};

TEST_F(LspTwoFilesTest, OneResolvedEditChangesTheUnitAndTheIncludeFileFromDisk) {
  for (const std::string end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    WriteFileBytes(Folder() + "/U.inc", Ends(kInclude, end));
    json capabilities = TLspScript::NeovimCapabilities();
    capabilities["workspace"]["workspaceEdit"] = {{"documentChanges", true}};
    TLspScript script;
    script.Initialize(capabilities);
    script.Open(Uri("U.pas"), Ends(kUnit, end), 3);
    const int resolved = script.Request("codeAction/resolve", ResolveRequest(3));
    script.ShutdownAndExit();
    ASSERT_EQ(script.Run(FixtureOptions()), 0) << script.Log;

    const json& edit = script.ResultOf(resolved)["edit"];
    ASSERT_EQ(edit["documentChanges"].size(), 2u) << edit.dump();
    EXPECT_EQ(edit["documentChanges"][0]["textDocument"], (json{{"uri", Uri("U.pas")}, {"version", 3}}));
    EXPECT_EQ(edit["documentChanges"][1]["textDocument"], (json{{"uri", Uri("U.inc")}, {"version", nullptr}}));
    EXPECT_EQ(ApplyLspEdits(Ends(kUnit, end), EditsFor(edit, Uri("U.pas"))), Ends(kUnit + "// noted\n", end));
    EXPECT_EQ(ApplyLspEdits(Ends(kInclude, end), EditsFor(edit, Uri("U.inc"))),
              Ends(kInclude + "// noted in U.pas\n", end));
    EXPECT_EQ(ReadFileBytes(Folder() + "/U.inc"), Ends(kInclude, end)) << "the server writes no file";
  }
}

// The include file open in the client with text of its own: the edit is on
// that text and names its version; the buffers keep the client's texts, so
// a second run gives the same edit.
TEST_F(LspTwoFilesTest, AnIncludeOpenInTheClientIsEditedAsTheClientHasIt) {
  WriteFileBytes(Folder() + "/U.inc", kInclude);
  const std::string clientInclude = "{ unsaved }\r\n" + Ends(kInclude, "\r\n");
  json capabilities = TLspScript::NeovimCapabilities();
  capabilities["textDocument"]["codeAction"].erase("resolveSupport");
  capabilities["workspace"]["workspaceEdit"] = {{"documentChanges", true}};
  TLspScript script;
  script.Initialize(capabilities);
  script.Open(Uri("U.pas"), kUnit);
  script.Open(Uri("U.inc"), clientInclude, 7);
  const json arguments = {Uri("U.pas"), 0, "FixtureBothItem"};
  int first = 0, second = 0;
  for (int* id : {&first, &second})
    script.Then([&, id](TLspScript& s) {
      return s.RequestText("workspace/executeCommand", {{"command", "wexhost.run"}, {"arguments", arguments}}, id);
    });
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(FixtureOptions()), 0) << script.Log;

  const std::vector<json> applies = script.Messages("workspace/applyEdit");
  ASSERT_EQ(applies.size(), 2u);
  EXPECT_EQ(applies[0]["params"], applies[1]["params"]) << "the first run left the buffers as the client has them";
  const json& edit = applies[0]["params"]["edit"];
  ASSERT_EQ(edit["documentChanges"].size(), 2u) << edit.dump();
  EXPECT_EQ(edit["documentChanges"][1]["textDocument"], (json{{"uri", Uri("U.inc")}, {"version", 7}}));
  EXPECT_EQ(ApplyLspEdits(kUnit, EditsFor(edit, Uri("U.pas"))), kUnit + "// noted\n");
  EXPECT_EQ(ApplyLspEdits(clientInclude, EditsFor(edit, Uri("U.inc"))), clientInclude + "// noted in U.pas\r\n");
}

TEST_F(LspTwoFilesTest, AClientWithoutDocumentChangesGetsTheChangesOfBothUris) {
  WriteFileBytes(Folder() + "/U.inc", kInclude);
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(Uri("U.pas"), kUnit);
  const int resolved = script.Request("codeAction/resolve", ResolveRequest());
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(FixtureOptions()), 0) << script.Log;
  const json& edit = script.ResultOf(resolved)["edit"];
  ASSERT_TRUE(edit.contains("changes")) << edit.dump();
  EXPECT_EQ(edit["changes"].size(), 2u);
  EXPECT_EQ(ApplyLspEdits(kInclude, EditsFor(edit, Uri("U.inc"))), kInclude + "// noted in U.pas\n");
}

// The host's message when the include file is missing, and no edit.
TEST_F(LspTwoFilesTest, AMissingIncludeFileIsShownAndChangesNothing) {
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(Uri("U.pas"), kUnit);
  const int resolved = script.Request("codeAction/resolve", ResolveRequest());
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(FixtureOptions()), 0) << script.Log;
  EXPECT_FALSE(script.ResultOf(resolved).contains("edit"));
  const std::vector<json> shown = script.Messages("window/showMessage");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["params"]["message"], "cannot read " + Folder() + "/U.inc");
}

// The packages' source paths: the server's own, then the client's
// initializationOptions; its fpcSource replaces the server's unless that was
// fixed. None once the server stopped.
TEST_F(LspTwoFilesTest, TheClientsSourcePathsComeAfterTheServersOwn) {
  const std::string here = std::filesystem::current_path().string();
  for (const bool fixed : {false, true}) {
    SCOPED_TRACE(fixed ? "fpc-source fixed" : "fpc-source not fixed");
    LanguageServerOptions options = FixtureOptions();
    options.Sources.UnitPath = {"/server/units"};
    options.Sources.FpcSource = "/server/fpc";
    options.FpcSourceFixed = fixed;
    TLspScript script;
    script.Request("initialize", {{"processId", nullptr},
                                  {"rootUri", nullptr},
                                  {"capabilities", TLspScript::NeovimCapabilities()},
                                  {"initializationOptions",
                                   {{"unitPath", {"rel/units", "/client/units"}},
                                    {"includePath", {"/client/inc"}},
                                    {"fpcSource", Folder()}}}});
    script.Notify("initialized", json::object());
    script.Open(Uri("U.pas"), kUnit);
    const json action = {{"title", "Source Paths"},
                         {"kind", "refactor.rewrite"},
                         {"data", {{"uri", Uri("U.pas")}, {"line", 0}, {"item", "FixtureSourcePathsItem"}, {"version", 1}}}};
    const int resolved = script.Request("codeAction/resolve", action);
    script.ShutdownAndExit();
    ASSERT_EQ(script.Run(options), 0) << script.Log;
    EXPECT_EQ(ApplyLspEdits(kUnit, EditsFor(script.ResultOf(resolved)["edit"], Uri("U.pas"))),
              "unit: /server/units\nunit: " + here + "/rel/units\nunit: /client/units\ninclude: /client/inc\nfpc: " +
                  (fixed ? std::string("/server/fpc") : Folder()) + "\n" + kUnit);
    EXPECT_TRUE(SourcePaths().UnitPath.empty()) << "the server took its paths back";
  }
}

// The buffer of a document that is a file has the file's name: the URI's
// path, decoded; a URI of another scheme or host has none.
TEST(LspFileUris, PathsOfFileUrisAndBack) {
  const std::pair<const char*, const char*> paths[] = {
      {"file:///a/My%20Unit.pas", "/a/My Unit.pas"},
      {"file://localhost/src/U.pas", "/src/U.pas"},
      {"file:///src/U.pas?x#y", "/src/U.pas"},
      {"file://server/src/U.pas", ""},
      {"untitled:Untitled-1", ""},
      {"file:///a%00b.pas", ""},
  };
  for (const auto& [uri, path] : paths) EXPECT_EQ(FilePathOfUri(uri), path) << uri;
  EXPECT_EQ(FileUriOfPath("/a/My Unit+%.pas"), "file:///a/My%20Unit%2B%25.pas");
  EXPECT_EQ(FilePathOfUri(FileUriOfPath("/x/\xC3\xA4 #?.inc")), "/x/\xC3\xA4 #?.inc");
}

}  // namespace
