#pragma once
// The protocol layer: reads framed JSON-RPC messages, keeps the life cycle
// (initialize, shutdown, exit), dispatches requests and notifications to the
// server and answers them. The only place where exceptions of a request are
// caught: each becomes the request's error answer, and the session goes on.
//
// Diagnostics are the packages' unit checks (EditorCommandServer::
// Diagnostics), published after a document opens or changes once no further
// change of it is waiting in the input: a run of changes that arrived
// together is checked once, after the last.
//
// Code actions come in two kinds: "quickfix", the fixes of the diagnostics
// that the requested range touches (each with its diagnostic; the first is
// preferred), and "refactor.rewrite", the commands for the line where the
// range starts (less those already offered as fixes there). Both are offered in
// the form the client can use, chosen from its capabilities at initialize:
//   - resolve support for "edit": actions carry `data` {uri, line, item,
//     version}; codeAction/resolve runs the command and fills in `edit`;
//   - otherwise, with workspace/applyEdit: actions carry the command
//     "wexhost.run" [uri, line, item]; workspace/executeCommand runs it and
//     sends the edit with workspace/applyEdit;
//   - otherwise: the edit is computed at once and carried by the action;
//   - a client without code action literals gets the commands alone.
// An edit changes every file the command changed: the document, the client's
// other open documents (versioned) and files it has not open (version null;
// "changes" keyed by URI for a client without documentChanges).
// Disabled actions (the command would raise; the reason is its message) go
// only to clients that declare disabledSupport. A command that raises when
// run becomes window/showMessage of type Error, and no edit.
//
// Navigation asks the packages' navigation providers: implementation goes
// from a declaration to its body, declaration from a body's heading to its
// declaration, and definition to the other half of either, as `wexhost jump`
// does. Each answers a Location in the document, or null.
//
// A request is answered with RequestCancelled when its $/cancelRequest
// arrives before the answer is sent, and with ContentModified when a change
// of its document does: the input that is there is read ahead before a
// request is handled, between the packages' checks and before the answer.

#include <deque>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/EditorCommandServer.h"
#include "lsp/Transport.h"
#include "ota/SourcePathsIntf.h"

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

  /// The source paths the packages get while the server runs (from
  /// initialize to shutdown), with the client's initializationOptions
  /// added (LanguageServerOptions::Sources).
  void SetSourcePaths(TSourcePaths paths, bool fpcSourceFixed);

  /// The command that clients without resolve support execute, for every
  /// package's commands; kOlderRunCommand is accepted as well.
  static constexpr const char* kRunCommand = "wexhost.run";
  static constexpr const char* kOlderRunCommand = "stavik.run";
  static constexpr const char* kActionKind = "refactor.rewrite";
  static constexpr const char* kFixKind = "quickfix";

 private:
  enum class TState { Uninitialized, Running, ShutDown };
  struct TClientSupport {
    bool Literals = false;       // CodeAction objects, not only Commands
    bool Resolve = false;        // codeAction/resolve filling in "edit"
    bool Disabled = false;       // CodeAction.disabled
    bool ApplyEdit = false;      // workspace/applyEdit
    bool DocumentChanges = false;  // versioned edits in a WorkspaceEdit
    bool HierarchicalSymbols = false;  // DocumentSymbol trees, not SymbolInformation lists
  };
  // A message read from the input, parsed once.
  struct TIncoming {
    TReadStatus Status = TReadStatus::End;
    std::string Problem;   // of a header dropped, or of a body that is no message
    int ParseCode = 0;     // ParseRpcMessage's answer
    nlohmann::json Message;
  };
  // The request being handled: its id and document ("" for none).
  struct TCurrentRequest {
    const nlohmann::json* Id = nullptr;
    std::string Uri;
  };
  using TRequest = nlohmann::json (TLspSession::*)(const nlohmann::json& params);
  using TNotification = void (TLspSession::*)(const nlohmann::json& params);

  TIncoming ReadIncoming();
  TIncoming NextIncoming();
  /// Reads ahead whatever input is there without waiting.
  void ReadAhead();
  /// RequestCancelled or ContentModified when a message read ahead cancels
  /// the current request or changes its document; 0 otherwise.
  int Interruption();
  /// Raises ERpcError when Interruption() answers a code.
  void Checkpoint();
  void PublishDueDiagnostics();
  void PublishDiagnostics(const std::string& uri);
  void Handle(TIncoming incoming);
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
  nlohmann::json DocumentSymbol(const nlohmann::json& params);
  nlohmann::json WorkspaceSymbol(const nlohmann::json& params);
  nlohmann::json FoldingRange(const nlohmann::json& params);
  nlohmann::json Definition(const nlohmann::json& params);
  nlohmann::json Declaration(const nlohmann::json& params);
  nlohmann::json Implementation(const nlohmann::json& params);
  /// A Location of `target` for the request's position, or null.
  nlohmann::json Navigate(const nlohmann::json& params, TNavigationTarget target);
  // Notifications.
  void Ignore(const nlohmann::json& params);
  void Exit(const nlohmann::json& params);
  void DidOpen(const nlohmann::json& params);
  void DidChange(const nlohmann::json& params);
  void DidClose(const nlohmann::json& params);

  /// A code action of `kind` for `offer` at `line`, in the client's form;
  /// nullopt when there is none for the client.
  std::optional<nlohmann::json> ActionFor(const std::string& uri, int line, const TCodeActionOffer& offer,
                                          const char* kind);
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
  TSourcePaths sources_;
  bool fpcSourceFixed_ = false;
  // Stops the server and takes the source paths back.
  void StopServer();
  TState state_ = TState::Uninitialized;
  bool exited_ = false;
  TClientSupport client_;
  int nextRequestId_ = 1;
  std::map<std::string, TRequest, std::less<>> requests_;
  std::map<std::string, TNotification, std::less<>> notifications_;
  std::deque<TIncoming> ahead_;          // read, not yet handled
  std::set<std::string> diagnosticsDue_; // documents changed since their diagnostics went out
  TCurrentRequest current_;
};
