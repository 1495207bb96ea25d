/*
 * Runs one Language Server Protocol session: Serve reads message bodies, Handle sorts them into
 * requests, notifications and answers, and two tables map method names to handlers. The state goes
 * from Uninitialized through Running to ShutDown; Initialize creates server_, Shutdown releases
 * it, and the state checks before dispatch keep the handlers that use it from meeting it empty.
 * Params are read through helpers that raise ERpcError, which becomes an error response for a
 * request and a log line for a notification. The client's capabilities decide whether edits travel
 * inline, on resolve, or through workspace/applyEdit.
 */
#include "lsp/LspSession.h"

#include <climits>

#include "lsp/JsonRpc.h"
#include "vcl/SysUtils.h"

using nlohmann::json;

namespace {

constexpr int kMessageError = 1;  // window/showMessage type Error

// --- Reading params: a missing or mistyped field is the request's InvalidParams.

const json& Member(const json& object, const char* name) {
  // The const operator[] below requires the key to exist, so this test must come first. The
  // reference returned points into object and lives no longer than it.
  if (!object.is_object() || !object.contains(name))
    throw ERpcError(rpcInvalidParams, std::string("Missing parameter: ") + name);
  return object[name];
}

std::string StringMember(const json& object, const char* name) {
  const json& value = Member(object, name);
  if (!value.is_string()) throw ERpcError(rpcInvalidParams, std::string("Parameter is not a string: ") + name);
  return value.get<std::string>();
}

int IntegerValue(const json& value, const char* name) {
  // An unsigned value above the long long range turns negative on reading and fails the first
  // bound: 18446744073709551615 reads as -1. A number written 12.0 is a float and is refused as
  // well.
  if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > INT_MAX)
    throw ERpcError(rpcInvalidParams, std::string("Parameter is not a line or character number: ") + name);
  return static_cast<int>(value.get<long long>());
}

int IntegerMember(const json& object, const char* name) { return IntegerValue(Member(object, name), name); }

TLspPosition PositionOf(const json& position) {
  return {IntegerMember(position, "line"), IntegerMember(position, "character")};
}

json PositionJson(TLspPosition pos) { return {{"line", pos.Line}, {"character", pos.Character}}; }

/// The value at a path of object members, or nullptr when any step is missing.
const json* Find(const json& root, std::initializer_list<const char*> path) {
  // Walks by pointer without copying, so the result is valid only while root is. Unlike in Member,
  // a gap is an ordinary answer here, which suits optional fields.
  const json* at = &root;
  for (const char* name : path) {
    if (!at->is_object() || !at->contains(name)) return nullptr;
    at = &(*at)[name];
  }
  return at;
}

bool IsTrue(const json& root, std::initializer_list<const char*> path) {
  const json* value = Find(root, path);
  return value && value->is_boolean() && value->get<bool>();
}

/// True when a client that asks only for `only` kinds wants an action of `kind`.
bool KindWanted(const json* only, std::string_view kind) {
  // No filter admits the kind, but an empty array admits nothing.
  if (!only || !only->is_array()) return true;
  for (const json& wanted : *only) {
    if (!wanted.is_string()) continue;
    const std::string prefix = wanted.get<std::string>();
    // Kinds nest at dots: "source" admits "source.fixAll", since a dot follows the prefix, but
    // "sour" does not.
    if (kind == prefix || (kind.size() > prefix.size() && kind.substr(0, prefix.size()) == prefix &&
                           kind[prefix.size()] == '.'))
      return true;
  }
  return false;
}

std::string DescribeId(const json& id) { return id.is_null() ? "null" : RpcText(id); }

}  // namespace

TLspSession::TLspSession(std::istream& in, std::ostream& out, std::ostream& log, TServerFactory makeServer)
    : reader_(in), writer_(out), log_(log), makeServer_(std::move(makeServer)) {
  requests_ = {
      {"initialize", &TLspSession::Initialize},
      {"shutdown", &TLspSession::Shutdown},
      {"textDocument/codeAction", &TLspSession::CodeAction},
      {"codeAction/resolve", &TLspSession::ResolveCodeAction},
      {"workspace/executeCommand", &TLspSession::ExecuteCommand},
  };
  notifications_ = {
      {"initialized", &TLspSession::Ignore},
      {"exit", &TLspSession::Exit},
      {"textDocument/didOpen", &TLspSession::DidOpen},
      {"textDocument/didChange", &TLspSession::DidChange},
      {"textDocument/didClose", &TLspSession::DidClose},
      {"textDocument/didSave", &TLspSession::Ignore},  // the text came with didChange
  };
}

TLspSession::~TLspSession() = default;

int TLspSession::Serve() {
  while (!exited_) {
    TReadResult read = reader_.Next();
    if (read.Status == TReadStatus::End) break;
    if (read.Status == TReadStatus::BadHeader) {
      log_ << "wexlsp: dropped a message: " << read.Problem << '\n';
      continue;
    }
    Handle(read.Body);
  }
  // Success needs shutdown and then exit; exit alone, or input that just ends, gives 1.
  const bool clean = exited_ && state_ == TState::ShutDown;
  server_.reset();
  return clean ? 0 : 1;
}

void TLspSession::Send(const json& message) { writer_.Write(RpcText(message)); }

void TLspSession::ShowError(const std::string& message) {
  Send(RpcNotification("window/showMessage", {{"type", kMessageError}, {"message", message}}));
}

void TLspSession::SendRequest(const std::string& method, json params) {
  // The id is used up here and not stored: Handle only logs when the answer reports a failure or
  // an edit that was not applied.
  Send(RpcRequest(nextRequestId_++, method, std::move(params)));
}

void TLspSession::Handle(const std::string& body) {
  json message;
  std::string problem;
  if (const int code = ParseRpcMessage(body, message, problem); code != 0) {
    log_ << "wexlsp: dropped a message: " << problem << '\n';
    // A body that is not JSON may come from a wrong length: the next header
    // may be inside it.
    if (code == rpcParseError) reader_.Resync(body);
    Send(RpcError(nullptr, code, problem));
    return;
  }
  if (!message.is_object()) {
    Send(RpcError(nullptr, rpcInvalidRequest, "A message must be a JSON object"));
    return;
  }
  const bool hasId = message.contains("id");
  const json id = hasId ? message["id"] : json(nullptr);
  // An id that is present but null is refused here, so below hasId alone tells a request from a
  // notification.
  if (hasId && !id.is_number_integer() && !id.is_string()) {
    Send(RpcError(nullptr, rpcInvalidRequest, "A request id must be an integer or a string"));
    return;
  }
  if (message.contains("method")) {
    const json& method = message["method"];
    const json params = message.contains("params") ? message["params"] : json(nullptr);
    if (!method.is_string()) {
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
  Send(RpcError(id, rpcInvalidRequest, "Neither a request, a notification nor a response"));
}

void TLspSession::HandleRequest(const json& id, const std::string& method, const json& params) {
  // These two checks make sure that server_ exists for the handlers other than Initialize: it is
  // set on entering Running and released on leaving it.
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
  try {
    // The handler finishes before its result is sent, so a message it sends itself, such as
    // window/showMessage or workspace/applyEdit, goes out ahead of the response. ERpcError and
    // json::exception derive from std::exception, so the catch for that one must stay last.
    Send(RpcResult(id, (this->*(it->second))(params)));
  } catch (const ERpcError& e) {
    Send(RpcError(id, e.Code(), e.what()));
  } catch (const json::exception& e) {
    Send(RpcError(id, rpcInvalidParams, std::string("Invalid parameters: ") + e.what()));
  } catch (const Exception& e) {
    Send(RpcError(id, rpcInternalError, e.Message()));
  } catch (const std::exception& e) {
    Send(RpcError(id, rpcInternalError, e.what()));
  }
}

void TLspSession::HandleNotification(const std::string& method, const json& params) {
  // exit is accepted in any state, since it must end Serve even without a shutdown; the document
  // notifications need server_.
  if (method != "exit" && state_ != TState::Running) return;  // before initialize or after shutdown
  auto it = notifications_.find(method);
  if (it == notifications_.end()) {
    // The protocol lets a server ignore notifications whose method starts with $/, so they are
    // dropped without a log line.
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

json TLspSession::Initialize(const json& params) {
  if (state_ != TState::Uninitialized) throw ERpcError(rpcInvalidRequest, "The server is initialized already");
  const json* capabilities = Find(params, {"capabilities"});
  const json& caps = capabilities ? *capabilities : json::object();
  // This capability is an object in the protocol, so its presence is the signal; the next three
  // are booleans.
  client_.Literals = Find(caps, {"textDocument", "codeAction", "codeActionLiteralSupport"}) != nullptr;
  client_.Disabled = IsTrue(caps, {"textDocument", "codeAction", "disabledSupport"});
  client_.ApplyEdit = IsTrue(caps, {"workspace", "applyEdit"});
  client_.DocumentChanges = IsTrue(caps, {"workspace", "workspaceEdit", "documentChanges"});
  if (const json* resolvable = Find(caps, {"textDocument", "codeAction", "resolveSupport", "properties"});
      resolvable && resolvable->is_array())
    for (const json& property : *resolvable) client_.Resolve = client_.Resolve || property == "edit";

  try {
    // The state changes only after the factory succeeds, so after a failed start the client may
    // send initialize again.
    server_ = makeServer_();
  } catch (const std::exception& e) {
    throw ERpcError(rpcRequestFailed, std::string("Cannot start the host: ") + e.what());
  }
  state_ = TState::Running;
  // A change value of 2 is the protocol's incremental sync: didChange may then carry ranges,
  // counted in UTF-16 units.
  return {
      {"capabilities",
       {
           {"positionEncoding", "utf-16"},
           {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
           {"codeActionProvider", {{"codeActionKinds", {kActionKind}}, {"resolveProvider", true}}},
           {"executeCommandProvider", {{"commands", {kRunCommand}}}},
       }},
      {"serverInfo", {{"name", "wexhost"}, {"version", "1.0.0"}}},
  };
}

json TLspSession::Shutdown(const json&) {
  state_ = TState::ShutDown;
  server_.reset();  // closes the buffers and stops the host; only exit may follow
  return nullptr;
}

void TLspSession::Ignore(const json&) {}

void TLspSession::Exit(const json&) { exited_ = true; }

// --- Documents --------------------------------------------------------------

void TLspSession::DidOpen(const json& params) {
  const json& document = Member(params, "textDocument");
  const std::string uri = StringMember(document, "uri");
  const json* version = Find(document, {"version"});
  if (!server_->Open(uri, StringMember(document, "text"), version && version->is_number_integer() ? version->get<int>() : 0))
    log_ << "wexlsp: not an Object Pascal source, ignored: " << uri << '\n';
}

void TLspSession::DidChange(const json& params) {
  const json& document = Member(params, "textDocument");
  const std::string uri = StringMember(document, "uri");
  const TTextDocument* open = server_->Document(uri);
  if (!open) return;  // a document the server does not keep
  const json* version = Find(document, {"version"});
  const json& changes = Member(params, "contentChanges");
  if (!changes.is_array()) throw ERpcError(rpcInvalidParams, "contentChanges is not an array");
  // All changes are read before the first is applied, so a malformed entry raises while the
  // document is still untouched.
  std::vector<TDocumentChange> parsed;
  for (const json& change : changes) {
    TDocumentChange item;
    item.Text = StringMember(change, "text");
    // An absent or null range leaves Range unset, the protocol's form for replacing the whole
    // text.
    if (const json* range = Find(change, {"range"}); range && !range->is_null())
      item.Range = TLspRange{PositionOf(Member(*range, "start")), PositionOf(Member(*range, "end"))};
    parsed.push_back(std::move(item));
  }
  server_->Change(uri, version && version->is_number_integer() ? version->get<int>() : open->Version(), parsed);
}

void TLspSession::DidClose(const json& params) {
  server_->Close(StringMember(Member(params, "textDocument"), "uri"));
}

// --- Code actions -----------------------------------------------------------

json TLspSession::WorkspaceEdit(const std::string& uri, const TCommandOutcome& outcome) const {
  // Callers have checked that the document is open. Its text must still be the one Run compared,
  // because PositionOf turns the edits' offsets into lines and characters of the current text.
  const TTextDocument* document = server_->Document(uri);
  json edits = json::array();
  for (const TTextEdit& edit : outcome.Edits)
    edits.push_back({{"range",
                      {{"start", PositionJson(document->PositionOf(edit.Start))},
                       {"end", PositionJson(document->PositionOf(edit.End))}}},
                     {"newText", edit.NewText}});
  // This form carries the version, so a client can tell when the edits were made for an older
  // text; the plain changes form has no place for it.
  if (client_.DocumentChanges)
    return {{"documentChanges",
             json::array({{{"textDocument", {{"uri", uri}, {"version", document->Version()}}}, {"edits", edits}}})}};
  return {{"changes", {{uri, edits}}}};
}

std::optional<TCommandOutcome> TLspSession::RunShowingErrors(const std::string& uri, int line, const std::string& item) {
  // A closed document or an unknown item is the request's own error and raises InvalidParams. A
  // command that raises is different: its message is shown to the user, and nullopt tells the
  // caller that there is no edit.
  if (!server_->Document(uri)) throw ERpcError(rpcInvalidParams, "The document is not open: " + uri);
  if (!server_->IsCommand(item)) throw ERpcError(rpcInvalidParams, "Not an editor command: " + item);
  TCommandOutcome outcome = server_->Run(uri, line, item);
  if (outcome.Raised) {
    ShowError(outcome.Message);
    return std::nullopt;
  }
  return outcome;
}

json TLspSession::CodeAction(const json& params) {
  const std::string uri = StringMember(Member(params, "textDocument"), "uri");
  // Only the start line counts, yet the start's character must be present and valid too, as
  // PositionOf reads both.
  const int line = PositionOf(Member(Member(params, "range"), "start")).Line;
  json actions = json::array();
  if (!KindWanted(Find(params, {"context", "only"}), kActionKind)) return actions;
  const TTextDocument* document = server_->Document(uri);
  if (!document) return actions;
  const int version = document->Version();

  for (const TCodeActionOffer& offer : server_->CodeActions(uri, line)) {
    const json command = {{"title", offer.Title}, {"command", kRunCommand}, {"arguments", {uri, line, offer.ItemName}}};
    // Clients without literals get bare commands, which cannot be shown as disabled, so those that
    // would raise are left out.
    if (!client_.Literals) {
      if (offer.Enabled) actions.push_back(command);
      continue;
    }
    if (!offer.Enabled && !client_.Disabled) continue;
    json action = {{"title", offer.Title},
                   {"kind", kActionKind},
                   {"data", {{"uri", uri}, {"line", line}, {"item", offer.ItemName}, {"version", version}}}};
    if (!offer.Enabled) {
      action["disabled"] = {{"reason", offer.Reason}};
    } else if (client_.Resolve) {
      // The edit is made when the client resolves the action.
    } else if (client_.ApplyEdit) {
      // Reached only when the client cannot resolve edits. Choosing the action sends the command
      // back to ExecuteCommand, which delivers the edit by workspace/applyEdit.
      action["command"] = command;
    } else {
      // With neither way open, the command runs now, once for each enabled offer, and its edit
      // goes inline. Run is called directly, so one that raises is dropped without a message: the
      // user has chosen nothing yet.
      const TCommandOutcome outcome = server_->Run(uri, line, offer.ItemName);
      if (outcome.Raised) continue;
      action["edit"] = WorkspaceEdit(uri, outcome);
    }
    actions.push_back(std::move(action));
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
  // Equal versions mean that the offered line still points into the same text. Data without a
  // version skips the check.
  if (const json* version = Find(data, {"version"}); version && *version != document->Version())
    throw ERpcError(rpcContentModified, "The document changed since the action was offered");
  // The client's own action goes back with the edit added; when the command raised, it goes back
  // without one.
  json action = params;
  if (std::optional<TCommandOutcome> outcome = RunShowingErrors(uri, line, item))
    action["edit"] = WorkspaceEdit(uri, *outcome);
  return action;
}

json TLspSession::ExecuteCommand(const json& params) {
  const std::string command = StringMember(params, "command");
  if (command != kRunCommand) throw ERpcError(rpcInvalidParams, "Unknown command: " + command);
  const json& arguments = Member(params, "arguments");
  if (!arguments.is_array() || arguments.size() < 3 || !arguments[0].is_string() || !arguments[2].is_string())
    throw ERpcError(rpcInvalidParams, std::string(kRunCommand) + " takes [uri, line, item]");
  const std::string uri = arguments[0].get<std::string>();
  const int line = IntegerValue(arguments[1], "line");
  const std::string item = arguments[2].get<std::string>();
  // Tested before the run, since the result could not be delivered.
  if (!client_.ApplyEdit) {
    ShowError("This editor cannot apply edits that the server sends (workspace/applyEdit)");
    return nullptr;
  }
  std::optional<TCommandOutcome> outcome = RunShowingErrors(uri, line, item);
  // A raised command has been shown already, and without edits there is nothing to apply; either
  // way the request succeeds with null.
  if (!outcome || outcome->Edits.empty()) return nullptr;
  // The server's own text does not change here; it follows when the client reports the applied
  // edit through didChange.
  SendRequest("workspace/applyEdit", {{"label", server_->Title(item)}, {"edit", WorkspaceEdit(uri, *outcome)}});
  return nullptr;
}
