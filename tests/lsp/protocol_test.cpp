// The language server driven through its streams, with the real host and
// the default packages: the life cycle, code actions, running commands into
// edits that give the host's own result, errors, positions and bad input.

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "lsp_support.h"

namespace {

// Plays queued protocol messages through the language server and checks what comes back. A test
// fills a TLspScript, calls Run once, and then looks up answers by the ids that Request returned;
// the standard output test calls RunLanguageServer directly instead. A message that needs an
// earlier answer, such as a resolve, is built in a Then callback while the script is running.
// Edits are applied to the test's own copy of the document and compared with HostResult. Protocol
// lines count from 0 and host lines from 1, hence the `line + 1` in those calls.
const std::string kUri = "file:///work/src/Shapes.pas";

// A unit with multi-byte characters before the lines the commands read and
// in the lines they write.
const std::string kShapes =
    "unit Shapes;\n"
    "\n"
    "// Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80: a unit for \xE2\x82\xAC and \xC3\xA9\n"
    "\n"
    "interface\n"
    "\n"
    "type\n"
    "  TShape = class(TObject)\n"
    "  private\n"
    "    FName : string;   // the shape\xE2\x80\x99s name\n"
    "    FGr\xC3\xB6\xC3\x9F" "e : Integer;\n"
    "  public\n"
    "    constructor Create;\n"
    "    function Area: Double;\n"
    "    procedure Draw(Gr\xC3\xB6\xC3\x9F" "e: Integer); virtual;\n"
    "  end;\n"
    "\n"
    "implementation\n"
    "\n"
    "end.\n";

/// Index (from 0) of the first line of `text` that contains `part`.
int LineOf(const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  EXPECT_NE(at, std::string::npos) << part;
  // The line ends before the match give the protocol's 0-based line: 13 of them come before
  // "function Area" in kShapes, so its line is 13. This holds for CR LF text too, since each line
  // end still has one '\n'.
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Asks for a cursor position rather than a selection, so start and end are the same point at
// column 0. A null `only` is left out of the context, which means no filter by kind; a braced
// argument such as {"refactor"} becomes the JSON array the protocol expects.
json CodeActionParams(const std::string& uri, int line, json only = nullptr) {
  json params = {{"textDocument", {{"uri", uri}}},
                 {"range", {{"start", {{"line", line}, {"character", 0}}}, {"end", {{"line", line}, {"character", 0}}}}},
                 {"context", {{"diagnostics", json::array()}}}};
  if (!only.is_null()) params["context"]["only"] = only;
  return params;
}

// Keeps the order of the answer, so comparing with a list of titles checks the order of the offers
// as well as their presence.
std::vector<std::string> Titles(const json& actions) {
  std::vector<std::string> titles;
  for (const json& action : actions) titles.push_back(action["title"].get<std::string>());
  return titles;
}

// Returns a copy, so the action stays usable after the answers change. A missing title fails the
// test without stopping it: the empty object lets a Then callback still send something and the
// script run to its end.
json ActionTitled(const json& actions, const std::string& title) {
  for (const json& action : actions)
    if (action["title"] == title) return action;
  ADD_FAILURE() << "no action " << title << " in " << actions.dump();
  return json::object();
}

// The subclass gives these tests a suite name of their own in GoogleTest, while the set-up stays
// in TLspTest.
class LspProtocolTest : public TLspTest {};

// --- Life cycle and bad input ------------------------------------------------------

TEST_F(LspProtocolTest, FollowsTheLifeCycle) {
  TLspScript script;
  const int early = script.Request("textDocument/codeAction", CodeActionParams(kUri, 0));
  const int init = script.Initialize(TLspScript::NeovimCapabilities());
  const int again = script.Request("initialize", {{"capabilities", json::object()}});
  const int unknown = script.Request("textDocument/hover", json::object());
  script.Notify("workspace/didChangeWatchedFiles", json::object());  // not handled: no answer
  script.Notify("$/cancelRequest", {{"id", 99}});
  const int shutdown = script.Request("shutdown", nullptr);
  const int late = script.Request("textDocument/codeAction", CodeActionParams(kUri, 0));
  script.Notify("exit", nullptr);
  script.Request("never answered", nullptr);  // after exit nothing is read

  EXPECT_EQ(script.Run(Options()), 0);
  // -32002 is the protocol's "server not initialized", and the refusal must not end the session,
  // since initialize comes next.
  EXPECT_EQ(script.ErrorCodeOf(early), -32002);
  const json& capabilities = script.ResultOf(init)["capabilities"];
  // 2 stands for incremental sync in the protocol: the client sends changed ranges instead of the
  // whole text.
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 2);
  EXPECT_EQ(capabilities["codeActionProvider"]["resolveProvider"], true);
  EXPECT_EQ(capabilities["executeCommandProvider"]["commands"], json::array({"wexhost.run"}));
  // A second initialize is an invalid request (-32600), whereas a method the server does not know
  // is "method not found" (-32601).
  EXPECT_EQ(script.ErrorCodeOf(again), -32600);
  EXPECT_EQ(script.ErrorCodeOf(unknown), -32601);
  EXPECT_TRUE(script.ResultOf(shutdown).is_null());
  EXPECT_EQ(script.ErrorCodeOf(late), -32600);
  // The six are early, init, again, unknown, shutdown and late. Notifications get no answer, even
  // unknown ones, and the request behind exit is not read.
  EXPECT_EQ(script.Received.size(), 6u) << "one answer per request, nothing else";
}

// The exit code is 0 only when shutdown came before exit. Here the session once ends by exit alone
// and once by the input running out, and both must give 1.
TEST_F(LspProtocolTest, ExitWithoutShutdownOrEndOfInputIsAnErrorExit) {
  {
    TLspScript script;
    script.Initialize(TLspScript::NeovimCapabilities());
    script.Notify("exit", nullptr);
    EXPECT_EQ(script.Run(Options()), 1);
  }
  {
    TLspScript script;
    script.Initialize(TLspScript::NeovimCapabilities());
    EXPECT_EQ(script.Run(Options()), 1);
  }
}

// Bad messages of different kinds are sent in a row before one good request, so the test also
// shows that none of them throws the reader out of step. What can be answered gets an error, with
// a null id where no usable id could be read; a broken header gets no answer at all.
TEST_F(LspProtocolTest, AnswersOrDropsMalformedInputAndGoesOn) {
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.SendRaw(Frame(std::string("{\"jsonrpc\": \"2.0\", \"id\": 5, \"method\": ")));  // cut short
  script.SendRaw("Content-Type: text/plain\r\n\r\n");                                 // no length
  script.SendRaw("Content-Length: twelve\r\n\r\n");                                   // no number
  script.SendRaw(Frame(std::string("[1, 2]")));                                       // not an object
  script.SendRaw(Frame(std::string("{\"jsonrpc\": \"2.0\", \"id\": {\"x\": 1}, \"method\": \"shutdown\"}")));
  script.SendRaw(Frame(std::string("{\"jsonrpc\": \"2.0\", \"id\": 7}")));              // neither
  script.SendRaw(Frame(std::string("\"\xFF\"")));                                    // not UTF-8
  const int badParams = script.Request("textDocument/codeAction", {{"textDocument", 3}});
  const int badLine = script.Request("workspace/executeCommand",
                                     {{"command", "stavik.run"}, {"arguments", {kUri, -4, "CopyMethod"}}});
  const int alive = script.Request("textDocument/codeAction", CodeActionParams(kUri, 0));
  script.ShutdownAndExit();

  EXPECT_EQ(script.Run(Options()), 0);
  std::vector<int> nullIdErrors;
  for (const json& message : script.Received)
    if (message.contains("error") && message["id"].is_null()) nullIdErrors.push_back(message["error"]["code"]);
  // The codes stand in sending order: the cut-short JSON (-32700), the array (-32600), the object
  // used as an id (-32600) and the invalid UTF-8 (-32700). The two broken headers between them add
  // nothing here.
  EXPECT_EQ(nullIdErrors, (std::vector<int>{-32700, -32600, -32600, -32700}));
  // This message has a valid id but neither a method nor a result, so the error can carry the id 7
  // instead of null.
  EXPECT_EQ(script.ErrorCodeOf(7), -32600);
  EXPECT_EQ(script.ErrorCodeOf(badParams), -32602);
  EXPECT_EQ(script.ErrorCodeOf(badLine), -32602);
  // An empty array, not an error: the document was never opened, and the server is still answering
  // after the bad input.
  EXPECT_EQ(script.ResultOf(alive), json::array());
  EXPECT_NE(script.Log.find("Content-Length is not a number: twelve"), std::string::npos) << script.Log;
}

// The packages are loaded as part of answering initialize, so a missing library shows up as that
// request's error (-32803, request failed) and not as a silent exit. The following request then
// finds a server that was never initialized.
TEST_F(LspProtocolTest, AFailedStartAnswersInitializeWithTheHostsMessage) {
  TLspScript script;
  const int init = script.Initialize(TLspScript::NeovimCapabilities());
  const int next = script.Request("textDocument/codeAction", CodeActionParams(kUri, 0));
  LanguageServerOptions options = Options();
  options.Packages = {Folder() + "/libMissing.so"};
  EXPECT_EQ(script.Run(options), 1);
  EXPECT_EQ(script.ErrorCodeOf(init), -32803);
  EXPECT_NE(script.Answer(init)["error"]["message"].get<std::string>().find("libMissing.so"), std::string::npos);
  EXPECT_EQ(script.ErrorCodeOf(next), -32002);
}

TEST_F(LspProtocolTest, WritesToStandardOutputDuringTheSessionGoToTheLog) {
  // The server is given std::cout itself; whatever else writes to std::cout
  // while it runs must not reach the protocol stream.
  std::ostringstream captured;
  // From here std::cout writes into `captured`, which plays the part of the protocol stream. The
  // buffer returned here has to be put back before `captured` goes out of scope.
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  std::vector<std::string> input = {Frame(json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "shutdown"}}),
                                    Frame(json{{"jsonrpc", "2.0"}, {"method", "exit"}})};
  std::size_t next = 0;
  // The stray write sits inside the input callback, so it happens while the server is waiting for
  // a message. Each call hands out one frame, and nullopt marks the end of the input.
  TScriptedInput scripted([&]() -> std::optional<std::string> {
    std::cout << "stray output" << std::flush;
    if (next == input.size()) return std::nullopt;
    return input[next++];
  });
  std::istream in(&scripted);
  std::ostringstream log;
  LanguageServerOptions options = Options();
  options.Log = &log;
  const int code = RunLanguageServer(in, std::cout, options);
  // Restored before the checks, so that std::cout no longer points at a local buffer when
  // GoogleTest prints or the test returns.
  std::cout.rdbuf(saved);
  EXPECT_EQ(code, 1) << "shutdown before initialize is refused";
  EXPECT_EQ(captured.str().find("stray"), std::string::npos) << captured.str();
  // rfind with position 0 can match only at the start, so this checks that the first bytes on the
  // stream are a message header.
  EXPECT_EQ(captured.str().rfind("Content-Length: ", 0), 0u);
  EXPECT_NE(log.str().find("stray output"), std::string::npos);
}

// --- Code actions -----------------------------------------------------------------

TEST_F(LspProtocolTest, OffersTheCommandsThatWouldChangeTheCursorLine) {
  json capabilities = TLspScript::NeovimCapabilities();
  capabilities["textDocument"]["codeAction"]["disabledSupport"] = true;
  TLspScript plain, withDisabled;
  using TDisabled = std::vector<std::pair<std::string, std::string>>;  // title, reason
  struct Row {
    const char* name;
    int line;
    std::vector<std::string> enabled;
    TDisabled disabled;  // for a client with disabledSupport
  };
  // The order matters, since the offers are compared as a list. The titles differ only in the case
  // of "read" and "write", so they are easy to mix up.
  const std::vector<std::string> properties = {"Property Read Write", "Property read Write", "Property Read",
                                               "Property read write", "Property read"};
  auto disabledAll = [&](const std::vector<std::string>& titles, const std::string& reason) {
    TDisabled list;
    for (const std::string& title : titles) list.emplace_back(title, reason);
    return list;
  };
  std::vector<std::string> all = properties;
  // Copy Method goes to the front because it is offered before the property commands, and the list
  // of refusals is compared in order too.
  all.insert(all.begin(), "Copy Method");
  const int lineCount = static_cast<int>(std::count(kShapes.begin(), kShapes.end(), '\n'));
  // The property commands are about field lines and Copy Method about method
  // lines: elsewhere they are not listed, not even disabled.
  const Row rows[] = {
      {"method line", LineOf(kShapes, "function Area"), {"Copy Method"}, {}},
      {"field line", LineOf(kShapes, "FName"), properties, {}},
      {"outside the class", LineOf(kShapes, "implementation"), {}, {}},
      {"the empty line behind the final line end", lineCount, {},
       disabledAll(all, "line " + std::to_string(lineCount + 1) + " is past the end of the document (" +
                            std::to_string(lineCount) + " lines)")},
      {"past the last line", 99, {},
       disabledAll(all, "line 100 is past the end of the document (" + std::to_string(lineCount) + " lines)")},
  };
  std::vector<int> plainIds, disabledIds;
  for (TLspScript* script : {&plain, &withDisabled}) {
    script->Initialize(script == &plain ? TLspScript::NeovimCapabilities() : capabilities);
    script->Open(kUri, kShapes);
    // The requests are queued for all rows before Run, so each script needs a single session, and
    // the answers are matched to their rows by index afterwards.
    for (const Row& row : rows)
      (script == &plain ? plainIds : disabledIds).push_back(script->Request("textDocument/codeAction", CodeActionParams(kUri, row.line)));
    script->ShutdownAndExit();
    EXPECT_EQ(script->Run(Options()), 0);
  }
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    const json& offered = plain.ResultOf(plainIds[i]);
    EXPECT_EQ(Titles(offered), row.enabled);
    for (const json& action : offered) {
      EXPECT_EQ(action["kind"], "refactor.rewrite");
      // The action carries uri, line and item in its data instead, from which codeAction/resolve
      // can build the edit later.
      EXPECT_FALSE(action.contains("edit")) << "made only when resolved";
      EXPECT_EQ(action["data"]["uri"], kUri);
      EXPECT_EQ(action["data"]["line"], row.line);
    }
    // Gathers the refusals alone; enabled offers are passed over. On the method and field rows the
    // list must therefore be empty, which shows that commands of the other sort are left out
    // altogether.
    TDisabled disabled;
    for (const json& action : withDisabled.ResultOf(disabledIds[i]))
      if (action.contains("disabled")) disabled.emplace_back(action["title"], action["disabled"]["reason"]);
    EXPECT_EQ(disabled, row.disabled);
  }
}

TEST_F(LspProtocolTest, OffersNothingForOtherFilesOtherKindsOrAMethodAlreadyImplemented) {
  // Cuts the last five characters, "end.\n", to put a body for Area in front of the closing line.
  // The class above is unchanged, so the line numbers of kShapes still hold: Area is on 13 and
  // Draw on 14.
  const std::string implemented = kShapes.substr(0, kShapes.size() - 5) +
                                  "function TShape.Area: Double;\nbegin\nend;\n\nend.\n";
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open("file:///work/notes.txt", kShapes);
  script.Open(kUri, implemented);
  const int text = script.Request("textDocument/codeAction", CodeActionParams("file:///work/notes.txt", 13));
  const int quickfix = script.Request("textDocument/codeAction", CodeActionParams(kUri, 13, {"quickfix"}));
  const int refactor = script.Request("textDocument/codeAction", CodeActionParams(kUri, 14, {"refactor"}));
  // The search finds the declaration, not the body, because the body reads "function TShape.Area".
  // The answer must be empty now that the method is implemented.
  const int done = script.Request("textDocument/codeAction", CodeActionParams(kUri, LineOf(implemented, "function Area")));
  script.ShutdownAndExit();
  EXPECT_EQ(script.Run(Options()), 0);
  EXPECT_EQ(script.ResultOf(text), json::array());
  EXPECT_EQ(script.ResultOf(quickfix), json::array());
  EXPECT_EQ(Titles(script.ResultOf(refactor)), std::vector<std::string>{"Copy Method"});
  EXPECT_EQ(script.ResultOf(done), json::array());
}

// A package the server has never heard of: what it declares is offered with
// its caption, where its check says so, and runs as a click on its item.
TEST_F(LspProtocolTest, OffersAndRunsTheEditorCommandsOfAnyLoadedPackage) {
  // Each of the first three lines is a case of its own for the fixture's check: one that would
  // change, a blank one that is refused with a reason, and one already in upper case that gets no
  // offer.
  const std::string unit = "unit Loud;\n\nINTERFACE\nend.\n";
  json capabilities = TLspScript::NeovimCapabilities();
  capabilities["textDocument"]["codeAction"]["disabledSupport"] = true;
  TLspScript alone, withDefaults;
  int lower = 0, blank = 0, upper = 0, resolved = 0, shapesField = 0;
  for (TLspScript* script : {&alone, &withDefaults}) {
    script->Initialize(capabilities);
    script->Open(kUri, script == &alone ? unit : kShapes);
    if (script == &alone) {
      lower = script->Request("textDocument/codeAction", CodeActionParams(kUri, 0));
      blank = script->Request("textDocument/codeAction", CodeActionParams(kUri, 1));
      upper = script->Request("textDocument/codeAction", CodeActionParams(kUri, 2));
      // Built by hand instead of taken from an offer, which shows that the data alone is enough to
      // resolve an action. The version must be that of the open document, or the resolve is
      // refused as outdated.
      const json action = {{"title", "Upper Case Line"},
                           {"kind", "refactor.rewrite"},
                           {"data", {{"uri", kUri}, {"line", 0}, {"item", "FixtureUpperItem"}, {"version", 1}}}};
      resolved = script->Request("codeAction/resolve", action);
    } else {
      shapesField = script->Request("textDocument/codeAction", CodeActionParams(kUri, LineOf(kShapes, "FName")));
    }
    script->ShutdownAndExit();
  }
  LanguageServerOptions fixtureOnly = Options();
  // Replaces the default list, so the fixture must work without the default packages; the second
  // run below appends to that list instead.
  fixtureOnly.Packages = {FixturePackagePath("FixtureEditorCommand")};
  ASSERT_EQ(alone.Run(fixtureOnly), 0);
  LanguageServerOptions both = Options();
  both.Packages.push_back(FixturePackagePath("FixtureEditorCommand"));
  ASSERT_EQ(withDefaults.Run(both), 0);

  const json& offered = alone.ResultOf(lower);
  ASSERT_EQ(Titles(offered), std::vector<std::string>{"Upper Case Line"});
  EXPECT_EQ(offered[0]["data"]["item"], "FixtureUpperItem");
  EXPECT_FALSE(offered[0].contains("disabled"));
  const json& refused = alone.ResultOf(blank);
  ASSERT_EQ(Titles(refused), std::vector<std::string>{"Upper Case Line"});
  EXPECT_EQ(refused[0]["disabled"]["reason"], "Nothing to upper-case on a blank line");
  EXPECT_EQ(alone.ResultOf(upper), json::array()) << "its check says the line would not change";
  EXPECT_EQ(ApplyLspEdits(unit, EditsFor(alone.ResultOf(resolved)["edit"], kUri)), "UNIT LOUD;\n\nINTERFACE\nend.\n");

  // Beside the default packages: Stavik's offers stay as they are, the fixture's join them.
  std::vector<std::string> titles;
  // This client also receives refused commands, so they are filtered out before the list is
  // compared.
  for (const json& action : withDefaults.ResultOf(shapesField))
    if (!action.contains("disabled")) titles.push_back(action["title"]);
  EXPECT_EQ(titles, (std::vector<std::string>{"Upper Case Line", "Property Read Write", "Property read Write",
                                              "Property Read", "Property read write", "Property read"}));
}

// --- Running commands -------------------------------------------------------------

TEST_F(LspProtocolTest, ResolvedEditsGiveTheHostsOwnResult) {
  struct Row {
    const char* name;
    std::string text;  // the document, in its own line ends
    std::string lineText;
    std::string item, title;
  };
  // Puts '\r' before each '\n' of kShapes. The number of lines stays the same, so LineOf gives the
  // same line for both forms.
  const std::string crlf = [] {
    std::string s;
    for (char c : kShapes) (c == '\n' ? s += "\r\n" : s += c);
    return s;
  }();
  const std::string noFinalLineEnd = kShapes.substr(0, kShapes.size() - 1);
  const Row rows[] = {
      {"copy method, LF", kShapes, "procedure Draw", "CopyMethod", "Copy Method"},
      {"copy method, CR LF", crlf, "constructor Create", "CopyMethod", "Copy Method"},
      {"read write property", kShapes, "FGr", "PropertyReadWrite", "Property Read Write"},
      {"field read, setter", kShapes, "FName", "Property_readWrite", "Property read Write"},
      {"getter", crlf, "FGr", "PropertyRead", "Property Read"},
      {"field read and write", kShapes, "FName", "Property_read_write", "Property read write"},
      {"field read, no final line end", noFinalLineEnd, "FName", "Property_read", "Property read"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int line = LineOf(row.text, row.lineText);
    TLspScript script;
    script.Initialize(TLspScript::NeovimCapabilities());
    script.Open(kUri, row.text);
    const int actions = script.Request("textDocument/codeAction", CodeActionParams(kUri, line));
    int resolve = 0;
    // The action to resolve is known only once the server has answered the first request, so this
    // message is built during Run. The id is written to `resolve` through the pointer; the lambda
    // holds references to locals, which must therefore outlive Run.
    script.Then([&](TLspScript& s) {
      return s.RequestText("codeAction/resolve", ActionTitled(s.ResultOf(actions), row.title), &resolve);
    });
    script.ShutdownAndExit();
    ASSERT_EQ(script.Run(Options()), 0);

    const json& resolved = script.ResultOf(resolve);
    ASSERT_TRUE(resolved.contains("edit")) << resolved.dump();
    const json edits = EditsFor(resolved["edit"], kUri);
    // The oracle gets the same text and the same line, counted from 1, so a difference comes from
    // turning the result into edits and not from the command.
    const std::string expected = HostResult("Shapes.pas", row.text, line + 1, row.item);
    // Guards the next check: if the host changed nothing, an empty list of edits would match it
    // and prove nothing.
    ASSERT_NE(expected, row.text);
    EXPECT_EQ(ApplyLspEdits(row.text, edits), expected);
    // Minimal: the edits replace a few lines, never the whole document.
    std::size_t replaced = 0;
    // Adds up the line ends each edit spans. An insertion or a change within a line counts 0 and
    // replacing one whole line counts 1, while replacing the whole of kShapes would count about
    // 20.
    for (const json& edit : edits)
      replaced += edit["range"]["end"]["line"].get<std::size_t>() - edit["range"]["start"]["line"].get<std::size_t>();
    EXPECT_LE(replaced, 1u);
    if (row.item == "CopyMethod") {
      ASSERT_EQ(edits.size(), 1u);
      EXPECT_EQ(edits[0]["range"]["start"], edits[0]["range"]["end"]) << "an insertion";
    }
    // An error message to the user would mean that the command raised, even if an edit had still
    // come back.
    EXPECT_TRUE(script.Messages("window/showMessage").empty());
  }
}

// A document whose first line ends LF and the rest CR LF: the edit is the
// command's insertion alone, and every line it does not touch keeps its end.
TEST_F(LspProtocolTest, EditsOfAMixedLineEndDocumentTouchOnlyTheChangedLines) {
  std::string mixed;
  // A '\n' stays bare while `mixed` holds no line end yet, and later ones become "\r\n". For
  // kShapes that makes "unit Shapes;\n" the one LF line, with 19 CR LF lines behind it.
  for (char c : kShapes) (c == '\n' && !mixed.empty() && mixed.find('\n') != std::string::npos ? mixed += "\r\n" : mixed += c);
  ASSERT_EQ(mixed.substr(0, mixed.find('\n') + 1).find('\r'), std::string::npos);
  const int line = LineOf(mixed, "procedure Draw");
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(kUri, mixed);
  const int actions = script.Request("textDocument/codeAction", CodeActionParams(kUri, line));
  int resolve = 0;
  script.Then([&](TLspScript& s) {
    return s.RequestText("codeAction/resolve", ActionTitled(s.ResultOf(actions), "Copy Method"), &resolve);
  });
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(Options()), 0);
  const json edits = EditsFor(script.ResultOf(resolve)["edit"], kUri);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0]["range"]["start"], edits[0]["range"]["end"]) << "an insertion";
  const std::string result = ApplyLspEdits(mixed, edits);
  // What the host writes for the file (in its first line's LF throughout), line for line.
  std::string lf;
  // Drops a '\r' only when '\n' follows, so that a lone one would still show up as a difference.
  // Both sides then have plain LF and can be compared line for line.
  for (std::size_t i = 0; i < result.size(); ++i)
    if (!(result[i] == '\r' && i + 1 < result.size() && result[i + 1] == '\n')) lf += result[i];
  EXPECT_EQ(lf, HostResult("Shapes.pas", mixed, line + 1, "CopyMethod"));
  // The document's CR LF ends are all still there; the inserted lines end LF.
  const auto crlfCount = [](const std::string& t) {
    std::size_t n = 0;
    // Starting the next search at `at + 2` steps over the pair just found.
    for (std::size_t at = t.find("\r\n"); at != std::string::npos; at = t.find("\r\n", at + 2)) ++n;
    return n;
  };
  // Comparing the counts catches what the LF comparison above cannot see: an existing CR LF
  // rewritten as LF, or the reverse.
  EXPECT_EQ(crlfCount(result), crlfCount(mixed));
  EXPECT_EQ(edits[0]["newText"].get<std::string>().find('\r'), std::string::npos);
}

TEST_F(LspProtocolTest, ExecutedCommandsSendTheEditAndIncrementalChangesAreFollowed) {
  // A client without resolve: the action carries the command; executing it
  // sends workspace/applyEdit. The document is first changed in UTF-16
  // positions behind multi-byte characters: a method with a multi-byte name.
  json capabilities = TLspScript::NeovimCapabilities();
  // Without resolveSupport the server cannot promise to fill in the edit later, so the action has
  // to bring a command along.
  capabilities["textDocument"]["codeAction"].erase("resolveSupport");
  // With documentChanges the edit names the version of the document it was made for, which is
  // checked below.
  capabilities["workspace"]["workspaceEdit"] = {{"documentChanges", true}};
  const int areaLine = LineOf(kShapes, "function Area");
  const std::string inserted = "    procedure Z\xC3\xA4hle(\xF0\x9F\x98\x80: Integer);\n";
  const json change = {{"range", {{"start", {{"line", areaLine}, {"character", 0}}}, {"end", {{"line", areaLine}, {"character", 0}}}}},
                       {"text", inserted}};
  // Then "Gr" of the comment line becomes "Kl", the range behind an emoji and ü, ß.
  const int commentLine = LineOf(kShapes, "// Gr");
  // Columns 3 and 4 hold "Gr", right after "// ", and the end column is exclusive. The changes of
  // one notification apply in order, but this line lies above the insertion, so its number has not
  // moved.
  const json rename = {{"range", {{"start", {{"line", commentLine}, {"character", 3}}}, {"end", {{"line", commentLine}, {"character", 5}}}}},
                       {"text", "Kl"}};

  TLspScript script;
  script.Initialize(capabilities);
  script.Open(kUri, kShapes);
  script.Notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 2}}}, {"contentChanges", {change, rename}}});
  const int actions = script.Request("textDocument/codeAction", CodeActionParams(kUri, areaLine));
  int execute = 0;
  script.Then([&](TLspScript& s) {
    // The command and its arguments are passed on as the server gave them, as an editor does,
    // without the test making up their form.
    const json action = ActionTitled(s.ResultOf(actions), "Copy Method");
    EXPECT_EQ(action["command"]["command"], "wexhost.run");
    return s.RequestText("workspace/executeCommand",
                         {{"command", action["command"]["command"]}, {"arguments", action["command"]["arguments"]}}, &execute);
  });
  script.Then([&](TLspScript& s) {  // the client applies the edit and answers
    const std::vector<json> applies = s.Messages("workspace/applyEdit");
    EXPECT_EQ(applies.size(), 1u);
    // workspace/applyEdit is a request from the server, so the reply must repeat the server's own
    // id. If none arrived, the id 0 keeps the script going and the failed check above reports it.
    return Frame(json{{"jsonrpc", "2.0"}, {"id", applies.empty() ? json(0) : applies[0]["id"]}, {"result", {{"applied", true}}}});
  });
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(Options()), 0);

  EXPECT_TRUE(script.ResultOf(execute).is_null());
  const std::vector<json> applies = script.Messages("workspace/applyEdit");
  ASSERT_EQ(applies.size(), 1u);
  const json& edit = applies[0]["params"]["edit"];
  EXPECT_EQ(applies[0]["params"]["label"], "Copy Method");
  EXPECT_EQ(edit["documentChanges"][0]["textDocument"]["version"], 2);

  // Makes the same two changes on a plain string, apart from the server. If the server had
  // followed didChange wrongly, its edit would no longer lead to `expected`.
  std::string changed = kShapes;
  changed.insert(changed.find("    function Area"), inserted);
  changed.replace(changed.find("// Gr") + 3, 2, "Kl");
  const std::string expected = HostResult("Shapes.pas", changed, areaLine + 1, "CopyMethod");
  EXPECT_NE(expected.find("procedure TShape.Z\xC3\xA4hle(\xF0\x9F\x98\x80: Integer);"), std::string::npos);
  EXPECT_EQ(ApplyLspEdits(changed, EditsFor(edit, kUri)), expected);
}

// Covers two clients that can do less. One takes actions but neither resolves them nor accepts
// applyEdit, so the finished edit must be in the action itself. The other declares nothing but
// applyEdit, so it must get a bare command in place of an action.
TEST_F(LspProtocolTest, ClientsWithoutResolveOrApplyEditGetTheEditOrTheCommand) {
  json literalsOnly = TLspScript::NeovimCapabilities();
  literalsOnly["textDocument"]["codeAction"].erase("resolveSupport");
  literalsOnly["workspace"]["applyEdit"] = false;
  const json commandsOnly = {{"workspace", {{"applyEdit", true}}}};
  const int line = LineOf(kShapes, "function Area");
  // std::as_const gives both pointers the type const json*, which the braced list needs to have a
  // single element type. It refers to the same object, so the address comparison below still tells
  // the two clients apart.
  for (const json* capabilities : {&std::as_const(literalsOnly), &commandsOnly}) {
    TLspScript script;
    script.Initialize(*capabilities);
    script.Open(kUri, kShapes);
    const int id = script.Request("textDocument/codeAction", CodeActionParams(kUri, line));
    script.ShutdownAndExit();
    ASSERT_EQ(script.Run(Options()), 0);
    const json& actions = script.ResultOf(id);
    ASSERT_EQ(actions.size(), 1u) << actions.dump();
    if (capabilities == &literalsOnly) {
      EXPECT_EQ(ApplyLspEdits(kShapes, EditsFor(actions[0]["edit"], kUri)),
                HostResult("Shapes.pas", kShapes, line + 1, "CopyMethod"));
    } else {
      EXPECT_EQ(actions[0], (json{{"title", "Copy Method"}, {"command", "wexhost.run"}, {"arguments", {kUri, line, "CopyMethod"}}}));
    }
  }
}

TEST_F(LspProtocolTest, ACommandThatRaisesIsShownAndChangesNothing) {
  const int fieldLine = LineOf(kShapes, "FName");
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(kUri, kShapes);
  const int executed = script.Request("workspace/executeCommand",
                                      {{"command", "stavik.run"}, {"arguments", {kUri, fieldLine, "CopyMethod"}}});
  // Names Copy Method on a field line, where the host raises. It is sent twice: while version 1 is
  // current it must come back unchanged, without an edit, and after the change to version 2 it
  // must be refused as outdated.
  const json stale = {{"title", "Copy Method"},
                      {"kind", "refactor.rewrite"},
                      {"data", {{"uri", kUri}, {"line", fieldLine}, {"item", "CopyMethod"}, {"version", 1}}}};
  const int resolved = script.Request("codeAction/resolve", stale);
  // A change without a range replaces the whole text. One more line end at the close moves no
  // line, so it is the new version alone that makes the action outdated.
  script.Notify("textDocument/didChange",
                {{"textDocument", {{"uri", kUri}, {"version", 2}}}, {"contentChanges", {{{"text", kShapes + "\n"}}}}});
  const int outdated = script.Request("codeAction/resolve", stale);
  const int unknown = script.Request("workspace/executeCommand", {{"command", "stavik.other"}, {"arguments", json::array()}});
  const int notACommand = script.Request("workspace/executeCommand",
                                         {{"command", "stavik.run"}, {"arguments", {kUri, fieldLine, "Rename"}}});
  // A NUL character cannot pass through the host's writer: refused, not cut short.
  const std::string nulUri = "file:///work/src/Nul.pas";
  std::string withNul = kShapes;
  // Overwrites the "a" of "a unit" in the comment line with the NUL. The length and the line ends
  // stay as they were, so line numbers taken from kShapes are valid for this text too.
  withNul[withNul.find("a unit")] = '\0';
  script.Open(nulUri, withNul);
  script.Request("workspace/executeCommand",
                 {{"command", "stavik.run"}, {"arguments", {nulUri, LineOf(kShapes, "function Area"), "CopyMethod"}}});
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(Options()), 0);

  EXPECT_TRUE(script.ResultOf(executed).is_null());
  EXPECT_EQ(script.ResultOf(resolved), stale) << "no edit";
  const std::vector<json> shown = script.Messages("window/showMessage");
  ASSERT_EQ(shown.size(), 3u);
  for (const json& message : shown) EXPECT_EQ(message["params"]["type"], 1);
  EXPECT_EQ(shown[0]["params"]["message"], "Must be over method line");
  EXPECT_EQ(shown[1]["params"]["message"], "Must be over method line");
  EXPECT_NE(shown[2]["params"]["message"].get<std::string>().find("NUL"), std::string::npos);
  EXPECT_TRUE(script.Messages("workspace/applyEdit").empty());
  EXPECT_NE(script.Log.find("Must be over method line"), std::string::npos) << "the host's report goes to the log";
  // -32801 is the protocol's "content modified", which tells the client to ask for actions again.
  EXPECT_EQ(script.ErrorCodeOf(outdated), -32801);
  EXPECT_EQ(script.ErrorCodeOf(unknown), -32602);
  EXPECT_EQ(script.ErrorCodeOf(notACommand), -32602);
}

TEST_F(LspProtocolTest, TheLastIntLineIsPastTheDocumentLikeAnyOther) {
  // The host counts lines from 1: the protocol's largest line must not
  // overflow on the way there.
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(kUri, kShapes);
  for (const int line : {1000, std::numeric_limits<int>::max()})
    script.Request("workspace/executeCommand", {{"command", "stavik.run"}, {"arguments", {kUri, line, "CopyMethod"}}});
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(Options()), 0);
  const std::vector<json> shown = script.Messages("window/showMessage");
  ASSERT_EQ(shown.size(), 2u);
  const int lineCount = static_cast<int>(std::count(kShapes.begin(), kShapes.end(), '\n'));
  const std::string lines = " is past the end of the document (" + std::to_string(lineCount) + " lines)";
  EXPECT_EQ(shown[0]["params"]["message"], "line 1001" + lines);
  // The largest int is 2147483647, and the number counted from 1 is one more. It can be shown like
  // this only if the sum is made in a wider type; in an int it would overflow.
  EXPECT_EQ(shown[1]["params"]["message"], "line 2147483648" + lines);
  EXPECT_TRUE(script.Messages("workspace/applyEdit").empty());
}

TEST_F(LspProtocolTest, ACommandAfterAnEditThatWasNotAppliedStartsFromTheClientsText) {
  // The client resolves Copy Method but never applies it; the host's buffer
  // must not keep the change, so running it again gives the same edit.
  const int line = LineOf(kShapes, "function Area");
  TLspScript script;
  script.Initialize(TLspScript::NeovimCapabilities());
  script.Open(kUri, kShapes);
  const json action = {{"title", "Copy Method"},
                       {"kind", "refactor.rewrite"},
                       {"data", {{"uri", kUri}, {"line", line}, {"item", "CopyMethod"}, {"version", 1}}}};
  const int first = script.Request("codeAction/resolve", action);
  const int second = script.Request("codeAction/resolve", action);
  const int still = script.Request("textDocument/codeAction", CodeActionParams(kUri, line));
  script.ShutdownAndExit();
  ASSERT_EQ(script.Run(Options()), 0);
  // Had the first run stayed in the host's buffer, Area would already have a body there and the
  // second resolve could not give the same insertion.
  EXPECT_EQ(script.ResultOf(first)["edit"], script.ResultOf(second)["edit"]);
  // Copy Method is not offered for a method that has its body, so this offer shows that the server
  // still sees the client's unchanged text.
  EXPECT_EQ(Titles(script.ResultOf(still)), std::vector<std::string>{"Copy Method"});
}

}  // namespace
