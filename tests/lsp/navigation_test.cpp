// Navigation through the language server with ClassTools loaded: from a
// declaration to its body, from a body's heading to its declaration, each
// overload to its own counterpart, null where there is nothing, on LF,
// CR LF and CR documents whose lines hold multi-byte characters before the names.

#include <gtest/gtest.h>

#include "lsp_support.h"

namespace {

const std::string kUri = "file:///work/src/Shapes.pas";

const std::string kShapes =
    "unit Shapes;\n"                                                  // 0
    "{$mode objfpc}{$H+}\n"
    "interface\n"
    "type\n"
    "  TShape = class\n"
    "  public\n"                                                      // 5
    "    procedure {\xE2\x82\xAC} Move(X: Integer); overload;\n"
    "    procedure Move(X, Y: Integer); overload;\n"
    "    function Area: Double;\n"
    "  end;\n"
    "\n"                                                              // 10
    "procedure {Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80} Draw(S: TShape);\n"
    "\n"
    "implementation\n"
    "\n"
    "procedure {\xC3\xA9} TShape.Move(X: Integer);\n"                 // 15
    "begin\n"
    "end;\n"
    "\n"
    "procedure TShape.Move(X, Y: Integer);\n"
    "begin\n"                                                         // 20
    "end;\n"
    "\n"
    "function TShape.Area: Double;\n"
    "begin\n"
    "  Result := 0;\n"                                                // 25
    "end;\n"
    "\n"
    "procedure Draw(S: TShape);\n"
    "begin\n"
    "end;\n"                                                          // 30
    "\n"
    "end.\n";

json Position(int line, int character) { return {{"line", line}, {"character", character}}; }

json At(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}}, {"position", Position(line, character)}};
}

struct TNavigationCase {
  const char* Method;
  int Line, Character;    // asked at
  int ToLine, ToCharacter;  // answered: the name's start in UTF-16 units; ToLine -1 for null
  const char* Name;
};

const TNavigationCase kCases[] = {
    // A declaration goes to its body; the overloads each to their own.
    {"textDocument/implementation", 6, 4, 15, 21, "Move"},    // é before the name: 2 bytes, 1 unit
    {"textDocument/implementation", 7, 30, 19, 17, "Move"},
    {"textDocument/implementation", 8, 0, 23, 16, "Area"},
    {"textDocument/implementation", 11, 0, 28, 10, "Draw"},
    // A body's heading goes to its declaration.
    {"textDocument/declaration", 15, 0, 6, 18, "Move"},       // € before the name: 3 bytes, 1 unit
    {"textDocument/declaration", 19, 22, 7, 14, "Move"},
    {"textDocument/declaration", 23, 5, 8, 13, "Area"},
    {"textDocument/declaration", 28, 0, 11, 21, "Draw"},      // ü ß and an emoji: 1 + 1 + 2 units
    // Definition goes to the other half either way, as `wexhost jump` does.
    {"textDocument/definition", 6, 0, 15, 21, "Move"},
    {"textDocument/definition", 19, 0, 7, 14, "Move"},
    {"textDocument/definition", 11, 0, 28, 10, "Draw"},
    {"textDocument/definition", 28, 3, 11, 21, "Draw"},
    // Lines with no routine's heading, and a line past the end.
    {"textDocument/definition", 2, 0, -1, 0, ""},
    {"textDocument/implementation", 25, 4, -1, 0, ""},
    {"textDocument/declaration", 4, 2, -1, 0, ""},
    {"textDocument/declaration", 99, 0, -1, 0, ""},
};

class LspNavigationTest : public TLspTest {
 protected:
  LanguageServerOptions WithClassTools() const {
    LanguageServerOptions options = Options();
    options.Packages.push_back((BuildDir() / "lib" / "libClassTools.so").string());
    return options;
  }
};

TEST_F(LspNavigationTest, NavigationRequestsAnswerTheCounterpartsNameOrNull) {
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(eol)));
    std::string text;
    for (char c : kShapes) text += c == '\n' ? std::string(eol) : std::string(1, c);
    TLspScript script;
    const int init = script.Initialize(TLspScript::NeovimCapabilities());
    script.Open(kUri, text);
    std::vector<int> ids;
    for (const TNavigationCase& c : kCases) ids.push_back(script.Request(c.Method, At(kUri, c.Line, c.Character)));
    const int notOpen = script.Request("textDocument/definition", At("file:///work/src/Other.pas", 6, 0));
    script.ShutdownAndExit();
    ASSERT_EQ(script.Run(WithClassTools()), 0);

    const json& capabilities = script.ResultOf(init)["capabilities"];
    for (const char* provider : {"definitionProvider", "declarationProvider", "implementationProvider"})
      EXPECT_EQ(capabilities[provider], true) << provider;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
      const TNavigationCase& c = kCases[i];
      SCOPED_TRACE(std::string(c.Method) + " at line " + std::to_string(c.Line));
      const json& location = script.ResultOf(ids[i]);
      if (c.ToLine < 0) {
        EXPECT_TRUE(location.is_null()) << location.dump();
        continue;
      }
      ASSERT_TRUE(location.is_object()) << location.dump();
      EXPECT_EQ(location["uri"], kUri);
      EXPECT_EQ(location["range"]["start"], Position(c.ToLine, c.ToCharacter));
      EXPECT_EQ(Covered(text, location["range"]), c.Name);
    }
    EXPECT_TRUE(script.ResultOf(notOpen).is_null());
  }
}

TEST_F(LspNavigationTest, ANavigationRequestOvertakenByItsCancelOrAChangeIsAnsweredSo) {
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(kUri, kShapes);
  const json cancel = {{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", 3}}}};
  script.SendRaw(TLspScript::RequestText(3, "textDocument/implementation", At(kUri, 6, 0)) + Frame(cancel));
  const json change = {{"jsonrpc", "2.0"},
                       {"method", "textDocument/didChange"},
                       {"params",
                        {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                         {"contentChanges", json::array({{{"text", kShapes + "\n"}}})}}}};
  script.SendRaw(TLspScript::RequestText(4, "textDocument/declaration", At(kUri, 15, 0)) + Frame(change));
  script.SendRaw(TLspScript::RequestText(5, "textDocument/definition", At(kUri, 15, 0)));
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(WithClassTools()), 0);
  EXPECT_EQ(script.ErrorCodeOf(3), -32800);
  EXPECT_EQ(script.ErrorCodeOf(4), -32801);
  EXPECT_EQ(script.ResultOf(5)["range"]["start"], Position(6, 18)) << "the request after them is answered";
}

}  // namespace
