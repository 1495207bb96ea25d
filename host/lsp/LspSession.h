#pragma once
// The protocol layer: reads framed JSON-RPC messages, keeps the life cycle
// (initialize, shutdown, exit), dispatches requests and notifications to the
// server and answers them. The only place where exceptions of a request are
// caught: each becomes the request's error answer, and the session goes on.
//
// Code actions (kind "refactor.rewrite", for the line where the requested
// range starts) are offered in the form the client
// can use, chosen from its capabilities at initialize:
//   - resolve support for "edit": actions carry `data` {uri, line, item,
//     version}; codeAction/resolve runs the command and fills in `edit`;
//   - otherwise, with workspace/applyEdit: actions carry the command
//     "stavik.run" [uri, line, item]; workspace/executeCommand runs it and
//     sends the edit with workspace/applyEdit;
//   - otherwise: the edit is computed at once and carried by the action;
//   - a client without code action literals gets the commands alone.
// Disabled actions (the command would raise; the reason is its message) go
// only to clients that declare disabledSupport. A command that raises when
// run becomes window/showMessage of type Error, and no edit.

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/EditorCommandServer.h"
#include "lsp/Transport.h"

class TLspSession {
 public:
  /// The server is made at initialize, from `makeServer`; its exception
  /// becomes initialize's error answer.
  using TServerFactory = std::function<std::unique_ptr<TEditorCommandServer>()>;

  TLspSession(std::istream& in, std::ostream& out, std::ostream& log, TServerFactory makeServer);
  ~TLspSession();

  /// Serves until exit or the end of the input. Answers the exit code: 0 after
  /// shutdown then exit, 1 otherwise.
  int Serve();

  /// The command that clients without resolve support execute, for every
  /// package's commands. Clients and scripts call it by this name, which
  /// is Stavik's although it serves every package.
  static constexpr const char* kRunCommand = "stavik.run";
  static constexpr const char* kActionKind = "refactor.rewrite";

 private:
  enum class TState { Uninitialized, Running, ShutDown };
  struct TClientSupport {
    bool Literals = false;       // CodeAction objects, not only Commands
    bool Resolve = false;        // codeAction/resolve filling in "edit"
    bool Disabled = false;       // CodeAction.disabled
    bool ApplyEdit = false;      // workspace/applyEdit
    bool DocumentChanges = false;  // versioned edits in a WorkspaceEdit
  };
  using TRequest = nlohmann::json (TLspSession::*)(const nlohmann::json& params);
  using TNotification = void (TLspSession::*)(const nlohmann::json& params);

  void Handle(const std::string& body);
  void HandleRequest(const nlohmann::json& id, const std::string& method, const nlohmann::json& params);
  void HandleNotification(const std::string& method, const nlohmann::json& params);
  void Send(const nlohmann::json& message);
  void ShowError(const std::string& message);
  void SendRequest(const std::string& method, nlohmann::json params);

  // Requests.
  nlohmann::json Initialize(const nlohmann::json& params);
  nlohmann::json Shutdown(const nlohmann::json& params);
  nlohmann::json CodeAction(const nlohmann::json& params);
  nlohmann::json ResolveCodeAction(const nlohmann::json& params);
  nlohmann::json ExecuteCommand(const nlohmann::json& params);
  // Notifications.
  void Ignore(const nlohmann::json& params);
  void Exit(const nlohmann::json& params);
  void DidOpen(const nlohmann::json& params);
  void DidChange(const nlohmann::json& params);
  void DidClose(const nlohmann::json& params);

  /// The edits of an outcome as a WorkspaceEdit on the open document.
  nlohmann::json WorkspaceEdit(const std::string& uri, const TCommandOutcome& outcome) const;
  /// Runs the command; one that raises is shown to the user and answers nullopt.
  /// Raises ERpcError for a document that is not open or an item that is no command.
  std::optional<TCommandOutcome> RunShowingErrors(const std::string& uri, int line, const std::string& item);

  TMessageReader reader_;
  TMessageWriter writer_;
  std::ostream& log_;
  TServerFactory makeServer_;
  std::unique_ptr<TEditorCommandServer> server_;
  TState state_ = TState::Uninitialized;
  bool exited_ = false;
  TClientSupport client_;
  int nextRequestId_ = 1;
  std::map<std::string, TRequest, std::less<>> requests_;
  std::map<std::string, TNotification, std::less<>> notifications_;
};
