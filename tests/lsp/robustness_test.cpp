// The language server against hostile and unlucky input, as a real process
// (`wexhost lsp`) over pipes: numbers out of a double's range, nesting far
// deeper than any message needs, wrong Content-Length values, stray bytes,
// lengths over the bound, and SIGTERM/SIGINT. Each time the server answers
// with a protocol error or a log line and goes on answering (shutdown and
// exit included), or stops cleanly; it never dies on its input. The reader's
// resynchronisation is also shown on its own, in process.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/JsonRpc.h"
#include "lsp/Transport.h"
#include "lsp_support.h"

namespace {

long NowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// `wexhost lsp` as a child process: its standard input and output are pipes,
// its standard error a file. Every wait has a deadline, a guard against a
// server gone deaf (the test then fails), not a timing.
class TServerProcess {
 public:
  explicit TServerProcess(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directory(folder + "/tmp");
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string wexhost = (BuildDir() / "bin" / "wexhost").string();
    const std::string registry = "WEX_REGISTRY=" + folder + "/registry.ini";
    const std::string tmp = "TMPDIR=" + folder + "/tmp";
    const std::string errFile = folder + "/stderr";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, 2);
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::signal(SIGINT, SIG_DFL);  // a background test run may have inherited it ignored
      ::signal(SIGTERM, SIG_DFL);
      ::signal(SIGPIPE, SIG_DFL);
      ::putenv(const_cast<char*>(registry.c_str()));
      ::putenv(const_cast<char*>(tmp.c_str()));
      ::execl(wexhost.c_str(), wexhost.c_str(), "lsp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toServer_ = in[1];
    fromServer_ = out[0];
  }
  ~TServerProcess() {
    if (toServer_ >= 0) ::close(toServer_);
    if (fromServer_ >= 0) ::close(fromServer_);
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  TServerProcess(const TServerProcess&) = delete;
  TServerProcess& operator=(const TServerProcess&) = delete;

  void Send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(toServer_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ASSERT_GT(n, 0) << "the server no longer reads: " << std::strerror(errno);
      done += static_cast<std::size_t>(n);
    }
  }
  void Request(int id, const std::string& method, const json& params = nullptr) {
    Send(Frame(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}));
  }
  void Notify(const std::string& method, const json& params = nullptr) {
    Send(Frame(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}));
  }
  void Initialize() {
    Request(1, "initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}});
    ASSERT_TRUE(AnswerTo(1).contains("result"));
    Notify("initialized", json::object());
  }
  void ShutdownAndExit() {
    Request(9999, "shutdown");
    EXPECT_TRUE(AnswerTo(9999).contains("result"));
    Notify("exit");
    if (toServer_ >= 0) ::close(toServer_);
    toServer_ = -1;
  }

  /// The next message of the server; nullopt when it wrote none in time.
  std::optional<json> NextMessage(int seconds = 20) {
    const long deadline = NowMs() + seconds * 1000L;
    for (;;) {
      const std::size_t blank = out_.find("\r\n\r\n");
      if (blank != std::string::npos) {
        const std::string header = out_.substr(0, blank);
        const std::size_t length = std::stoul(header.substr(header.find(':') + 1));
        if (out_.size() >= blank + 4 + length) {
          json message = json::parse(out_.substr(blank + 4, length));
          out_.erase(0, blank + 4 + length);
          return message;
        }
      }
      if (!ReadMore(deadline)) return std::nullopt;
    }
  }
  /// The answer to request `id`, passing over notifications and other answers.
  json AnswerTo(const json& id, int seconds = 20) {
    while (std::optional<json> message = NextMessage(seconds)) {
      Received.push_back(*message);
      if (message->contains("id") && (*message)["id"] == id && !message->contains("method")) return *message;
    }
    ADD_FAILURE() << "no answer to request " << id.dump() << "; standard error:\n" << Err();
    return json::object();
  }

  void Signal(int signal) { ::kill(pid_, signal); }
  /// The exit status, or -1 when it did not end in time (or ended by a signal).
  int Wait(int seconds = 20) {
    const long deadline = NowMs() + seconds * 1000L;
    while (!status_) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      if (NowMs() > deadline) return -1;
      ::usleep(10000);
    }
    return *status_;
  }
  std::string Err() const { return ReadFileBytes(folder_ + "/stderr"); }

  std::vector<json> Received;  // what AnswerTo passed over and answered

 private:
  bool ReadMore(long deadline) {
    pollfd fd{fromServer_, POLLIN, 0};
    const long left = deadline - NowMs();
    if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[65536];
    const ssize_t n = ::read(fromServer_, chunk, sizeof chunk);
    if (n <= 0) return false;
    out_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  std::string folder_;
  pid_t pid_ = -1;
  int toServer_ = -1, fromServer_ = -1;
  std::string out_;
  std::optional<int> status_;
};

class LspRobustness : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wex-lsp-robust-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(std::filesystem::exists(BuildDir() / "bin" / "wexhost")) << "wexhost is not built";
    ::signal(SIGPIPE, SIG_IGN);  // a server that died fails the test at the write, not the test program
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  /// A fresh folder for one server.
  std::string ServerFolder() {
    const std::string folder = folder_ + "/server" + std::to_string(servers_++);
    std::filesystem::create_directory(folder);
    return folder;
  }
  std::string folder_;
  int servers_ = 0;
};

int ErrorCode(const json& answer) { return answer.contains("error") ? answer["error"]["code"].get<int>() : 0; }

// The error answers with a null id among what the server sent.
std::vector<int> NullIdErrors(const std::vector<json>& received) {
  std::vector<int> codes;
  for (const json& m : received)
    if (m.contains("error") && m["id"].is_null()) codes.push_back(ErrorCode(m));
  return codes;
}

TEST_F(LspRobustness, ANumberOutOfADoublesRangeIsAParseErrorAlsoInANotification) {
  TServerProcess server(ServerFolder());
  server.Initialize();
  server.Send(Frame(std::string(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"n":1e400}})")));
  server.Send(Frame(std::string(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":[-1e400]})")));
  server.Request(3, "textDocument/codeAction", {{"textDocument", 3}});
  EXPECT_EQ(ErrorCode(server.AnswerTo(3)), rpcInvalidParams);  // still answering
  EXPECT_EQ(NullIdErrors(server.Received), (std::vector<int>{rpcParseError, rpcParseError}));
  server.ShutdownAndExit();
  EXPECT_EQ(server.Wait(), 0) << server.Err();
}

TEST_F(LspRobustness, NestingDeeperThanTheBoundIsRefusedBeforeItIsParsed) {
  TServerProcess server(ServerFolder());
  server.Initialize();
  auto nested = [](std::size_t levels, const std::string& open, const std::string& close) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += open;
    for (std::size_t i = 0; i < levels; ++i) text += close;
    return text;
  };
  // 130k levels in params (arrays, then objects), a notification among them;
  // brackets inside a string do not count.
  server.Send(Frame(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":)" +
                    nested(130000, "[", "]") + "}"));
  server.Send(Frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":)" +
                    nested(130000, R"({"a":)", "}") + "1}"));
  server.Send(Frame(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/codeAction","params":{"s":")" +
                    std::string(200000, '[') + R"("}})"));
  EXPECT_EQ(ErrorCode(server.AnswerTo(3)), rpcInvalidParams);
  // At the bound it is parsed, and answered as any request with bad params.
  server.Send(Frame(R"({"jsonrpc":"2.0","id":4,"method":"textDocument/codeAction","params":)" +
                    nested(kMaxRpcNesting - 1, "[", "]") + "}"));
  EXPECT_EQ(ErrorCode(server.AnswerTo(4)), rpcInvalidParams);
  EXPECT_EQ(NullIdErrors(server.Received), (std::vector<int>{rpcInvalidRequest, rpcInvalidRequest}));
  server.ShutdownAndExit();
  EXPECT_EQ(server.Wait(), 0) << server.Err();
}

TEST_F(LspRobustness, AWrongContentLengthLosesOnlyThatMessage) {
  const std::string bad = R"({"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{"x":1}})";
  for (const int delta : {-5, -1, +1, +5, +40}) {
    SCOPED_TRACE("Content-Length off by " + std::to_string(delta));
    TServerProcess server(ServerFolder());
    server.Initialize();
    server.Send("Content-Length: " + std::to_string(static_cast<int>(bad.size()) + delta) + "\r\n\r\n" + bad);
    server.Request(3, "textDocument/codeAction", {{"textDocument", 3}});
    // A length that reaches past the good request too needs one more message.
    if (delta == 40) server.Request(4, "textDocument/codeAction", {{"textDocument", 4}});
    EXPECT_EQ(ErrorCode(server.AnswerTo(delta == 40 ? 4 : 3)), rpcInvalidParams);
    server.ShutdownAndExit();
    EXPECT_EQ(server.Wait(), 0) << server.Err();
  }
}

TEST_F(LspRobustness, StrayBytesAndBadHeadersBeforeARequestAreDropped) {
  const char* strays[] = {
      "stray bytes without a line end",
      "\xff\xfe\x01 binary",
      "Content-Length: 12x\r\n\r\n",          // not a number
      "Content-Type: text/plain\r\n\r\n",     // no length
      "\r\n\r\n\n",                            // blank lines
      "[1,2",                                  // the start of a body, no header
  };
  TServerProcess server(ServerFolder());
  server.Initialize();
  int id = 10;
  for (const char* stray : strays) {
    SCOPED_TRACE(stray);
    server.Send(stray);
    server.Request(id, "textDocument/codeAction", {{"textDocument", 3}});
    EXPECT_EQ(ErrorCode(server.AnswerTo(id)), rpcInvalidParams);
    ++id;
  }
  server.ShutdownAndExit();
  EXPECT_EQ(server.Wait(), 0) << server.Err();
  EXPECT_NE(server.Err().find("Content-Length is not a number: 12x"), std::string::npos) << server.Err();
}

TEST_F(LspRobustness, ALengthOverTheBoundIsRefusedWithALogLine) {
  TServerProcess server(ServerFolder());
  server.Initialize();
  for (const std::string& length : {std::string("9223372036854775808"), std::string("99999999999999999999999"),
                                     std::to_string(TMessageReader::kMaxBody + 1)}) {
    server.Send("Content-Length: " + length + "\r\n\r\n");
    server.Request(5, "textDocument/codeAction", {{"textDocument", 3}});
    EXPECT_EQ(ErrorCode(server.AnswerTo(5)), rpcInvalidParams);
    EXPECT_NE(server.Err().find("Content-Length " + length + " is over the limit of 67108864 bytes (64 MiB)"),
              std::string::npos)
        << server.Err();
  }
  server.ShutdownAndExit();
  EXPECT_EQ(server.Wait(), 0) << server.Err();
}

TEST_F(LspRobustness, SigtermAndSigintStopTheServerCleanly) {
  for (const int signal : {SIGTERM, SIGINT}) {
    const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
    SCOPED_TRACE(name);
    const std::string folder = ServerFolder();
    TServerProcess server(folder);
    server.Initialize();
    server.Notify("textDocument/didOpen", {{"textDocument",
                                            {{"uri", "file:///work/U.pas"},
                                             {"languageId", "pascal"},
                                             {"version", 1},
                                             {"text", "unit U;\ninterface\nimplementation\nend.\n"}}}});
    server.Request(2, "textDocument/codeAction",
                   {{"textDocument", {{"uri", "file:///work/U.pas"}}},
                    {"range", {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
                    {"context", {{"diagnostics", json::array()}}}});
    EXPECT_TRUE(server.AnswerTo(2).contains("result"));
    server.Signal(signal);
    EXPECT_EQ(server.Wait(), 1) << "the server did not stop: " << server.Err();
    EXPECT_NE(server.Err().find("wexlsp: stopped by " + name), std::string::npos) << server.Err();
    EXPECT_TRUE(std::filesystem::is_empty(folder + "/tmp")) << "a scratch folder was left";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_TRUE(entry.path().filename() == "tmp" || entry.path().filename() == "stderr" ||
                  entry.path().filename() == "registry.ini")
          << "left behind: " << entry.path();
  }
}

// --- The reader on its own -------------------------------------------------------

TEST(TransportResync, FindsTheNextHeaderAfterAWrongLengthOrStrayBytes) {
  const std::string good = Frame(std::string(R"({"good":1})"));
  const std::string body = R"({"id":2})";
  struct TRow {
    const char* Name;
    std::string Input;
  };
  const TRow rows[] = {
      {"5 short", "Content-Length: 3\r\n\r\n" + body + good},
      {"5 long", "Content-Length: 13\r\n\r\n" + body + good},
      {"stray bytes", "no line end" + good},
      {"stray line", "junk\r\n" + good},
      {"over the bound", "Content-Length: 99999999999\r\n\r\n" + good},
      {"over 8 KiB of stray bytes", std::string(20000, 'x') + good},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    std::istringstream in(row.Input);
    TMessageReader reader(in);
    std::string found;
    for (TReadResult r = reader.Next(); r.Status != TReadStatus::End; r = reader.Next()) {
      if (r.Status != TReadStatus::Message) continue;
      json message;
      std::string problem;
      if (ParseRpcMessage(r.Body, message, problem) != 0) {
        reader.Resync(r.Body);
        continue;
      }
      if (message.contains("good")) found = r.Body;
    }
    EXPECT_EQ(found, R"({"good":1})");
  }
}

TEST(TransportResync, ParseRpcMessageNeverRaises) {
  struct TRow {
    std::string Body;
    int Code;
  };
  const TRow rows[] = {
      {"1e400", rpcParseError},
      {"[-1e400]", rpcParseError},
      {"{\"a\":", rpcParseError},
      {"", rpcParseError},
      {std::string(kMaxRpcNesting + 1, '['), rpcInvalidRequest},
      {std::string(kMaxRpcNesting, '[') + std::string(kMaxRpcNesting, ']'), 0},
      {"[\"\\\"[[[[\"]", 0},  // an escaped quote does not end the string
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Body.substr(0, 40));
    json message;
    std::string problem;
    EXPECT_EQ(ParseRpcMessage(row.Body, message, problem), row.Code) << problem;
    EXPECT_EQ(problem.empty(), row.Code == 0);
  }
}

}  // namespace
