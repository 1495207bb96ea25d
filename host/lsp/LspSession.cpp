/*
 * Runs one language server session: Serve takes messages from the reader one at a time, and Handle
 * passes each to a member function that two tables find by method name. The handlers do their work
 * through server_, which exists from a successful initialize until shutdown or the end of Serve,
 * and turn its answers into protocol JSON. While a request runs, messages already waiting are read
 * into ahead_, so that a cancellation or a change of the same document can stop it; Serve later
 * handles them in their order. Changes to documents only mark diagnostics as due, and these go out
 * between messages.
 */
#include "lsp/LspSession.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>

#include "lsp/JsonRpc.h"
#include "vcl/SysUtils.h"

using nlohmann::json;

namespace {

constexpr int kMessageError = 1;  // window/showMessage type Error

// --- Reading params: a missing or mistyped field is the request's InvalidParams.

const json& Member(const json& object, const char* name) {
  // The test must come before the lookup: operator[] on a const json value has no defined result
  // for a key that is not there.
  if (!object.is_object() || !object.contains(name))
    throw ERpcError(rpcInvalidParams, std::string("Missing parameter: ") + name);
  // The reference points into `object`, so it must not outlive the params it was taken from.
  return object[name];
}

std::string StringMember(const json& object, const char* name) {
  const json& value = Member(object, name);
  if (!value.is_string()) throw ERpcError(rpcInvalidParams, std::string("Parameter is not a string: ") + name);
  return value.get<std::string>();
}

int IntegerValue(const json& value, const char* name) {
  // The range is 0 to INT_MAX, so 2147483648 is refused, and so is 3.0, which JSON parsing keeps
  // as a floating number. An unsigned value too large for long long turns negative in the
  // conversion and fails the first comparison.
  if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > INT_MAX)
    throw ERpcError(rpcInvalidParams, std::string("Parameter is not a line or character number: ") + name);
  return static_cast<int>(value.get<long long>());
}

int IntegerMember(const json& object, const char* name) { return IntegerValue(Member(object, name), name); }

TLspPosition PositionOf(const json& position) {
  return {IntegerMember(position, "line"), IntegerMember(position, "character")};
}

json PositionJson(TLspPosition pos) { return {{"line", pos.Line}, {"character", pos.Character}}; }

json RangeJson(const TLspRange& range) { return {{"start", PositionJson(range.Start)}, {"end", PositionJson(range.End)}}; }

/// The value at a path of object members, or nullptr when any step is missing.
const json* Find(const json& root, std::initializer_list<const char*> path) {
  // The pointer walks down inside `root` and copies nothing, so the answer lives as long as `root`
  // does. A member that is present with the value null is found; only a missing step, or one that
  // is not inside an object, gives nullptr.
  const json* at = &root;
  for (const char* name : path) {
    if (!at->is_object() || !at->contains(name)) return nullptr;
    at = &(*at)[name];
  }
  return at;
}

bool IsTrue(const json& root, std::initializer_list<const char*> path) {
  // A capability that is missing or is not a boolean counts as not supported.
  const json* value = Find(root, path);
  return value && value->is_boolean() && value->get<bool>();
}

/// True when a client that asks only for `only` kinds wants an action of `kind`.
bool KindWanted(const json* only, std::string_view kind) {
  // Without a list of kinds the client wants everything; an empty list, however, falls through the
  // loop and wants nothing.
  if (!only || !only->is_array()) return true;
  for (const json& wanted : *only) {
    if (!wanted.is_string()) continue;
    const std::string prefix = wanted.get<std::string>();
    // Kinds are dotted paths, and a wanted kind covers those below it: "refactor" takes "refactor"
    // and "refactor.rewrite" but not "refactoring", because the character after the prefix must be
    // a dot.
    if (kind == prefix || (kind.size() > prefix.size() && kind.substr(0, prefix.size()) == prefix &&
                           kind[prefix.size()] == '.'))
      return true;
  }
  return false;
}

std::string DescribeId(const json& id) { return id.is_null() ? "null" : RpcText(id); }

}  // namespace

// Only stores its arguments and fills the tables. The factory is kept until Initialize calls it,
// so no server exists before the client asks for one.
TLspSession::TLspSession(std::istream& in, std::ostream& out, std::ostream& log, TServerFactory makeServer)
    : reader_(in), writer_(out), log_(log), makeServer_(std::move(makeServer)) {
  // A request whose method is not a key here is answered with rpcMethodNotFound. What a handler
  // returns becomes the result, and what it throws becomes the error answer.
  requests_ = {
      {"initialize", &TLspSession::Initialize},
      {"shutdown", &TLspSession::Shutdown},
      {"textDocument/codeAction", &TLspSession::CodeAction},
      {"codeAction/resolve", &TLspSession::ResolveCodeAction},
      {"workspace/executeCommand", &TLspSession::ExecuteCommand},
      {"textDocument/documentSymbol", &TLspSession::DocumentSymbol},
      {"workspace/symbol", &TLspSession::WorkspaceSymbol},
      {"textDocument/foldingRange", &TLspSession::FoldingRange},
      {"textDocument/definition", &TLspSession::Definition},
      {"textDocument/declaration", &TLspSession::Declaration},
      {"textDocument/implementation", &TLspSession::Implementation},
  };
  // Handlers here return nothing, since a notification gets no answer; a failure can only be
  // logged.
  notifications_ = {
      {"initialized", &TLspSession::Ignore},
      {"exit", &TLspSession::Exit},
      {"textDocument/didOpen", &TLspSession::DidOpen},
      {"textDocument/didChange", &TLspSession::DidChange},
      {"textDocument/didClose", &TLspSession::DidClose},
      {"textDocument/didSave", &TLspSession::Ignore},  // the text came with didChange
  };
}

// Covers a session that ends without Serve reaching its last lines. After a normal end this is a
// second StopServer, which finds nothing left to do.
TLspSession::~TLspSession() { StopServer(); }

void TLspSession::SetSourcePaths(TSourcePaths paths, bool fpcSourceFixed) {
  // Only stored here: Initialize reads both values once, so a call after it has no effect on the
  // running server.
  sources_ = std::move(paths);
  fpcSourceFixed_ = fpcSourceFixed;
}

void TLspSession::StopServer() {
  // The server goes first, so the source paths can still be asked for while it is being destroyed;
  // only then is the provider taken away.
  server_.reset();
  SetSourcePathsProvider(nullptr);
}

int TLspSession::Serve() {
  while (!exited_) {
    // Comes from ahead_ when an earlier request has read ahead, otherwise from the stream.
    TIncoming incoming = NextIncoming();
    if (incoming.Status == TReadStatus::End) break;
    // With a bad header there is no message and so no id to answer; the log is the only place for
    // it, and reading goes on.
    if (incoming.Status == TReadStatus::BadHeader) {
      log_ << "wexlsp: dropped a message: " << incoming.Problem << '\n';
      continue;
    }
    Handle(std::move(incoming));
    PublishDueDiagnostics();
  }
  // Both conditions are needed: exit without a shutdown before it gives 1, and so does input that
  // ends after shutdown but before exit.
  const bool clean = exited_ && state_ == TState::ShutDown;
  StopServer();
  return clean ? 0 : 1;
}

// --- Reading, and reading ahead ---------------------------------------------

TLspSession::TIncoming TLspSession::ReadIncoming() {
  TReadResult read = reader_.Next();
  // The 0 is the parse code and nullptr a JSON null message. End and BadHeader keep these values,
  // so code that looks at waiting messages sees no method in them.
  TIncoming incoming{read.Status, std::move(read.Problem), 0, nullptr};
  if (read.Status != TReadStatus::Message) return incoming;
  // Must run before the body is moved into Resync below, because the parser is given only a view
  // of it.
  incoming.ParseCode = ParseRpcMessage(read.Body, incoming.Message, incoming.Problem);
  // A body that is not JSON may come from a wrong length: the next header
  // may be inside it.
  if (incoming.ParseCode == rpcParseError) reader_.Resync(std::move(read.Body));
  return incoming;
}

TLspSession::TIncoming TLspSession::NextIncoming() {
  // What was read ahead is older than what the stream still holds, so it has to be used up first
  // to keep the client's order.
  if (ahead_.empty()) return ReadIncoming();
  TIncoming next = std::move(ahead_.front());
  ahead_.pop_front();
  return next;
}

void TLspSession::ReadAhead() {
  // Reads only while the reader has something waiting. Once End is queued the loop stops, and
  // Serve meets that End after the messages before it.
  while (reader_.Waiting() && (ahead_.empty() || ahead_.back().Status != TReadStatus::End))
    ahead_.push_back(ReadIncoming());
}

namespace {
// The document a message is about: textDocument.uri of its params, the uri
// of a code action's data, or the first argument of a command.
std::string UriOf(const json& params) {
  // The first path that leads to a string wins: most document requests have textDocument.uri,
  // while an action to resolve has data.uri.
  const std::initializer_list<std::initializer_list<const char*>> paths = {{"textDocument", "uri"}, {"data", "uri"}};
  for (const auto& path : paths)
    if (const json* uri = Find(params, path); uri && uri->is_string()) return uri->get<std::string>();
  if (const json* arguments = Find(params, {"arguments"});
      arguments && arguments->is_array() && !arguments->empty() && (*arguments)[0].is_string())
    return (*arguments)[0].get<std::string>();
  // An empty answer means the message names no document; Interruption then looks for cancellations
  // only.
  return "";
}

std::string UriOfMessage(const json& message) {
  const json* params = Find(message, {"params"});
  return params ? UriOf(*params) : "";
}

std::string MethodOf(const json& message) {
  // Responses and values that are not objects give "", which equals no method name, so callers
  // need no check of their own.
  return message.is_object() && message.contains("method") && message["method"].is_string()
             ? message["method"].get<std::string>()
             : "";
}

bool ChangesDocument(const std::string& method) {
  // Saving is left out because it does not alter the text, so it makes no running request
  // outdated.
  return method == "textDocument/didChange" || method == "textDocument/didOpen" || method == "textDocument/didClose";
}
}  // namespace

int TLspSession::Interruption() {
  // Outside a request there is nothing to interrupt, so a Checkpoint reached then does nothing.
  if (!current_.Id) return 0;
  ReadAhead();
  // Looks without removing: the messages stay queued and are handled in their turn. The oldest
  // match decides, so a change that came before the cancellation gives rpcContentModified.
  for (const TIncoming& waiting : ahead_) {
    if (waiting.Status != TReadStatus::Message || waiting.ParseCode != 0) continue;
    const std::string method = MethodOf(waiting.Message);
    if (method == "$/cancelRequest") {
      const json* id = Find(waiting.Message, {"params", "id"});
      // The ids are compared as JSON values, so the number 1 does not cancel a request whose id is
      // the string "1".
      if (id && *id == *current_.Id) return rpcRequestCancelled;
    } else if (!current_.Uri.empty() && ChangesDocument(method) && UriOfMessage(waiting.Message) == current_.Uri) {
      return rpcContentModified;
    }
  }
  return 0;
}

void TLspSession::Checkpoint() {
  // Leaves the handler by an exception that HandleRequest turns into the error answer. Code that
  // calls this, or is given it as a callback, must therefore be ready to be left at that point.
  if (const int code = Interruption(); code == rpcRequestCancelled)
    throw ERpcError(code, "The request was cancelled");
  else if (code == rpcContentModified)
    throw ERpcError(code, "The document changed before the request was answered");
}

// --- Diagnostics ------------------------------------------------------------

namespace {
json DiagnosticJson(const TDocumentDiagnostic& d) {
  // The same fields that PublishDiagnostics writes as text; a field added to one belongs in the
  // other as well, so that the client sees the same diagnostic in both places.
  return {{"range", RangeJson(d.Range)}, {"severity", d.Severity}, {"source", "wexhost"}, {"message", d.Message}};
}
}  // namespace

namespace {
// A string as JSON text, bytes that are not UTF-8 replaced as RpcText does.
void AppendJsonString(std::string& out, const std::string& text) { out += RpcText(json(text)); }

void AppendPosition(std::string& out, TLspPosition pos) {
  // The textual twin of PositionJson. Both values are integers, so nothing here needs escaping.
  out += "{\"line\":" + std::to_string(pos.Line) + ",\"character\":" + std::to_string(pos.Character) + "}";
}
}  // namespace

// Written as text rather than built as a JSON value: a large unit has
// thousands of diagnostics, and they go out after every keystroke.
void TLspSession::PublishDiagnostics(const std::string& uri) {
  // Null once the document is closed. The message then has no version and an empty list, which is
  // how DidClose clears the editor.
  const TTextDocument* document = server_->Document(uri);
  std::string body = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
  AppendJsonString(body, uri);
  if (document) body += ",\"version\":" + std::to_string(document->Version());
  body += ",\"diagnostics\":[";
  bool first = true;
  if (document)
    for (const TDocumentDiagnostic& d : server_->Diagnostics(uri)) {
      // The comma goes before each item but the first, so two diagnostics give [{...},{...}] with
      // none left over at the end.
      body += first ? "{\"range\":{\"start\":" : ",{\"range\":{\"start\":";
      first = false;
      AppendPosition(body, d.Range.Start);
      body += ",\"end\":";
      AppendPosition(body, d.Range.End);
      body += "},\"severity\":" + std::to_string(d.Severity) + ",\"source\":\"wexhost\",\"message\":";
      AppendJsonString(body, d.Message);
      body += "}";
    }
  body += "]}}";
  // The text is a finished message and goes straight to the writer, without the JSON value that
  // Send would need.
  writer_.Write(body);
}

void TLspSession::PublishDueDiagnostics() {
  // After shutdown server_ is empty, so this test also keeps PublishDiagnostics from using it.
  if (diagnosticsDue_.empty() || state_ != TState::Running || !server_) return;
  // Brings in what the client has typed meanwhile, so that the test below sees a change that has
  // arrived but is not handled yet.
  ReadAhead();
  for (auto it = diagnosticsDue_.begin(); it != diagnosticsDue_.end();) {
    // A change of the document that waits makes these diagnostics old at once.
    const bool changing = std::any_of(ahead_.begin(), ahead_.end(), [&](const TIncoming& waiting) {
      return waiting.ParseCode == 0 && ChangesDocument(MethodOf(waiting.Message)) && UriOfMessage(waiting.Message) == *it;
    });
    // The uri stays in the set. The waiting message is handled next or soon after, and Serve comes
    // back here after it, so a burst of changes is published once at its end rather than after
    // each one.
    if (changing) {
      ++it;
      continue;
    }
    try {
      PublishDiagnostics(*it);
    } catch (const std::exception& e) {
      // One document's failure must not keep the others from being published.
      log_ << "wexlsp: diagnostics of " << *it << ": " << e.what() << '\n';
    }
    // Erased after a failure too, so a document whose diagnostics raise is tried again only when
    // something marks it as due again. erase answers the next element, which keeps the loop valid.
    it = diagnosticsDue_.erase(it);
  }
}

void TLspSession::Send(const json& message) { writer_.Write(RpcText(message)); }

void TLspSession::ShowError(const std::string& message) {
  // Tells the user, not the request: the caller still has to give the request its own answer.
  Send(RpcNotification("window/showMessage", {{"type", kMessageError}, {"message", message}}));
}

void TLspSession::SendRequest(const std::string& method, json params) {
  // These ids are counted separately from the client's. The answer comes back through Handle,
  // which only logs a failure, so nothing waits for it here.
  Send(RpcRequest(nextRequestId_++, method, std::move(params)));
}

void TLspSession::Handle(TIncoming incoming) {
  json& message = incoming.Message;
  if (incoming.ParseCode != 0) {
    log_ << "wexlsp: dropped a message: " << incoming.Problem << '\n';
    // The id could not be read, so the answer carries a null one.
    Send(RpcError(nullptr, incoming.ParseCode, incoming.Problem));
    return;
  }
  // This also refuses a JSON array, so several messages in one body are not taken.
  if (!message.is_object()) {
    Send(RpcError(nullptr, rpcInvalidRequest, "A message must be a JSON object"));
    return;
  }
  const bool hasId = message.contains("id");
  // A copy, because current_ points at it for as long as the request is handled.
  const json id = hasId ? message["id"] : json(nullptr);
  // An id that is present but null, or a number such as 1.5, is refused here; a missing id is fine
  // and marks a notification.
  if (hasId && !id.is_number_integer() && !id.is_string()) {
    Send(RpcError(nullptr, rpcInvalidRequest, "A request id must be an integer or a string"));
    return;
  }
  if (message.contains("method")) {
    // The reference stays valid when params is moved out below: that empties another member's
    // value and leaves this one in place.
    const json& method = message["method"];
    // Moved, not copied: a document's text can be most of the message.
    const json params = message.contains("params") ? std::move(message["params"]) : json(nullptr);
    if (!method.is_string()) {
      // Without an id there is nobody to answer, so a malformed notification is dropped.
      if (hasId) Send(RpcError(id, rpcInvalidRequest, "The method must be a string"));
      return;
    }
    if (hasId)
      HandleRequest(id, method.get<std::string>(), params);
    else
      HandleNotification(method.get<std::string>(), params);
    return;
  }
  if (hasId && (message.contains("result") || message.contains("error"))) {
    // The answer to one of our requests (workspace/applyEdit).
    if (message.contains("error"))
      log_ << "wexlsp: request " << DescribeId(id) << " failed: " << RpcText(message["error"]) << '\n';
    else if (const json* applied = Find(message, {"result", "applied"}); applied && *applied == false)
      log_ << "wexlsp: the client did not apply edit " << DescribeId(id) << '\n';
    return;
  }
  // `id` is null here when the message had none.
  Send(RpcError(id, rpcInvalidRequest, "Neither a request, a notification nor a response"));
}

void TLspSession::HandleRequest(const json& id, const std::string& method, const json& params) {
  // Before initialize there is no server_, and the handlers use it without asking. A second
  // initialize gets past this test and is refused by Initialize itself.
  if (state_ == TState::Uninitialized && method != "initialize") {
    Send(RpcError(id, rpcServerNotInitialized, "The server is not initialized"));
    return;
  }
  if (state_ == TState::ShutDown) {
    Send(RpcError(id, rpcInvalidRequest, "The server is shut down"));
    return;
  }
  auto it = requests_.find(method);
  if (it == requests_.end()) {
    Send(RpcError(id, rpcMethodNotFound, "Unknown method: " + method));
    return;
  }
  // What the request is about, for the checkpoints while it is handled.
  current_ = {&id, UriOf(params)};
  try {
    // A request that was cancelled while it waited in the queue is answered here without running
    // its handler.
    Checkpoint();
    json result = (this->*(it->second))(params);
    // Catches a change that arrived while the handler worked, so that positions computed on the
    // old text are not sent as a good result.
    Checkpoint();
    Send(RpcResult(id, std::move(result)));
  } catch (const ERpcError& e) {
    Send(RpcError(id, e.Code(), e.what()));
  } catch (const json::exception& e) {
    Send(RpcError(id, rpcInvalidParams, std::string("Invalid parameters: ") + e.what()));
  } catch (const Exception& e) {
    Send(RpcError(id, rpcInternalError, e.Message()));
  } catch (const std::exception& e) {
    Send(RpcError(id, rpcInternalError, e.what()));
  }
  // Reached on success and after a caught error alike. Without it current_.Id would point at an id
  // that is gone once Handle returns.
  current_ = {};
}

void TLspSession::HandleNotification(const std::string& method, const json& params) {
  // Exit passes in any state, so that Serve can end even when the client never initialized. The
  // rest need the running server.
  if (method != "exit" && state_ != TState::Running) return;  // before initialize or after shutdown
  auto it = notifications_.find(method);
  if (it == notifications_.end()) {
    // Names beginning with "$/" are optional in the protocol and are dropped silently. One of them
    // is $/cancelRequest, which Interruption has already looked at while it was waiting.
    if (method.rfind("$/", 0) != 0) log_ << "wexlsp: ignored notification " << method << '\n';
    return;
  }
  try {
    (this->*(it->second))(params);
  } catch (const std::exception& e) {
    log_ << "wexlsp: " << method << ": " << e.what() << '\n';
  }
}

// --- Life cycle -------------------------------------------------------------

namespace {
// A folder the client named, absolute against the server's working folder.
std::string ClientFolder(const std::string& dir) {
  std::error_code ec;
  // With the working folder /work, "src/../lib/" becomes /work/src/../lib/, then /work/lib/, and
  // /work/lib once the last slash is cut.
  std::filesystem::path p = std::filesystem::absolute(dir, ec);
  // When the absolute path cannot be made, the name is used as the client gave it.
  if (ec) p = dir;
  std::string normal = p.lexically_normal().string();
  // The size test keeps the root folder "/" from becoming an empty name.
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// `paths` with the folders of the client's initializationOptions after
// theirs; a member of the wrong type, or Free Pascal sources that are not a
// folder, is logged and left out.
TSourcePaths WithClientSourcePaths(TSourcePaths paths, bool fpcSourceFixed, const json* options, std::ostream& log) {
  if (!options || !options->is_object()) return paths;
  // The pointers lead into this function's own copy of the paths, so the caller's are unchanged.
  // Folders are appended, which leaves the server's own ahead of the client's.
  for (auto [name, into] : {std::pair{"unitPath", &paths.UnitPath}, std::pair{"includePath", &paths.IncludePath}}) {
    const json* list = Find(*options, {name});
    if (!list) continue;
    if (!list->is_array()) {
      log << "wexlsp: initializationOptions." << name << " is not a list of folders\n";
      continue;
    }
    for (const json& dir : *list)
      if (dir.is_string() && !dir.get<std::string>().empty()) into->push_back(ClientFolder(dir.get<std::string>()));
  }
  const json* fpc = Find(*options, {"fpcSource"});
  // A fixed folder wins over anything the client sends, and the client's value is then not even
  // checked.
  if (!fpc || fpcSourceFixed) return paths;
  if (!fpc->is_string()) {
    log << "wexlsp: initializationOptions.fpcSource is not a folder name\n";
  } else if (fpc->get<std::string>().empty()) {
    // An empty name is a deliberate choice: it takes away the folder the server was started with.
    paths.FpcSource.clear();
  } else if (std::error_code ec; std::filesystem::is_directory(fpc->get<std::string>(), ec)) {
    paths.FpcSource = ClientFolder(fpc->get<std::string>());
  } else {
    // is_directory reports through the error code instead of raising, so a folder that cannot be
    // examined ends up here as well.
    log << "wexlsp: initializationOptions.fpcSource: '" << fpc->get<std::string>() << "' is not a folder\n";
  }
  return paths;
}
}  // namespace

json TLspSession::Initialize(const json& params) {
  if (state_ != TState::Uninitialized) throw ERpcError(rpcInvalidRequest, "The server is initialized already");
  const json* capabilities = Find(params, {"capabilities"});
  // Without capabilities an empty object stands in, and the flags read from it below come out
  // false.
  const json& caps = capabilities ? *capabilities : json::object();
  // Being present is enough here, since this capability is an object; the flags after it are
  // booleans and must be true.
  client_.Literals = Find(caps, {"textDocument", "codeAction", "codeActionLiteralSupport"}) != nullptr;
  client_.Disabled = IsTrue(caps, {"textDocument", "codeAction", "disabledSupport"});
  client_.ApplyEdit = IsTrue(caps, {"workspace", "applyEdit"});
  client_.DocumentChanges = IsTrue(caps, {"workspace", "workspaceEdit", "documentChanges"});
  client_.HierarchicalSymbols = IsTrue(caps, {"textDocument", "documentSymbol", "hierarchicalDocumentSymbolSupport"});
  if (const json* resolvable = Find(caps, {"textDocument", "codeAction", "resolveSupport", "properties"});
      resolvable && resolvable->is_array())
    for (const json& property : *resolvable) client_.Resolve = client_.Resolve || property == "edit";

  // The packages may ask for the source paths as soon as they load.
  const TSourcePaths paths = WithClientSourcePaths(sources_, fpcSourceFixed_, Find(params, {"initializationOptions"}), log_);
  SetSourcePathsProvider([paths] { return paths; });
  try {
    server_ = makeServer_();
  } catch (const std::exception& e) {
    // The state is still Uninitialized, so after this failure the client may send initialize
    // again.
    SetSourcePathsProvider(nullptr);
    throw ERpcError(rpcRequestFailed, std::string("Cannot start the host: ") + e.what());
  }
  // Set only once the server exists, because the Running state is what lets requests and
  // notifications through to it.
  state_ = TState::Running;
  // These answers bind the handlers: positions count UTF-16 units, so a character outside the
  // basic plane takes two, and change 2 announces incremental changes, which is why DidChange
  // reads ranges.
  return {
      {"capabilities",
       {
           {"positionEncoding", "utf-16"},
           {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
           {"codeActionProvider", {{"codeActionKinds", {kFixKind, kActionKind}}, {"resolveProvider", true}}},
           {"executeCommandProvider", {{"commands", {kRunCommand}}}},
           {"documentSymbolProvider", true},
           {"workspaceSymbolProvider", true},
           {"foldingRangeProvider", true},
           {"definitionProvider", true},
           {"declarationProvider", true},
           {"implementationProvider", true},
       }},
      {"serverInfo", {{"name", "wexhost"}, {"version", "1.0.0"}}},
  };
}

json TLspSession::Shutdown(const json&) {
  // From here HandleRequest refuses further requests, and exit is the only notification still
  // handled.
  state_ = TState::ShutDown;
  StopServer();  // closes the buffers and stops the host; only exit may follow
  return nullptr;
}

void TLspSession::Ignore(const json&) {}

// Serve sees the flag when its loop comes round, so messages still waiting in ahead_ are not
// handled.
void TLspSession::Exit(const json&) { exited_ = true; }

// --- Documents --------------------------------------------------------------

void TLspSession::DidOpen(const json& params) {
  const json& document = Member(params, "textDocument");
  const std::string uri = StringMember(document, "uri");
  const json* version = Find(document, {"version"});
  // A document that comes without an integer version starts at 0.
  if (!server_->Open(uri, StringMember(document, "text"), version && version->is_number_integer() ? version->get<int>() : 0))
    log_ << "wexlsp: not an Object Pascal source, ignored: " << uri << '\n';
  else
    diagnosticsDue_.insert(uri);
  // Opening one document can make the server name others to publish again. The set merges them, so
  // a uri named twice goes out once.
  for (const std::string& included : server_->DiagnosticsOfOtherIncludeStatus()) diagnosticsDue_.insert(included);
}

void TLspSession::DidChange(const json& params) {
  const json& document = Member(params, "textDocument");
  const std::string uri = StringMember(document, "uri");
  const TTextDocument* open = server_->Document(uri);
  if (!open) return;  // a document the server does not keep
  const json* version = Find(document, {"version"});
  const json& changes = Member(params, "contentChanges");
  if (!changes.is_array()) throw ERpcError(rpcInvalidParams, "contentChanges is not an array");
  // The changes are read in full before any is applied: a malformed one raises here and leaves the
  // document as it was, not half changed.
  std::vector<TDocumentChange> parsed;
  for (const json& change : changes) {
    TDocumentChange item;
    item.Text = StringMember(change, "text");
    // Without a range the item keeps its Range unset, and its text stands for the whole document.
    if (const json* range = Find(change, {"range"}); range && !range->is_null())
      item.Range = TLspRange{PositionOf(Member(*range, "start")), PositionOf(Member(*range, "end"))};
    parsed.push_back(std::move(item));
  }
  // The list keeps the client's order, which matters because each range refers to the text left by
  // the change before it. Without a new version the old one is kept.
  server_->Change(uri, version && version->is_number_integer() ? version->get<int>() : open->Version(), parsed);
  diagnosticsDue_.insert(uri);
}

void TLspSession::DidClose(const json& params) {
  const std::string uri = StringMember(Member(params, "textDocument"), "uri");
  if (!server_->Document(uri)) return;
  // Close comes before PublishDiagnostics, which sends an empty list only when the document is no
  // longer there. The uri also leaves the due set, or it would be published a second time after
  // this message.
  server_->Close(uri);
  diagnosticsDue_.erase(uri);
  PublishDiagnostics(uri);  // none: the editor clears what it showed
  for (const std::string& included : server_->DiagnosticsOfOtherIncludeStatus()) diagnosticsDue_.insert(included);
}

// --- Code actions -----------------------------------------------------------

namespace {
json EditsJson(const TTextDocument& document, const std::vector<TTextEdit>& edits) {
  json out = json::array();
  // Edits carry offsets into a text, and `document` must hold that same text, or the lines and
  // characters come out wrong.
  for (const TTextEdit& edit : edits)
    out.push_back({{"range",
                    {{"start", PositionJson(document.PositionOf(edit.Start))},
                     {"end", PositionJson(document.PositionOf(edit.End))}}},
                   {"newText", edit.NewText}});
  return out;
}
}  // namespace

json TLspSession::WorkspaceEdit(const std::string& uri, const TCommandOutcome& outcome) const {
  // Used without a test: callers have made sure that the document is open.
  const TTextDocument* document = server_->Document(uri);
  json edits = EditsJson(*document, outcome.Edits);
  // Another file's edits in its own positions: the client's document, or the file as read from disk.
  std::vector<std::pair<const TFileEdits*, json>> others;
  for (const TFileEdits& other : outcome.Others) {
    const TTextDocument* open = server_->Document(other.Uri);
    // Offsets become lines and characters only with a text at hand. With neither an open document
    // nor the original text there is none, and the edits are left out.
    if (!open && !other.Original) continue;
    // The temporary document exists only to convert positions, so its version 0 is never sent.
    others.emplace_back(&other, open ? EditsJson(*open, other.Edits)
                                     : EditsJson(TTextDocument(other.Uri, *other.Original, 0), other.Edits));
  }
  if (client_.DocumentChanges) {
    // This form carries versions, which let the client refuse an edit made for another state of
    // the text. A file without a known version gets null.
    json changes = json::array({{{"textDocument", {{"uri", uri}, {"version", document->Version()}}}, {"edits", edits}}});
    for (auto& [other, otherEdits] : others)
      changes.push_back({{"textDocument", {{"uri", other->Uri}, {"version", other->Version ? nlohmann::json(*other->Version) : nlohmann::json(nullptr)}}},
                         {"edits", std::move(otherEdits)}});
    return {{"documentChanges", std::move(changes)}};
  }
  // The older form maps each uri to its edits and has no place for a version.
  json changes = {{uri, edits}};
  for (auto& [other, otherEdits] : others) changes[other->Uri] = std::move(otherEdits);
  return {{"changes", std::move(changes)}};
}

std::optional<TCommandOutcome> TLspSession::RunShowingErrors(const std::string& uri, int line, const std::string& item) {
  if (!server_->Document(uri)) throw ERpcError(rpcInvalidParams, "The document is not open: " + uri);
  if (!server_->IsCommand(item)) throw ERpcError(rpcInvalidParams, "Not an editor command: " + item);
  // Reached only after both checks, so a stale uri or an unknown item from the client is answered
  // as InvalidParams and nothing is run.
  TCommandOutcome outcome = server_->Run(uri, line, item);
  if (outcome.Raised) {
    // A command that raised is the user's concern rather than a protocol error: the message is
    // shown, and the empty answer lets the request still succeed.
    ShowError(outcome.Message);
    return std::nullopt;
  }
  return outcome;
}

std::optional<json> TLspSession::ActionFor(const std::string& uri, int line, const TCodeActionOffer& offer,
                                           const char* kind) {
  // The arguments [uri, line, item] are what ExecuteCommand takes apart again; the two must agree
  // on their order.
  const json command = {{"title", offer.Title}, {"command", kRunCommand}, {"arguments", {uri, line, offer.ItemName}}};
  // Such a client understands bare commands only, which have no way to say that they are disabled.
  if (!client_.Literals) {
    if (offer.Enabled) return command;
    return std::nullopt;
  }
  if (!offer.Enabled && !client_.Disabled) return std::nullopt;
  // The data comes back unchanged in codeAction/resolve, where the version shows whether the text
  // has moved on since the offer.
  json action = {{"title", offer.Title},
                 {"kind", kind},
                 {"data", {{"uri", uri}, {"line", line}, {"item", offer.ItemName}, {"version", server_->Document(uri)->Version()}}}};
  if (!offer.Enabled) {
    // A disabled action gets neither a command nor an edit, only the reason to show.
    action["disabled"] = {{"reason", offer.Reason}};
  } else if (client_.Resolve) {
    // The edit is made when the client resolves the action.
  } else if (client_.ApplyEdit) {
    // Nothing runs yet: the client sends the command back when the user picks the action, and the
    // edit then follows as a request from the server.
    action["command"] = command;
  } else {
    // The client can neither resolve nor apply edits from the server, so the command runs now to
    // have its edit ready. If it raises, the action is left out without a message, as the user has
    // not chosen it.
    const TCommandOutcome outcome = server_->Run(uri, line, offer.ItemName);
    if (outcome.Raised) return std::nullopt;
    action["edit"] = WorkspaceEdit(uri, outcome);
  }
  return action;
}

json TLspSession::CodeAction(const json& params) {
  const std::string uri = StringMember(Member(params, "textDocument"), "uri");
  const TLspPosition start = PositionOf(Member(Member(params, "range"), "start"));
  const TLspPosition end = PositionOf(Member(Member(params, "range"), "end"));
  const int line = start.Line;
  json actions = json::array();
  const json* only = Find(params, {"context", "only"});
  if (!server_->Document(uri)) return actions;
  // Handed to the server so that a long check can be broken off from inside by the exception
  // Checkpoint raises.
  const TCheckpoint checkpoint = [this] { Checkpoint(); };

  // The fixes of the diagnostics the range touches, each checked at its
  // diagnostic's first line as any offer is.
  std::map<int, std::vector<TCodeActionOffer>> offersAt;
  const auto offers = [&](int at) -> const std::vector<TCodeActionOffer>& {
    // Each line is checked once however many diagnostics start on it. The references handed out
    // stay valid while other lines are added, because a std::map does not move its elements.
    auto found = offersAt.find(at);
    if (found == offersAt.end()) found = offersAt.emplace(at, server_->CodeActions(uri, at, checkpoint)).first;
    return found->second;
  };
  std::set<std::string> fixedHere;  // items offered as fixes at the range's line
  if (KindWanted(only, kFixKind)) {
    // Kept by the server until the document changes, which no check does.
    const std::vector<TDocumentDiagnostic>& diagnostics = server_->Diagnostics(uri);
    for (const TDocumentDiagnostic& d : diagnostics) {
      if (d.Range.Start.Line > std::max(start.Line, end.Line) || d.Range.End.Line < std::min(start.Line, end.Line))
        continue;
      for (const std::string& fix : d.Fixes) {
        const std::vector<TCodeActionOffer>& there = offers(d.Range.Start.Line);
        const auto offer = std::find_if(there.begin(), there.end(),
                                        [&](const TCodeActionOffer& o) { return o.ItemName == fix && o.Enabled; });
        // A fix the server does not offer as enabled at that line is passed over, so no disabled
        // quick fix appears.
        if (offer == there.end()) continue;
        std::optional<json> action = ActionFor(uri, d.Range.Start.Line, *offer, kFixKind);
        if (!action) continue;
        // A bare command from ActionFor has no kind, and these members belong to a full action
        // only.
        if (action->contains("kind")) {
          (*action)["diagnostics"] = json::array({DiagnosticJson(d)});
          // Only the first action of the answer is marked, while the list is still empty.
          if (actions.empty()) (*action)["isPreferred"] = true;
        }
        // Items fixed on other lines are not noted, since the loop below offers commands for the
        // range's first line only.
        if (d.Range.Start.Line == line) fixedHere.insert(fix);
        actions.push_back(std::move(*action));
      }
    }
  }
  if (KindWanted(only, kActionKind))
    for (const TCodeActionOffer& offer : offers(line)) {
      // Already in the list as a quick fix for this line; it would otherwise appear twice.
      if (fixedHere.count(offer.ItemName)) continue;
      if (std::optional<json> action = ActionFor(uri, line, offer, kActionKind)) actions.push_back(std::move(*action));
    }
  return actions;
}

json TLspSession::ResolveCodeAction(const json& params) {
  const json& data = Member(params, "data");
  const std::string uri = StringMember(data, "uri");
  const int line = IntegerMember(data, "line");
  const std::string item = StringMember(data, "item");
  const TTextDocument* document = server_->Document(uri);
  if (!document) throw ERpcError(rpcInvalidParams, "The document is not open: " + uri);
  // The line in the data may mean another place in a newer text. Data without a version is
  // accepted as it is.
  if (const json* version = Find(data, {"version"}); version && *version != document->Version())
    throw ERpcError(rpcContentModified, "The document changed since the action was offered");
  // The client gets its own action back with the edit added. If the command raised, it comes back
  // without one, and the user has seen the message.
  json action = params;
  if (std::optional<TCommandOutcome> outcome = RunShowingErrors(uri, line, item))
    action["edit"] = WorkspaceEdit(uri, *outcome);
  return action;
}

json TLspSession::ExecuteCommand(const json& params) {
  const std::string command = StringMember(params, "command");
  if (command != kRunCommand && command != kOlderRunCommand) throw ERpcError(rpcInvalidParams, "Unknown command: " + command);
  const json& arguments = Member(params, "arguments");
  // Further arguments after the third are ignored.
  if (!arguments.is_array() || arguments.size() < 3 || !arguments[0].is_string() || !arguments[2].is_string())
    throw ERpcError(rpcInvalidParams, command + " takes [uri, line, item]");
  const std::string uri = arguments[0].get<std::string>();
  const int line = IntegerValue(arguments[1], "line");
  const std::string item = arguments[2].get<std::string>();
  // Tested before the command runs, because its edit could not be delivered.
  if (!client_.ApplyEdit) {
    ShowError("This editor cannot apply edits that the server sends (workspace/applyEdit)");
    return nullptr;
  }
  std::optional<TCommandOutcome> outcome = RunShowingErrors(uri, line, item);
  // A command that changed nothing sends no edit; one that raised has shown its message already.
  if (!outcome || (outcome->Edits.empty() && outcome->Others.empty())) return nullptr;
  // The edit goes out as a request of the server's own, before this command is answered, and the
  // null result does not wait for the client to apply it.
  SendRequest("workspace/applyEdit", {{"label", server_->Title(item)}, {"edit", WorkspaceEdit(uri, *outcome)}});
  return nullptr;
}

// --- Outline ----------------------------------------------------------------

namespace {
// The protocol's SymbolKind of an outline's kind.
int SymbolKindOf(TUnitSymbolKind kind) {
  // The protocol has no kind for a destructor, so it goes out as a method, and Pascal's old-style
  // objects go out as classes.
  switch (kind) {
    case skClass:
    case skObject:
      return 5;
    case skRecord:
      return 23;   // Struct
    case skInterface:
      return 11;
    case skType:
      return 26;   // TypeParameter: a type of another kind
    case skMethod:
    case skDestructor:
      return 6;
    case skConstructor:
      return 9;
    case skField:
      return 8;
    case skProperty:
      return 7;
    case skConstant:
      return 14;
    case skFunction:
    case skProcedure:
      return 12;
  }
  return 26;
}

json DocumentSymbolJson(const TDocumentSymbol& s) {
  // The protocol does not allow an empty symbol name, hence the question mark.
  json symbol = {{"name", s.Name.empty() ? "?" : s.Name},
                 {"kind", SymbolKindOf(s.Kind)},
                 {"range", RangeJson(s.Range)},
                 {"selectionRange", RangeJson(s.Selection)}};
  if (!s.Detail.empty()) symbol["detail"] = s.Detail;
  json children = json::array();
  // Calls itself for the children, so the answer nests as deep as the outline does.
  for (const TDocumentSymbol& child : s.Children) children.push_back(DocumentSymbolJson(child));
  symbol["children"] = std::move(children);
  return symbol;
}

// Flat SymbolInformation, depth first, each with the name it is inside.
void FlattenSymbols(const std::vector<TDocumentSymbol>& symbols, const std::string& uri, const std::string& container,
                    const std::function<bool(const TDocumentSymbol&)>& wanted, json& out) {
  for (const TDocumentSymbol& s : symbols) {
    if (wanted(s)) {
      json info = {{"name", s.Name.empty() ? "?" : s.Name},
                   {"kind", SymbolKindOf(s.Kind)},
                   {"location", {{"uri", uri}, {"range", RangeJson(s.Range)}}}};
      if (!container.empty()) info["containerName"] = container;
      out.push_back(std::move(info));
    }
    // Children are visited even when their parent is not wanted, so a method is found although its
    // class does not match. They carry the name of the direct parent only.
    FlattenSymbols(s.Children, uri, s.Name, wanted, out);
  }
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed: std::tolower is undefined for the negative values that
  // bytes above 127 can have as char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Whether the query's characters appear in the name in order, ignoring
// case ("tsp" finds "TStack.Push"); an empty query finds every name.
bool MatchesQuery(const std::string& name, const std::string& query) {
  // Only the name is lowered here, so the query must come in lower case already. For "tsp" the t,
  // the s and later the p of "tstack.push" raise `at` to 3, the query's length; "tpt" stops at 2,
  // as no t follows the p.
  std::size_t at = 0;
  for (char c : Lower(name))
    if (at < query.size() && c == query[at]) ++at;
  return at == query.size();
}
}  // namespace

json TLspSession::DocumentSymbol(const json& params) {
  const std::string uri = StringMember(Member(params, "textDocument"), "uri");
  json symbols = json::array();
  // A document the server does not keep has an empty outline, not an error.
  if (!server_->Document(uri)) return symbols;
  const std::vector<TDocumentSymbol> outline = server_->Outline(uri);
  if (client_.HierarchicalSymbols) {
    for (const TDocumentSymbol& s : outline) symbols.push_back(DocumentSymbolJson(s));
  } else {
    // The flat form is for clients that cannot show a tree; the filter lets each symbol through.
    FlattenSymbols(outline, uri, "", [](const TDocumentSymbol&) { return true; }, symbols);
  }
  return symbols;
}

json TLspSession::WorkspaceSymbol(const json& params) {
  // Lowered once here, as MatchesQuery expects, rather than again for each symbol.
  const std::string query = Lower(StringMember(params, "query"));
  json symbols = json::array();
  for (const std::string& uri : server_->Uris()) {
    // Between two documents is the place to give up. The query names no document, so a
    // cancellation can stop it but a change to one of the documents does not.
    Checkpoint();
    FlattenSymbols(server_->Outline(uri), uri, "",
                   [&](const TDocumentSymbol& s) { return MatchesQuery(s.Name, query); }, symbols);
  }
  return symbols;
}

json TLspSession::FoldingRange(const json& params) {
  const std::string uri = StringMember(Member(params, "textDocument"), "uri");
  json ranges = json::array();
  if (!server_->Document(uri)) return ranges;
  for (const TFoldingLines& fold : server_->FoldingRanges(uri)) {
    json range = {{"startLine", fold.StartLine}, {"endLine", fold.EndLine}};
    // Other folds are sent without a kind, which the protocol allows.
    if (fold.Region) range["kind"] = "region";
    ranges.push_back(std::move(range));
  }
  return ranges;
}

// --- Navigation -------------------------------------------------------------

json TLspSession::Navigate(const json& params, TNavigationTarget target) {
  const std::string uri = StringMember(Member(params, "textDocument"), "uri");
  // Filled in by Locate and used for the answer instead of the request's uri, so a target in
  // another file is reported there.
  std::string targetUri;
  const std::optional<TLspRange> found =
      server_->Locate(uri, target, PositionOf(Member(params, "position")), &targetUri);
  // A null result is the protocol's way to say that nothing was found, so the editor shows no
  // error.
  if (!found) return nullptr;
  return {{"uri", targetUri}, {"range", RangeJson(*found)}};
}

// The three navigation requests share Navigate and differ only in the target they pass.
json TLspSession::Definition(const json& params) { return Navigate(params, ntCounterpart); }
json TLspSession::Declaration(const json& params) { return Navigate(params, ntDeclaration); }
json TLspSession::Implementation(const json& params) { return Navigate(params, ntImplementation); }
