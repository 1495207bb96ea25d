#pragma once
// Driving the language server in tests: a scripted client that talks to
// RunLanguageServer through its streams, one message at a time, so that a
// later message can use an earlier answer; an independent UTF-16 edit applier
// (the client's side of positions); and the host's own result of a command,
// as `wexhost run` saves it.
//
//   TLspScript script;
//   script.Initialize(TLspScript::NeovimCapabilities());
//   script.Open(uri, text);
//   int actions = script.Request("textDocument/codeAction", CodeActionParams(uri, 12));
//   script.Then([&](TLspScript& s) { return s.RequestText("codeAction/resolve", s.ResultOf(actions)[0]); });
//   script.Run(Options());

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ide/IdeHost.h"
#include "lsp/LanguageServer.h"
#include "ota/ToolsAPI.h"
#include "vcl/Registry.h"
#include "build_paths.h"

using nlohmann::json;

/// A message framed as the protocol's base layer frames it.
inline std::string Frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
inline std::string Frame(const json& message) { return Frame(message.dump()); }

inline std::filesystem::path BuildDir() { return TestBuildDir(); }

/// The packages these tests are written for, as the build made them: WexRun10
/// then Stavik (whatever else the default list names), when both are built.
inline std::vector<std::string> BuiltPackages() {
  std::vector<std::string> packages;
  for (const char* name : {"libWexRun10.so", "libStavik.so"})
    if (std::filesystem::exists(BuildDir() / "lib" / name)) packages.push_back((BuildDir() / "lib" / name).string());
  return packages.size() == 2 ? packages : std::vector<std::string>{};
}

/// A fixture package of the build (tests/fixtures/packages), lib<name>.so.
inline std::string FixturePackagePath(const std::string& name) {
  return (BuildDir() / "fixtures" / "packages" / ("lib" + name + ".so")).string();
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

/// An input stream buffer that asks for its next chunk only when the reader
/// has used up the previous one.
class TScriptedInput : public std::streambuf {
 public:
  explicit TScriptedInput(std::function<std::optional<std::string>()> next) : next_(std::move(next)) {}

 protected:
  int_type underflow() override {
    while (gptr() == egptr()) {
      std::optional<std::string> chunk = next_();
      if (!chunk) return traits_type::eof();
      chunk_ = std::move(*chunk);
      setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::function<std::optional<std::string>()> next_;
  std::string chunk_;
};

/// A client session scripted as a list of steps. Each step runs when the
/// server asks for more input, that is once it has answered everything sent
/// before, and gives the bytes to send next.
class TLspScript {
 public:
  using TStep = std::function<std::string(TLspScript&)>;

  /// What Neovim 0.7 declares: code action literals, resolve of "edit", applyEdit.
  static json NeovimCapabilities() {
    return {{"textDocument",
             {{"codeAction",
               {{"codeActionLiteralSupport", {{"codeActionKind", {{"valueSet", {"", "refactor", "quickfix"}}}}}},
                {"dataSupport", true},
                {"resolveSupport", {{"properties", {"edit"}}}}}}}},
            {"workspace", {{"applyEdit", true}}}};
  }

  void Then(TStep step) { steps_.push_back(std::move(step)); }
  void SendRaw(std::string bytes) {
    Then([bytes](TLspScript&) { return bytes; });
  }
  void Notify(const std::string& method, json params) {
    SendRaw(Frame(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}));
  }
  /// Sends a request; answers its id.
  int Request(const std::string& method, json params) {
    const int id = nextId_++;
    SendRaw(RequestText(id, method, std::move(params)));
    return id;
  }
  /// A framed request with a new id, for a step that builds it from earlier answers.
  std::string RequestText(const std::string& method, json params, int* id = nullptr) {
    const int used = nextId_++;
    if (id) *id = used;
    return RequestText(used, method, std::move(params));
  }
  static std::string RequestText(int id, const std::string& method, json params) {
    return Frame(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
  }

  /// initialize with these client capabilities, then initialized.
  int Initialize(json capabilities) {
    const int id = Request("initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", capabilities}});
    Notify("initialized", json::object());
    return id;
  }
  void Open(const std::string& uri, const std::string& text, int version = 1) {
    Notify("textDocument/didOpen",
           {{"textDocument", {{"uri", uri}, {"languageId", "pascal"}, {"version", version}, {"text", text}}}});
  }
  void ShutdownAndExit() {
    Request("shutdown", nullptr);
    Notify("exit", nullptr);
  }

  /// Runs the session to its end; answers the server's exit code. Every byte
  /// the server wrote must be a framed JSON message.
  int Run(LanguageServerOptions options) {
    std::size_t step = 0;
    TScriptedInput input([&]() -> std::optional<std::string> {
      Collect();
      if (step == steps_.size()) return std::nullopt;
      return steps_[step++](*this);
    });
    std::istream in(&input);
    std::ostringstream log;
    options.Log = &log;
    const int code = RunLanguageServer(in, out_, options);
    Collect();
    Log = log.str();
    return code;
  }

  std::vector<json> Received;  // every message of the server, in order
  std::string Log;

  /// The server's answer to request `id` (a failure when there is none).
  const json& Answer(int id) const {
    for (const json& message : Received)
      if (message.contains("id") && message["id"] == id && !message.contains("method")) return message;
    ADD_FAILURE() << "no answer to request " << id;
    static const json none;
    return none;
  }
  const json& ResultOf(int id) const {
    const json& answer = Answer(id);
    EXPECT_TRUE(answer.contains("result")) << answer.dump();
    static const json none;
    return answer.contains("result") ? answer["result"] : none;
  }
  int ErrorCodeOf(int id) const {
    const json& answer = Answer(id);
    return answer.contains("error") ? answer["error"]["code"].get<int>() : 0;
  }
  /// Messages of the server with this method (notifications and its own requests).
  std::vector<json> Messages(const std::string& method) const {
    std::vector<json> found;
    for (const json& message : Received)
      if (message.value("method", "") == method) found.push_back(message);
    return found;
  }

 private:
  // Parses what the server wrote since the last call; anything that is not a
  // framed JSON message fails the test.
  void Collect() {
    const std::string all = out_.str();
    while (parsed_ < all.size()) {
      const std::string header = "Content-Length: ";
      ASSERT_EQ(all.compare(parsed_, header.size(), header), 0) << "not a message header: " << all.substr(parsed_);
      const std::size_t blank = all.find("\r\n\r\n", parsed_);
      ASSERT_NE(blank, std::string::npos);
      const std::size_t length = std::stoul(all.substr(parsed_ + header.size(), blank - parsed_ - header.size()));
      ASSERT_LE(blank + 4 + length, all.size());
      Received.push_back(json::parse(all.substr(blank + 4, length)));
      parsed_ = blank + 4 + length;
    }
  }

  std::vector<TStep> steps_;
  int nextId_ = 1;
  std::ostringstream out_;
  std::size_t parsed_ = 0;
};

// --- The client's side of positions: UTF-16, written apart from the server's.

inline std::u16string ToUtf16(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t code = c;
    std::size_t n = 1;
    if (c >= 0xF0) code = c & 0x07, n = 4;
    else if (c >= 0xE0) code = c & 0x0F, n = 3;
    else if (c >= 0xC0) code = c & 0x1F, n = 2;
    for (std::size_t k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

inline std::string ToUtf8(const std::u16string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t code = s[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < s.size()) code = 0x10000 + ((code - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

/// Offset in a UTF-16 text of an LSP position (valid positions only).
inline std::size_t Utf16Offset(const std::u16string& text, const json& position) {
  int line = position.at("line").get<int>();
  std::size_t i = 0;
  while (line > 0) {
    if (text.at(i) == u'\n' || text[i] == u'\r') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      --line;
    }
    ++i;
  }
  return i + position.at("character").get<std::size_t>();
}

/// The text of `document` that a protocol range covers, found as a client finds it.
inline std::string Covered(const std::string& document, const json& range) {
  const std::u16string text = ToUtf16(document);
  const std::size_t start = Utf16Offset(text, range["start"]), end = Utf16Offset(text, range["end"]);
  return ToUtf8(text.substr(start, end - start));
}

/// `text` with every LF turned into CR LF.
inline std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

/// The document after the TextEdits, applied as a client applies them.
inline std::string ApplyLspEdits(const std::string& text, const json& edits) {
  std::u16string u = ToUtf16(text);
  std::vector<json> sorted(edits.begin(), edits.end());
  // From the end, so that earlier offsets stay valid.
  std::sort(sorted.begin(), sorted.end(), [&](const json& a, const json& b) {
    return Utf16Offset(u, a["range"]["start"]) > Utf16Offset(u, b["range"]["start"]);
  });
  for (const json& edit : sorted) {
    const std::size_t start = Utf16Offset(u, edit["range"]["start"]);
    const std::size_t end = Utf16Offset(u, edit["range"]["end"]);
    u.replace(start, end - start, ToUtf16(edit["newText"].get<std::string>()));
  }
  return ToUtf8(u);
}

/// The TextEdits of a WorkspaceEdit for `uri` ("changes" or "documentChanges").
inline json EditsFor(const json& workspaceEdit, const std::string& uri) {
  if (workspaceEdit.contains("documentChanges")) {
    for (const json& change : workspaceEdit["documentChanges"])
      if (change["textDocument"]["uri"] == uri) return change["edits"];
    return json::array();
  }
  if (workspaceEdit.contains("changes") && workspaceEdit["changes"].contains(uri)) return workspaceEdit["changes"][uri];
  return json::array();
}

/// A folder and a settings store of a test's own; on the way out, no live
/// host objects and no reference errors.
class TLspTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wex-lsp-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    referenceErrors_ = HostReferenceErrors();
    ASSERT_FALSE(BuiltPackages().empty()) << "the packages are not built";
  }
  void TearDown() override {
    EXPECT_EQ(ToolServices, nullptr);
    EXPECT_EQ(LiveHostObjects(), 0);
    EXPECT_EQ(HostReferenceErrors(), referenceErrors_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  LanguageServerOptions Options() const {
    LanguageServerOptions options;
    options.Packages = BuiltPackages();
    options.RegistryFile = folder_ + "/registry.ini";
    return options;
  }
  const std::string& Folder() const { return folder_; }

  /// What the host makes of `text` (a file `name`) with the cursor on `line`
  /// (from 1) when `item` is clicked and the file is saved, as `wexhost run`
  /// does it.
  std::string HostResult(const std::string& name, const std::string& text, int line, const std::string& item) {
    const std::string path = folder_ + "/host-" + name;
    WriteFileBytes(path, text);
    SetRegistryFile(folder_ + "/registry.ini");
    {
      TIdeHost host;
      host.Start(THostOptions{folder_});
      host.LoadDefaultPackages(std::filesystem::path(BuiltPackages().front()).parent_path().string());
      const std::string file = host.OpenFile(path);
      host.SetCursor(file, line, 1);
      const TClickResult click = host.Click(item);
      EXPECT_TRUE(click.Found && !click.Raised) << click.Message;
      host.Save(file);
      host.Stop();
    }
    SetRegistryFile("");
    return ReadFileBytes(path);
  }

 private:
  std::string folder_;
  int referenceErrors_ = 0;
};
