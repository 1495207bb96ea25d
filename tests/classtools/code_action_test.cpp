// ClassTools's commands as the language server offers them: a refusal on a
// field or a method line comes as a disabled action with the command's
// message for a client that shows disabled actions, and nothing for one
// that does not; a command that would change nothing is not offered.

#include <algorithm>

#include "lsp_support.h"

namespace {

const std::string kUri = "file:///work/src/Masks.pas";

const std::string kMasks =
    "unit Masks;\n"
    "{$mode objfpc}{$H+}\n"
    "interface\n"
    "type\n"
    "  TMask = class\n"
    "  private\n"
    "    FValue: string;\n"      // line 6: its property exists
    "    FLength: Integer;\n"    // line 7: free
    "  public\n"
    "    procedure Clear;\n"     // line 9: has its body
    "    procedure Apply;\n"     // line 10: has none
    "    property Value: string read FValue;\n"
    "  end;\n"
    "implementation\n"
    "procedure TMask.Clear;\n"
    "begin\n"
    "end;\n"
    "end.\n";

json CodeActionParams(int line) {
  return {{"textDocument", {{"uri", kUri}}},
          {"range", {{"start", {{"line", line}, {"character", 0}}}, {"end", {{"line", line}, {"character", 0}}}}},
          {"context", {{"diagnostics", json::array()}}}};
}

class ClassToolsCodeActionTest : public TLspTest {
 protected:
  LanguageServerOptions WithClassTools() const {
    LanguageServerOptions options = Options();
    options.Packages.push_back((BuildDir() / "lib" / "libClassTools.so").string());
    return options;
  }
};

const std::vector<std::string> kPropertyTitles = {"Property with Getter and Setter", "Property with Setter",
                                                  "Property with Getter, Read Only", "Property on the Field",
                                                  "Property on the Field, Read Only"};

bool IsPropertyCommand(const std::string& title) {
  return std::find(kPropertyTitles.begin(), kPropertyTitles.end(), title) != kPropertyTitles.end();
}

// The row's commands: the property ones on a field line, Complete Method on a method line.
bool Watched(const std::string& title, bool fieldLine) {
  return fieldLine ? IsPropertyCommand(title) : title == "Complete Method";
}

}  // namespace

TEST_F(ClassToolsCodeActionTest, RefusalsComeAsDisabledActionsWithTheirMessage) {
  json capabilities = TLspScript::NeovimCapabilities();
  capabilities["textDocument"]["codeAction"]["disabledSupport"] = true;
  using TOffers = std::vector<std::pair<std::string, std::string>>;  // title, disabled reason ("" enabled)
  const std::string clash = "Cannot add Value: the property Value of TMask (line 12) has that name";
  TOffers existing;
  for (const std::string& title : kPropertyTitles) existing.emplace_back(title, clash);
  TOffers free;
  for (const std::string& title : kPropertyTitles) free.emplace_back(title, "");
  const struct {
    const char* name;
    int line;
    bool fieldLine;
    TOffers withDisabled;
    std::vector<std::string> plain;  // titles offered to a client without disabled actions
  } rows[] = {
      {"field whose property exists", 6, true, existing, {}},
      {"free field", 7, true, free, kPropertyTitles},
      {"method with its body", 9, false, {}, {}},
      {"method without a body", 10, false, {{"Complete Method", ""}}, {"Complete Method"}},
  };
  TLspScript plain, withDisabled;
  std::vector<int> plainIds, disabledIds;
  for (TLspScript* script : {&plain, &withDisabled}) {
    script->Initialize(script == &plain ? TLspScript::NeovimCapabilities() : capabilities);
    script->Open(kUri, kMasks);
    for (const auto& row : rows)
      (script == &plain ? plainIds : disabledIds).push_back(script->Request("textDocument/codeAction", CodeActionParams(row.line)));
    script->ShutdownAndExit();
    EXPECT_EQ(script->Run(WithClassTools()), 0);
  }
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    TOffers offered;
    for (const json& action : withDisabled.ResultOf(disabledIds[i])) {
      const std::string title = action["title"];
      if (!Watched(title, rows[i].fieldLine)) continue;
      offered.emplace_back(title, action.contains("disabled") ? action["disabled"]["reason"].get<std::string>() : "");
    }
    EXPECT_EQ(offered, rows[i].withDisabled);
    std::vector<std::string> titles;
    for (const json& action : plain.ResultOf(plainIds[i]))
      if (Watched(action["title"], rows[i].fieldLine)) titles.push_back(action["title"]);
    EXPECT_EQ(titles, rows[i].plain);
  }
}
