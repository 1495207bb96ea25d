// `wexhost lsp` as a process, driven like a client over pipes. One server
// holds two generated documents: 5 MB for didChange, 50 MB for code actions
// and resolve. Each figure is the time from sending the message to reading
// the answer.
// - didChange: K one-character edits in one notification, in order through
//   the document, followed by a request that answers at once (the server
//   handles messages in turn). The row's ratio is the cost of one more edit
//   (the time of 5000 edits less that of 500, over 4500) over the text
//   baseline of the document: an edit that costs a pass over the document
//   gives about 1, one that costs only itself nearly 0.
// - diagnostics after a keystroke on the 5 MB document: a one-character edit
//   in the middle of the unit, timed to the publishDiagnostics of its version.
//   The ratio is the time over 50 ms.
// - the first code action on the 50 MB document after it was opened, which
//   reads the whole unit; then code actions and resolve after an edit that
//   makes the server look at the text again. The ratio is the time over 1
//   second.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/baseline.h"
#include "common/temp_folder.h"
#include "common/unit_generator.h"

extern char** environ;

namespace {

using json = nlohmann::json;

class TLspProcess {
 public:
  TLspProcess() {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(WEX_BENCH_WEXHOST), const_cast<char*>("lsp"), nullptr};
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) throw std::runtime_error("no server");
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~TLspProcess() {
    ::close(to_);  // end of input ends the server
    ::close(from_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  TLspProcess(const TLspProcess&) = delete;
  TLspProcess& operator=(const TLspProcess&) = delete;

  void Notify(const std::string& method, json params) {
    Send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
  }
  /// Sends a request and answers its response's result (null on an error).
  json Request(const std::string& method, json params) {
    const int id = nextId_++;
    Send(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
    for (;;) {
      json message = json::parse(ReadMessage());
      if (message.contains("id") && message["id"] == id && !message.contains("method"))
        return message.contains("result") ? message["result"] : json();
    }
  }

  /// Reads messages up to the notification `method` whose params have
  /// `version`, and answers its params.
  json WaitForNotification(const std::string& method, int version) {
    for (;;) {
      json message = json::parse(ReadMessage());
      if (message.value("method", "") == method && message["params"].value("version", -1) == version)
        return message["params"];
    }
  }

 private:
  void Send(const json& message) {
    const std::string body = message.dump();
    const std::string bytes = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // What the server writes meanwhile (diagnostics) is read on the way: a
    // server blocked on a full pipe would stop reading too.
    for (std::size_t sent = 0; sent < bytes.size();) {
      pollfd fds[2] = {{to_, POLLOUT, 0}, {from_, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents & POLLIN) ReadSome();
      if (!(fds[0].revents & POLLOUT)) continue;
      const ssize_t n = ::write(to_, bytes.data() + sent, std::min<std::size_t>(bytes.size() - sent, 1 << 16));
      if (n <= 0) throw std::runtime_error("the server stopped reading");
      sent += static_cast<std::size_t>(n);
    }
  }
  void ReadSome() {
    char chunk[65536];
    const ssize_t n = ::read(from_, chunk, sizeof chunk);
    if (n <= 0) throw std::runtime_error("the server stopped answering");
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
  std::string ReadMessage() {
    for (;;) {
      const std::size_t head = buffer_.find("\r\n\r\n");
      if (head != std::string::npos) {
        const std::size_t at = buffer_.find("Content-Length:");
        const std::size_t length = std::stoul(buffer_.substr(at + 15, head - at - 15));
        if (buffer_.size() >= head + 4 + length) {
          std::string body = buffer_.substr(head + 4, length);
          buffer_.erase(0, head + 4 + length);
          return body;
        }
      }
      ReadSome();
    }
  }

  pid_t pid_ = 0;
  int to_ = -1, from_ = -1;
  int nextId_ = 1;
  std::string buffer_;
};

const char* const kSmallUri = "file:///bench/Small.pas";
const char* const kLargeUri = "file:///bench/Large.pas";

struct TLspBench {
  TempFolder Folder{"wex-bench-lsp"};
  GeneratedUnit Small, Large;
  std::unique_ptr<TLspProcess> Server;
  int Version = 1;
};

// A code action request for a document that is not open: answered at once.
json ProbeParams() {
  const json at = {{"line", 0}, {"character", 0}};
  return {{"textDocument", {{"uri", "file:///bench/notes.txt"}}},
          {"range", {{"start", at}, {"end", at}}},
          {"context", {{"diagnostics", json::array()}}}};
}

json Capabilities() {
  return {{"textDocument",
           {{"codeAction",
             {{"codeActionLiteralSupport", {{"codeActionKind", {{"valueSet", {"", "refactor", "quickfix"}}}}}},
              {"dataSupport", true},
              {"resolveSupport", {{"properties", {"edit"}}}}}}}},
          {"workspace", {{"applyEdit", true}}}};
}

TLspBench& Bench() {
  static const std::unique_ptr<TLspBench> bench = [] {
    auto b = std::make_unique<TLspBench>();
    ::setenv("WEX_REGISTRY", (b->Folder.Path() + "/registry.ini").c_str(), 1);
    b->Small = GenerateUnit(190000);   // about 5 MB
    b->Large = GenerateUnit(1900000);  // about 50 MB
    b->Server = std::make_unique<TLspProcess>();
    b->Server->Request("initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", Capabilities()}});
    b->Server->Notify("initialized", json::object());
    for (auto [uri, unit] : {std::pair{kSmallUri, &b->Small}, std::pair{kLargeUri, &b->Large}})
      b->Server->Notify("textDocument/didOpen",
                        {{"textDocument", {{"uri", uri}, {"languageId", "pascal"}, {"version", 1}, {"text", unit->Text}}}});
    b->Server->Request("textDocument/codeAction", ProbeParams());  // both documents are open
    return b;
  }();
  return *bench;
}

json Range(int line, int character) {
  const json at = {{"line", line}, {"character", character}};
  return {{"start", at}, {"end", at}};
}

// K one-character insertions in one didChange, spread in order over the
// lines, then a request answered at once; answers the nanoseconds.
double TimedDidChange(TLspBench& b, int edits) {
  json changes = json::array();
  const int lines = b.Small.LineCount;
  for (int k = 0; k < edits; ++k) changes.push_back({{"range", Range(k * (lines / edits), 0)}, {"text", "x"}});
  const json params = {{"textDocument", {{"uri", kSmallUri}, {"version", ++b.Version}}}, {"contentChanges", changes}};
  const auto start = BenchClock::now();
  b.Server->Notify("textDocument/didChange", params);
  b.Server->Request("textDocument/codeAction", ProbeParams());
  return ElapsedNs(start);
}

void BM_LspDidChange(benchmark::State& state) {
  TLspBench& b = Bench();
  static const double baseline = TextBaselineNs(b.Small.Text);
  double few = 0, many = 0;
  for (auto _ : state) {
    const double a = TimedDidChange(b, 500);
    const double c = TimedDidChange(b, 5000);
    state.SetIterationTime(c * 1e-9);
    few += a;
    many += c;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(b.Small.Text.size());
  state.counters["baseline_ns"] = baseline;
  state.counters["ms_500"] = few / n / 1e6;
  state.counters["ms_5000"] = many / n / 1e6;
  state.counters["ratio"] = (many - few) / n / 4500.0 / baseline;
}

// A one-character edit in the middle of the 5 MB unit, put back by the next
// one, as typing does, then the time until its diagnostics arrive.
void BM_LspDiagnosticsAfterKeystroke_5MB(benchmark::State& state) {
  TLspBench& b = Bench();
  const int line = b.Small.MethodLine;
  double total = 0;
  for (auto _ : state) {
    const bool insert = b.Version % 2 == 1;
    const json range = {{"start", {{"line", line}, {"character", 0}}}, {"end", {{"line", line}, {"character", insert ? 0 : 1}}}};
    const auto start = BenchClock::now();
    b.Server->Notify("textDocument/didChange",
                     {{"textDocument", {{"uri", kSmallUri}, {"version", ++b.Version}}},
                      {"contentChanges", json::array({{{"range", range}, {"text", insert ? " " : ""}}})}});
    b.Server->WaitForNotification("textDocument/publishDiagnostics", b.Version);
    const double ns = ElapsedNs(start);
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  state.counters["bytes"] = static_cast<double>(b.Small.Text.size());
  state.counters["ratio"] = total / static_cast<double>(state.iterations()) / 50e6;
}

// A one-character edit on the large document's last line, put back by the
// next one, so that what the server and its packages made of the text is stale
// as after typing (an empty edit would leave the text, and so every cache
// that compares it, as it was).
void TouchLarge(TLspBench& b) {
  const int last = b.Large.LineCount - 1;
  const bool insert = b.Version % 2 == 1;
  const json range = {{"start", {{"line", last}, {"character", 0}}}, {"end", {{"line", last}, {"character", insert ? 0 : 1}}}};
  b.Server->Notify("textDocument/didChange",
                   {{"textDocument", {{"uri", kLargeUri}, {"version", ++b.Version}}},
                    {"contentChanges", json::array({{{"range", range}, {"text", insert ? " " : ""}}})}});
}

json CodeActionParams(const TLspBench& b) {
  return {{"textDocument", {{"uri", kLargeUri}}},
          {"range", Range(b.Large.MethodLine, 0)},
          {"context", {{"diagnostics", json::array()}}}};
}

void ReportOneSecond(benchmark::State& state, double total, const TLspBench& b) {
  state.counters["bytes"] = static_cast<double>(b.Large.Text.size());
  state.counters["ratio"] = total / static_cast<double>(state.iterations()) / 1e9;
}

// Code actions on the method line, each after `before` (timed from the
// request to the answer).
template <class Before>
void TimeCodeActions(benchmark::State& state, const Before& before) {
  TLspBench& b = Bench();
  double total = 0;
  for (auto _ : state) {
    before(b);
    const auto start = BenchClock::now();
    const json actions = b.Server->Request("textDocument/codeAction", CodeActionParams(b));
    const double ns = ElapsedNs(start);
    if (!actions.is_array() || actions.empty()) {
      state.SkipWithError("no code action offered on the method line");
      return;
    }
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  ReportOneSecond(state, total, b);
}

// Runs first of the rows on the large document: nothing has read it yet.
void BM_LspFirstCodeAction_50MB(benchmark::State& state) {
  TimeCodeActions(state, [](TLspBench&) {});
}

void BM_LspCodeActions_50MB(benchmark::State& state) { TimeCodeActions(state, TouchLarge); }

void BM_LspResolve_50MB(benchmark::State& state) {
  TLspBench& b = Bench();
  double total = 0;
  for (auto _ : state) {
    TouchLarge(b);
    const json actions = b.Server->Request("textDocument/codeAction", CodeActionParams(b));
    json copy;
    for (const json& action : actions)
      if (action.value("title", "") == "Copy Method") copy = action;
    if (copy.is_null()) {
      state.SkipWithError("no Copy Method action offered on the method line");
      return;
    }
    const auto start = BenchClock::now();
    const json resolved = b.Server->Request("codeAction/resolve", copy);
    const double ns = ElapsedNs(start);
    if (!resolved.contains("edit")) {
      state.SkipWithError("the resolved action has no edit");
      return;
    }
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  ReportOneSecond(state, total, b);
}

}  // namespace

BENCHMARK(BM_LspDidChange)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspDiagnosticsAfterKeystroke_5MB)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspFirstCodeAction_50MB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspCodeActions_50MB)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspResolve_50MB)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
