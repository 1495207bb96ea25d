#pragma once
// The language server's work, without the protocol: the open documents, the
// code actions a line offers (the editor commands that the loaded packages
// declare), what the packages' unit checks find and their outlines say, and
// running a command into minimal edits. The protocol layer
// (LspSession) turns requests into these calls and their answers into
// messages. Nothing here knows any package or command by name.
//
//   TEditorCommandServer server(packages);
//   server.Open("file:///src/Stacks.pas", text, 1);
//   for (const TCodeActionOffer& offer : server.CodeActions(uri, 12)) ...
//   TCommandOutcome outcome = server.Run(uri, 12, "FormatLineItem");
//   // outcome.Edits turn the document's text into the host's result

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/CommandHost.h"
#include "lsp/TextDocument.h"
#include "lsp/TextEdits.h"
#include "ota/NavigationIntf.h"
#include "ota/UnitInsightIntf.h"
#include "vcl/Strings.h"

/// One command offered at a line.
struct TCodeActionOffer {
  std::string ItemName;  ///< the command's menu item, e.g. "FormatLineItem"
  std::string Title;     ///< its caption without the & markers, e.g. "Format Line"
  bool Enabled = true;   ///< false: the command would raise; Reason is its message
  std::string Reason;
};

/// A finding of the packages' unit checks, in the document's positions.
struct TDocumentDiagnostic {
  TLspRange Range;
  int Severity = fsWarning;          ///< the protocol's: 1 error, 2 warning, 3 information, 4 hint
  std::string Message;
  std::vector<std::string> Fixes;    ///< the fixing commands that are loaded, best first
};

/// A declaration of the document's outline, in the document's positions.
struct TDocumentSymbol {
  std::string Name, Detail;
  TUnitSymbolKind Kind = skType;
  TLspRange Range, Selection;        ///< Selection lies inside Range
  std::vector<TDocumentSymbol> Children;
};

/// A foldable stretch of lines (both from 0); Region for conditional compilation.
struct TFoldingLines {
  int StartLine = 0, EndLine = 0;
  bool Region = false;
  friend bool operator==(const TFoldingLines&, const TFoldingLines&) = default;
};

/// Called between the packages' checks of a request; it raises to abandon
/// the request (the client cancelled it, or the document changed).
using TCheckpoint = std::function<void()>;

/// The edits a command made in a file other than the document it ran on.
struct TFileEdits {
  std::string Uri;
  /// The version of the client's document; nullopt for a file the client
  /// does not have open, read from disk for the command.
  std::optional<int> Version;
  /// For a file the client does not have open: its text on disk, which the
  /// edits' offsets count in.
  std::optional<std::string> Original;
  std::vector<TTextEdit> Edits;   ///< in the file's own line ends; never none
};

/// What running a command on a document gave.
struct TCommandOutcome {
  bool Raised = false;            ///< Message is what the command raised; nothing changes
  std::string Message;
  std::vector<TTextEdit> Edits;   ///< on the document's text; none when it changed nothing
  std::vector<TFileEdits> Others; ///< the other files it changed (an include file), in the host's order
};

/// A name's bytes in a text: [Start, End).
struct TNameSpan {
  std::size_t Start = 0;
  std::size_t End = 0;
};

class TEditorCommandServer {
 public:
  /// Starts the host with the packages (see TCommandHost); raises when one cannot be loaded.
  explicit TEditorCommandServer(const std::vector<std::string>& packages);
  ~TEditorCommandServer();

  /// True for the Object Pascal sources the server keeps: .pas .pp .dpr .lpr .inc (any case).
  static bool IsObjectPascalUri(std::string_view uri);

  /// Keeps the document; false (and nothing kept) when it is no Object Pascal
  /// source. Opening an open document replaces it.
  bool Open(const std::string& uri, std::string text, int version);
  /// Applies the changes in order; false when the document is not open. The
  /// host's buffer is opened, or brought up to the new text, only when a
  /// command runs, so typing costs no host edit.
  bool Change(const std::string& uri, int version, const std::vector<TDocumentChange>& changes);
  void Close(const std::string& uri);
  /// The open document, or nullptr.
  const TTextDocument* Document(const std::string& uri) const;

  /// The editor commands that the packages declare, whose items are enabled
  /// and visible, and which would change the document with the cursor on `line` (from 0),
  /// as their packages' checks say; the ones that would raise come as
  /// disabled offers with the message. Commands that would change nothing are
  /// left out. In menu order.
  /// A command that is not about the kind of line `line` is (coNotHere) is left
  /// out too. `checkpoint` is called before each check.
  std::vector<TCodeActionOffer> CodeActions(const std::string& uri, int line, const TCheckpoint& checkpoint = {});

  /// What the packages' unit checks find in the document, kept for its text
  /// until it changes; fixes that are no loaded command are left out. None
  /// for a document that is not open.
  const std::vector<TDocumentDiagnostic>& Diagnostics(const std::string& uri);
  /// The packages' outline of the document, kept for its text until it changes.
  std::vector<TDocumentSymbol> Outline(const std::string& uri);
  /// The outline's multi-line types and routines, and the regions of
  /// conditional compilation, in order of their first lines.
  std::vector<TFoldingLines> FoldingRanges(const std::string& uri);
  /// Whether the document is an include file: its name ends in .inc, or an
  /// open document includes a file of its name.
  bool IsIncludeFile(const std::string& uri);
  /// The open documents whose diagnostics were found while they counted as
  /// an include file and no longer do, or the other way round (a document
  /// that includes them opened or closed).
  std::vector<std::string> DiagnosticsOfOtherIncludeStatus();
  /// The open documents' URIs, in order.
  std::vector<std::string> Uris() const;

  /// Where `target` of position `at` of the document is, as the packages'
  /// navigation providers say: the range of the name found there (empty when
  /// no name starts there). nullopt when there is none, the document is not
  /// open, `at` lies past its end, or the provider answers another file,
  /// whose text the server does not hold.
  /// `targetUri` gets the URI of the document the answer is in: this one's,
  /// or another file's (a body in an include file beside the unit).
  std::optional<TLspRange> Locate(const std::string& uri, TNavigationTarget target, TLspPosition at,
                                  std::string* targetUri = nullptr);

  /// True when `itemName` is an editor command that a loaded package declares.
  bool IsCommand(const std::string& itemName) const;
  /// The command's caption without its & markers; `itemName` when it is none.
  std::string Title(const std::string& itemName) const;

  /// Runs the command of `itemName` as a click does, with the cursor at the
  /// start of `line`, and gives the edits that turn the document into the
  /// host's result, written in the document's own line ends (those of its first
  /// line end). The document and its buffer keep their text; the client
  /// applies the edits and reports them as a change. The command sees the
  /// other open documents that are files as their buffers, and reads the
  /// files beside them that the client does not have open from disk; its
  /// edits of those come in Others. Nothing is written to disk.
  TCommandOutcome Run(const std::string& uri, int line, const std::string& itemName);

  TCommandHost& Host() { return host_; }

 private:
  struct TOpenDocument;
  TOpenDocument* Find(const std::string& uri);
  const TStringList& LinesOf(TOpenDocument& document);
  const struct TSourceDirectives& DirectivesOf(TOpenDocument& document);
  TLspRange RangeIn(TOpenDocument& document, const TUnitTextRange& range);
  std::optional<TLspRange> LocateElsewhere(const TSourceLocation& found, std::string* targetUri);
  /// The range of the name that starts at `at` in `document`.
  std::optional<TLspRange> NameRangeIn(TOpenDocument& document, const TSourceLocation& at);
  TDocumentSymbol SymbolIn(TOpenDocument& document, const TUnitSymbol& symbol);
  // Opens the document's buffer, or gives it the document's text again; raises Exception.
  bool BringBufferUp(TOpenDocument& document, const std::string& uri, const std::string& normalized);
  TOpenDocument* DocumentOfBuffer(const std::string& file);

  TCommandHost host_;
  std::map<std::string, std::unique_ptr<TOpenDocument>, std::less<>> documents_;
};

/// The path of a file: URI, percent-decoded ("file:///a/My%20Unit.pas" ->
/// "/a/My Unit.pas"); "" for another URI or one naming another host.
std::string FilePathOfUri(std::string_view uri);
/// The file: URI of an absolute path, with every byte but letters, digits and
/// "/-._~" percent-encoded.
std::string FileUriOfPath(std::string_view path);

/// The last path segment of a URI, percent-decoded ("file:///a/My%20Unit.pas" -> "My Unit.pas").
std::string UriBaseName(std::string_view uri);

