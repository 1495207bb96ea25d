// What the language server tells about a unit besides its commands, driven
// through its streams with the default packages and ClassTools: diagnostics
// that follow edits, their fixes as quick fixes, the outline, workspace
// symbols and folding ranges, each on LF and CR LF documents; requests that
// a cancel or a change overtakes; and Copy Method kept out of include files.

#include <algorithm>

#include <gtest/gtest.h>

#include "lsp/EditorCommandServer.h"
#include "lsp_support.h"

namespace {

// Plays scripted client sessions against the language server and checks what it sent back. A test
// queues its messages in a TLspScript, from Initialize and Open to ShutdownAndExit, then calls
// Run, and only afterwards looks up results by request id or published diagnostics by method. The
// small builders below make the protocol's JSON, and most sessions share the unit kStacks, whose
// line numbers the expectations rely on. Several tests repeat the session with LF and CR LF text,
// as positions must come out the same for both.
const std::string kUri = "file:///work/src/Stacks.pas";

// Multi-byte characters before the names the diagnostics point at.
const std::string kStacks =
    "unit Stacks;\n"                                           // 0
    "{$mode objfpc}{$H+}\n"
    "interface\n"
    "type\n"
    "  TStack = class\n"
    "  private\n"                                              // 5
    "    FItems: TList; {\xE2\x82\xAC}\n"
    "  public\n"
    "    procedure {Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80} Push(Item: Pointer);\n"
    "    property Count: Integer read FCount;\n"
    "  end;\n"                                                 // 10
    "implementation\n"
    "{$ifndef DEBUG}\n"
    "const Tag = '{$ifdef no}';\n"
    "{$endif}\n"
    "procedure Trace;\n"                                       // 15
    "begin\n"
    "end;\n"
    "end.\n";

// Zero-based, as the protocol counts lines; the host's commands count from one, so this is passed
// to them as kPushLine + 1.
const int kPushLine = 8;

// Convert is a plain function pointer, which a lambda without captures turns into. Text inserted
// by a change goes through it too, so that a CR LF document stays CR LF throughout.
struct TLineEnds {
  const char* Name;
  std::string (*Convert)(const std::string&);
};
const TLineEnds kLineEnds[] = {
    {"LF", [](const std::string& text) { return text; }},
    {"CR LF", WithCrLf},
};

json Position(int line, int character) { return {{"line", line}, {"character", character}}; }

json RangeOfLines(int first, int last) { return {{"start", Position(first, 0)}, {"end", Position(last, 0)}}; }

// Asks at an empty range at the start of the line. A null `only` is left out of the context, which
// asks for actions of any kind; a braced {"quickfix"} becomes a one-element array, the form the
// protocol wants.
json CodeActionParams(const std::string& uri, int line, json only = nullptr) {
  json params = {{"textDocument", {{"uri", uri}}}, {"range", RangeOfLines(line, line)}, {"context", {{"diagnostics", json::array()}}}};
  if (!only.is_null()) params["context"]["only"] = only;
  return params;
}

// Builds the message without its frame, so that a test can join several framed changes into one
// write. Each range refers to the text as the changes before it left it.
json Change(int version, json range, const std::string& text) {
  return {{"jsonrpc", "2.0"},
          {"method", "textDocument/didChange"},
          {"params",
           {{"textDocument", {{"uri", kUri}, {"version", version}}},
            {"contentChanges", json::array({{{"range", range}, {"text", text}}})}}}};
}

// Keeps the published order, which the comparisons check as well.
std::vector<std::string> DiagnosticMessages(const json& published) {
  std::vector<std::string> messages;
  for (const json& d : published["params"]["diagnostics"]) messages.push_back(d["message"]);
  return messages;
}

// Joins title and kind, so that one comparison covers names, kinds and order: "Copy Method
// (refactor.rewrite)".
std::vector<std::string> Titles(const json& actions) {
  std::vector<std::string> titles;
  for (const json& action : actions) titles.push_back(action["title"].get<std::string>() + " (" + action["kind"].get<std::string>() + ")");
  return titles;
}

class LspInsightTest : public TLspTest {
 protected:
  // Adds ClassTools to the default packages. Tests that need only the defaults pass Options()
  // itself.
  LanguageServerOptions WithClassTools() const {
    LanguageServerOptions options = Options();
    options.Packages.push_back((BuildDir() / "lib" / "libClassTools.so").string());
    return options;
  }
};

// Both hold for kStacks as it is opened: Push has no body in the implementation part, and the
// class has no FCount.
const std::string kNoBody = "`TStack.Push` is declared but has no body";
const std::string kNoField = "The property `TStack.Count` reads `FCount`, which is not declared";

// --- Diagnostics -------------------------------------------------------------

TEST_F(LspInsightTest, DiagnosticsFollowOpenAndEveryChangeOnceARunOfChangesEnds) {
  for (const TLineEnds& ends : kLineEnds) {
    SCOPED_TRACE(ends.Name);
    const std::string text = ends.Convert(kStacks);
    const std::string eol = ends.Convert("\n");
    TLspScript script;
    script.Initialize(TLspScript::NeovimCapabilities());
    script.Open(kUri, text);
    // Push gets a body: only the property is left.
    const std::string body = "procedure TStack.Push(Item: Pointer);" + eol + "begin" + eol + "end;" + eol;
    script.SendRaw(Frame(Change(2, RangeOfLines(18, 18), body)));
    // A heading that does not read: the reader's error, where it stopped.
    script.SendRaw(Frame(Change(3, RangeOfLines(9, 9), "    procedure Run(;" + eol)));
    // Three changes that arrive together are checked once, after the last.
    script.SendRaw(Frame(Change(4, RangeOfLines(9, 10), "")) + Frame(Change(5, RangeOfLines(9, 9), "    procedure Pop;" + eol)) +
                   Frame(Change(6, RangeOfLines(9, 9), "    procedure Peek;" + eol)));
    // Closing sends one more publication, an empty one, which the count below includes.
    script.Notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
    script.ShutdownAndExit();
    ASSERT_EQ(script.Run(WithClassTools()), 0);

    const std::vector<json> published = script.Messages("textDocument/publishDiagnostics");
    // Versions 1, 2 and 3 are published one by one, 4 and 5 are skipped in favour of 6, and the
    // close makes the fifth.
    ASSERT_EQ(published.size(), 5u) << "open, two changes, one run of three, close";
    for (const json& p : published) EXPECT_EQ(p["params"]["uri"], kUri);

    EXPECT_EQ(published[0]["params"]["version"], 1);
    EXPECT_EQ(DiagnosticMessages(published[0]), (std::vector<std::string>{kNoBody, kNoField}));
    const json& first = published[0]["params"]["diagnostics"];
    // Multi-byte characters stand before Push on its line, so a column counted in bytes would
    // cover other text than the name.
    EXPECT_EQ(Covered(text, first[0]["range"]), "Push");
    EXPECT_EQ(first[0]["range"]["start"]["line"], kPushLine);
    // Severity 2 is a warning in the protocol, 1 an error.
    EXPECT_EQ(first[0]["severity"], 2);
    EXPECT_EQ(Covered(text, first[1]["range"]), "read FCount");

    EXPECT_EQ(DiagnosticMessages(published[1]), (std::vector<std::string>{kNoField}));
    EXPECT_EQ(published[1]["params"]["version"], 2);

    // While the unit does not read, the reader's error stands alone: the missing FCount is not
    // reported, although the property is still there.
    ASSERT_EQ(published[2]["params"]["diagnostics"].size(), 1u);
    const json& error = published[2]["params"]["diagnostics"][0];
    EXPECT_EQ(error["severity"], 1);
    EXPECT_EQ(error["range"]["start"]["line"], 9);
    EXPECT_EQ(error["message"].get<std::string>().rfind("line 10, column ", 0), 0u) << error.dump();

    EXPECT_EQ(published[3]["params"]["version"], 6);
    EXPECT_EQ(DiagnosticMessages(published[3]),
              (std::vector<std::string>{"`TStack.Peek` is declared but has no body",
                                        "`TStack.Pop` is declared but has no body", kNoField}));
    EXPECT_TRUE(published[4]["params"]["diagnostics"].empty()) << "a closed document's diagnostics are cleared";
  }
}

TEST_F(LspInsightTest, FixesComeAsQuickFixesWithTheirDiagnosticTheFirstPreferred) {
  for (const TLineEnds& ends : kLineEnds) {
    SCOPED_TRACE(ends.Name);
    const std::string text = ends.Convert(kStacks);
    TLspScript script;
    script.Initialize(TLspScript::NeovimCapabilities());
    script.Open(kUri, text);
    // The script hands back the request's id, which finds the answer once Run has ended.
    const int all = script.Request("textDocument/codeAction", CodeActionParams(kUri, kPushLine));
    const int fixesOnly = script.Request("textDocument/codeAction", CodeActionParams(kUri, kPushLine, {"quickfix"}));
    const int refactorOnly = script.Request("textDocument/codeAction", CodeActionParams(kUri, kPushLine, {"refactor"}));
    const int property = script.Request("textDocument/codeAction", CodeActionParams(kUri, 9, {"quickfix"}));
    // Filled in while Run is going, through the reference the lambda below holds.
    int resolved = 0;
    // Resolving needs the action object the server returned, so the request can only be built
    // after the first answer has arrived.
    script.Then([&](TLspScript& s) { return s.RequestText("codeAction/resolve", s.ResultOf(all)[0], &resolved); });
    script.ShutdownAndExit();
    ASSERT_EQ(script.Run(WithClassTools()), 0);

    const json& actions = script.ResultOf(all);
    // Complete Method and Complete Class appear as fixes only, while the commands that fix nothing
    // here follow as refactorings.
    EXPECT_EQ(Titles(actions), (std::vector<std::string>{"Complete Method (quickfix)", "Complete Class (quickfix)",
                                                         "Copy Method (refactor.rewrite)", "Complete Unit (refactor.rewrite)",
                                      "Remove Method (refactor.rewrite)"}))
        << "a command offered as a fix is not offered twice";
    EXPECT_EQ(actions[0]["isPreferred"], true);
    // The second fix lacks the key altogether instead of carrying false.
    EXPECT_FALSE(actions[1].contains("isPreferred"));
    // Each fix carries the diagnostic it answers, with the same message and range as the published
    // one.
    for (int i : {0, 1}) {
      ASSERT_EQ(actions[i]["diagnostics"].size(), 1u);
      EXPECT_EQ(actions[i]["diagnostics"][0]["message"], kNoBody);
      EXPECT_EQ(Covered(text, actions[i]["diagnostics"][0]["range"]), "Push");
    }
    EXPECT_EQ(Titles(script.ResultOf(fixesOnly)),
              (std::vector<std::string>{"Complete Method (quickfix)", "Complete Class (quickfix)"}));
    // Kinds are hierarchical, so asking for "refactor" also brings "refactor.rewrite". The two
    // commands that were fixes above come back here under that kind.
    EXPECT_EQ(Titles(script.ResultOf(refactorOnly)),
              (std::vector<std::string>{"Copy Method (refactor.rewrite)", "Complete Method (refactor.rewrite)",
                                        "Complete Class (refactor.rewrite)", "Complete Unit (refactor.rewrite)",
                                      "Remove Method (refactor.rewrite)"}))
        << "without the fixes, their commands are refactorings as anywhere";
    EXPECT_EQ(Titles(script.ResultOf(property)), (std::vector<std::string>{"Complete Property (quickfix)"}));

    const json& edit = script.ResultOf(resolved)["edit"];
    // The edit from the server must give the same text as the command run in the host on the same
    // line, so the expected text is not spelled out here.
    EXPECT_EQ(ApplyLspEdits(text, EditsFor(edit, kUri)), HostResult("Stacks.pas", text, kPushLine + 1, "CompleteMethod"));
  }
}

TEST_F(LspInsightTest, AFixThatNoLoadedPackageDeclaresIsLeftOut) {
  // The fixture's check names FixtureMissingItem first and its own command
  // second: the server knows neither package, and offers what is loaded.
  const std::string text = "unit Loud;\ntodo: shout\nend.\n";
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(kUri, text);
  const int actions = script.Request("textDocument/codeAction", CodeActionParams(kUri, 1, {"quickfix"}));
  script.ShutdownAndExit();
  LanguageServerOptions options = Options();
  // Assigned, not appended: the default packages are dropped, so the fixture's command is the only
  // source of fixes.
  options.Packages = {FixturePackagePath("FixtureEditorCommand")};
  ASSERT_EQ(script.Run(options), 0);
  const std::vector<json> published = script.Messages("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(DiagnosticMessages(published[0]), (std::vector<std::string>{"Upper-case this line"}));
  // Severity 4 is a hint, the mildest the protocol has.
  EXPECT_EQ(published[0]["params"]["diagnostics"][0]["severity"], 4);
  EXPECT_EQ(Titles(script.ResultOf(actions)), (std::vector<std::string>{"Upper Case Line (quickfix)"}));
}

// --- Outline -------------------------------------------------------------------

TEST_F(LspInsightTest, DocumentSymbolsAreTypesWithTheirMembersThenRoutines) {
  for (const TLineEnds& ends : kLineEnds) {
    SCOPED_TRACE(ends.Name);
    const std::string text = ends.Convert(kStacks);
    json hierarchical = TLspScript::NeovimCapabilities();
    // The client announces here that it can take nested symbols; without it the server answers
    // with the flat list.
    hierarchical["textDocument"]["documentSymbol"]["hierarchicalDocumentSymbolSupport"] = true;
    // Capabilities are settled once, at initialize, so each form of the answer needs a session of
    // its own.
    TLspScript tree, flat;
    int treeId = 0, flatId = 0;
    for (TLspScript* script : {&tree, &flat}) {
      script->Initialize(script == &tree ? hierarchical : TLspScript::NeovimCapabilities());
      script->Open(kUri, text);
      (script == &tree ? treeId : flatId) = script->Request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
      script->ShutdownAndExit();
      ASSERT_EQ(script->Run(WithClassTools()), 0);
    }

    const json& symbols = tree.ResultOf(treeId);
    // The class and the routine are the only top-level symbols; the constant Tag is not listed.
    ASSERT_EQ(symbols.size(), 2u) << symbols.dump();
    EXPECT_EQ(symbols[0]["name"], "TStack");
    // Protocol numbers: 5 is a class, 6 a method, 7 a property, 8 a field and 12 a function.
    EXPECT_EQ(symbols[0]["kind"], 5);
    EXPECT_EQ(symbols[0]["range"]["start"]["line"], 4);
    EXPECT_EQ(symbols[0]["range"]["end"]["line"], 10);
    EXPECT_EQ(Covered(text, symbols[0]["selectionRange"]), "TStack");
    const struct {
      const char* Name;
      int Kind;
    } members[] = {{"FItems", 8}, {"Push", 6}, {"Count", 7}};
    ASSERT_EQ(symbols[0]["children"].size(), std::size(members));
    for (std::size_t i = 0; i < std::size(members); ++i) {
      const json& member = symbols[0]["children"][i];
      EXPECT_EQ(member["name"], members[i].Name);
      EXPECT_EQ(member["kind"], members[i].Kind);
      // For Push this again depends on right columns after the multi-byte comment in front of it.
      EXPECT_EQ(Covered(text, member["selectionRange"]), members[i].Name);
    }
    EXPECT_EQ(symbols[1]["name"], "Trace");
    EXPECT_EQ(symbols[1]["kind"], 12);
    EXPECT_EQ(symbols[1]["range"]["start"]["line"], 15);

    std::vector<std::string> flatNames;
    for (const json& s : flat.ResultOf(flatId)) {
      // The flat form has no children and names the parent in containerName instead. A top-level
      // symbol has none, which gives "/TStack" beside "TStack/Push".
      flatNames.push_back(s.value("containerName", "") + "/" + s["name"].get<std::string>());
      EXPECT_EQ(s["location"]["uri"], kUri);
    }
    EXPECT_EQ(flatNames, (std::vector<std::string>{"/TStack", "TStack/FItems", "TStack/Push", "TStack/Count", "/Trace"}));
  }
}

TEST_F(LspInsightTest, WorkspaceSymbolsSearchEveryOpenDocument) {
  const std::string queues = "file:///work/src/Queues.pas";
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(kUri, kStacks);
  // This document has CR LF ends and the other LF, and one search must serve both.
  script.Open(queues, WithCrLf("unit Queues;\ninterface\ntype\n  TQueue = class\n    procedure Push;\n  end;\n"
                               "implementation\nprocedure TQueue.Push;\nbegin\nend;\nend.\n"));
  // Upper case on purpose: the search ignores case. It finds the declaration in each class and
  // also the body TQueue.Push.
  const int push = script.Request("workspace/symbol", {{"query", "PUSH"}});
  // The letters need only occur in order, not side by side: T and Q from TQueue, then P from Push.
  // TQueue alone has no p, and the names in Stacks.pas have no q.
  const int scattered = script.Request("workspace/symbol", {{"query", "tqp"}});
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(WithClassTools()), 0);

  std::vector<std::string> found;
  for (const json& s : script.ResultOf(push))
    found.push_back(UriBaseName(s["location"]["uri"].get<std::string>()) + ":" + s["name"].get<std::string>());
  // Sorted because the order in which the server goes through its documents is not part of the
  // check.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"Queues.pas:Push", "Queues.pas:TQueue.Push", "Stacks.pas:Push"}));
  ASSERT_EQ(script.ResultOf(scattered).size(), 1u);
  EXPECT_EQ(script.ResultOf(scattered)[0]["name"], "TQueue.Push");
  EXPECT_EQ(script.ResultOf(scattered)[0]["location"]["range"]["start"]["line"], 7);
}

TEST_F(LspInsightTest, FoldingRangesCoverTypesRoutinesAndConditionalRegions) {
  for (const TLineEnds& ends : kLineEnds) {
    SCOPED_TRACE(ends.Name);
    TLspScript script;
    script.Initialize(TLspScript::NeovimCapabilities());
    script.Open(kUri, ends.Convert(kStacks));
    const int folds = script.Request("textDocument/foldingRange", {{"textDocument", {{"uri", kUri}}}});
    script.ShutdownAndExit();
    ASSERT_EQ(script.Run(WithClassTools()), 0);
    // The {$ifdef} inside the string is no directive.
    EXPECT_EQ(script.ResultOf(folds), json::parse(R"([
      {"startLine": 4, "endLine": 10},
      {"startLine": 12, "endLine": 14, "kind": "region"},
      {"startLine": 15, "endLine": 17}
    ])"));
  }
}

// --- Requests that are overtaken --------------------------------------------------

TEST_F(LspInsightTest, ARequestOvertakenByItsCancelOrAChangeIsAnsweredSo) {
  // About 5 MB: the checks of a code action read the whole unit. Its
  // methods are abstract, so it has nothing to find.
  std::string big = "unit Big;\n{$mode objfpc}\ninterface\ntype\n";
  // The loop stops by size, not by count: it adds classes until the text reaches 5 * 2^20 =
  // 5242880 bytes. The CR LF version made from it is larger still.
  for (int i = 0; big.size() < (5u << 20); ++i)
    big += "  TItem" + std::to_string(i) + " = class\n    FValue: Integer;\n    procedure Run; virtual; abstract;\n  end;\n";
  big += "implementation\nend.\n";
  for (const TLineEnds& ends : kLineEnds) {
    SCOPED_TRACE(ends.Name);
    const std::string text = ends.Convert(big);
    TLspScript script;
    script.Initialize(TLspScript::NeovimCapabilities());
    script.Open(kUri, text);
    const json cancel = {{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", 3}}}};
    script.SendRaw(TLspScript::RequestText(3, "textDocument/codeAction", CodeActionParams(kUri, 6)) + Frame(cancel));
    script.SendRaw(TLspScript::RequestText(4, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}) +
                   Frame(Change(2, RangeOfLines(5, 6), "")));
    script.SendRaw(TLspScript::RequestText(5, "textDocument/foldingRange", {{"textDocument", {{"uri", kUri}}}}));
    script.ShutdownAndExit();
    ASSERT_EQ(script.Run(WithClassTools()), 0);
    // The protocol's code for a cancelled request; -32801 below means that the content was
    // modified.
    EXPECT_EQ(script.ErrorCodeOf(3), -32800);
    EXPECT_EQ(script.ErrorCodeOf(4), -32801);
    EXPECT_FALSE(script.ResultOf(5).empty()) << "a request that nothing overtakes is answered";
    const std::vector<json> published = script.Messages("textDocument/publishDiagnostics");
    // One publication for the open and one for the change; the requests add none.
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published.back()["params"]["version"], 2);
    EXPECT_TRUE(published.back()["params"]["diagnostics"].empty());
  }
}

// --- Include files -----------------------------------------------------------------

TEST_F(LspInsightTest, CopyMethodIsNotOfferedInAnIncludeFile) {
  const std::string part = "type\n  TPart = class\n    procedure Run;\n  end;\nimplementation\n";
  const std::string includer = "file:///work/src/Host.pas";
  // The directive gives the name in lower case and without an extension, and must still be matched
  // to Parts.pas.
  const std::string unit = "unit Host;\ninterface\n{$I parts}\nimplementation\nend.\n";
  // The same text is opened in each row, so only its file name, or another document that includes
  // it, decides whether the command is offered.
  const struct {
    const char* Name;
    std::string Uri;
    bool WithIncluder;
    bool Offered;
  } rows[] = {
      {"a unit of its own", "file:///work/src/Parts.pas", false, true},
      {"a .inc file", "file:///work/src/Parts.INC", false, false},
      {"a file another document includes", "file:///work/src/Parts.pas", true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TLspScript script;
    script.Initialize(TLspScript::NeovimCapabilities());
    // The includer is opened first, so the server already knows of the include when the part
    // arrives.
    if (row.WithIncluder) script.Open(includer, unit);
    script.Open(row.Uri, part);
    const int actions = script.Request("textDocument/codeAction", CodeActionParams(row.Uri, 2));
    script.ShutdownAndExit();
    // The default packages are enough here, as Copy Method does not come from ClassTools.
    ASSERT_EQ(script.Run(Options()), 0);
    const std::vector<std::string> titles = Titles(script.ResultOf(actions));
    // Counting instead of searching also catches a command that is offered twice.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Copy Method (refactor.rewrite)"), row.Offered ? 1 : 0);
  }
}

TEST_F(LspInsightTest, AFileThatAnOpenDocumentIncludesHasNoDiagnosticsOfItsOwn) {
  // A part of a unit does not read as a unit; once the unit that includes
  // it opens, the reader's error on the part goes, and comes back when the
  // unit closes.
  const std::string partUri = "file:///work/src/Parts.pas";
  const std::string hostUri = "file:///work/src/Host.pas";
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(partUri, "type\n  TPart = class\n  end;\n");
  // Opening the unit changes what is published for the part, although the part's own text stays
  // the same throughout the session.
  script.Open(hostUri, "unit Host;\ninterface\n{$I parts}\nimplementation\nend.\n");
  script.Notify("textDocument/didClose", {{"textDocument", {{"uri", hostUri}}}});
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(WithClassTools()), 0);
  // One word for each publication on the part, in the order sent; those for the unit itself are
  // passed over.
  std::vector<std::string> parts;
  for (const json& p : script.Messages("textDocument/publishDiagnostics"))
    if (p["params"]["uri"] == partUri) parts.push_back(p["params"]["diagnostics"].empty() ? "none" : "error");
  // The three entries belong to opening the part, opening the unit that includes it, and closing
  // that unit.
  EXPECT_EQ(parts, (std::vector<std::string>{"error", "none", "error"}));
}

}  // namespace
