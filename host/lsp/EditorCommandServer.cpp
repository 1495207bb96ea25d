#include "lsp/EditorCommandServer.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "ide/FileStore.h"
#include "ide/LineEnds.h"
#include "lsp/SourceDirectives.h"
#include "vcl/LineBreaks.h"

struct TEditorCommandServer::TOpenDocument {
  explicit TOpenDocument(TTextDocument text) : Text(std::move(text)) {}
  TTextDocument Text;
  std::string File;              // the host's buffer; "" until a command first runs
  bool BufferCurrent = false;    // the buffer holds the document's text
  std::uint64_t LinesRevision = ~std::uint64_t{0};
  // The text's line list for the packages' checks: views into Text's own
  // text, cut again (not copied) for each revision, and named by a stamp.
  TStringList Lines;
  std::uint64_t LinesStamp = 0;
  // What the checks found, for the revision they were asked at and whether
  // the document counted as an include file then (another document opening
  // can make it one).
  std::uint64_t DiagnosticsRevision = ~std::uint64_t{0};
  bool DiagnosticsIncluded = false;
  std::vector<TDocumentDiagnostic> Diagnostics;
  // The outline, for the revision it was asked at.
  std::uint64_t OutlineRevision = ~std::uint64_t{0};
  bool OutlineIncluded = false;
  std::vector<TDocumentSymbol> Outline;
  // The directives, for the revision they were scanned at.
  std::uint64_t DirectivesRevision = ~std::uint64_t{0};
  TSourceDirectives Directives;
};

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both digits must lie inside the string, otherwise the % is kept as it stands: "%20" gives 2
    // * 16 + 0 = 32, a space, while "100%" and "%zz" pass unchanged.
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

namespace {

// The name (letters, digits, '_') that starts at `at`'s column of its line,
// as byte offsets of `text`; none when the line is not in the text.
std::optional<TNameSpan> NameAt(std::string_view text, const text::LineIndex& index, const TSourceLocation& at) {
  if (at.Line < 0 || at.Line >= index.LineCount()) return std::nullopt;
  const std::size_t lineEnd = index.LineEnd(at.Line);
  const std::size_t start =
      std::min(index.LineStart(at.Line) + static_cast<std::size_t>(std::max(at.Column, 0)), lineEnd);
  std::size_t end = start;
  while (end < lineEnd && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
  return TNameSpan{start, end};
}

}  // namespace

std::string UriBaseName(std::string_view uri) {
  // Query and fragment are cut first and decoding comes last, so an escaped separator stays part
  // of the name: "a%2Fb.pas" gives "a/b.pas". With neither present, min turns npos into the full
  // length.
  const std::size_t end = std::min(uri.find_first_of("?#"), uri.size());
  uri = uri.substr(0, end);
  const std::size_t slash = uri.find_last_of("/:");
  return PercentDecode(slash == std::string_view::npos ? uri : uri.substr(slash + 1));
}

bool TEditorCommandServer::IsObjectPascalUri(std::string_view uri) {
  std::string name = UriBaseName(uri);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* known : {"pas", "pp", "dpr", "lpr", "inc"})
    if (extension == known) return true;
  return false;
}

TEditorCommandServer::TEditorCommandServer(const std::vector<std::string>& packages) : host_(packages) {}

// Defined here, where TOpenDocument is complete, because destroying the map's unique_ptrs needs
// the whole type.
TEditorCommandServer::~TEditorCommandServer() = default;

bool TEditorCommandServer::Open(const std::string& uri, std::string text, int version) {
  if (!IsObjectPascalUri(uri)) return false;
  // emplace keeps an existing entry, so the old one must go first; Close also releases its host
  // buffer.
  Close(uri);
  documents_.emplace(uri, std::make_unique<TOpenDocument>(TTextDocument{uri, std::move(text), version}));
  return true;
}

bool TEditorCommandServer::Change(const std::string& uri, int version, const std::vector<TDocumentChange>& changes) {
  TOpenDocument* document = Find(uri);
  if (!document) return false;
  for (const TDocumentChange& change : changes) document->Text.Apply(change);
  document->Text.SetVersion(version);
  // The buffer follows when a command needs it, so typing costs no host edit.
  if (!changes.empty()) document->BufferCurrent = false;
  return true;
}

void TEditorCommandServer::Close(const std::string& uri) {
  auto it = documents_.find(uri);
  if (it == documents_.end()) return;
  if (!it->second->File.empty()) host_.CloseBuffer(it->second->File);
  documents_.erase(it);
}

const TTextDocument* TEditorCommandServer::Document(const std::string& uri) const {
  auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : &it->second->Text;
}

TEditorCommandServer::TOpenDocument* TEditorCommandServer::Find(const std::string& uri) {
  auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : it->second.get();
}

const TStringList& TEditorCommandServer::LinesOf(TOpenDocument& document) {
  // A new stamp goes with each new cut, so that what a package kept for the old lines is not taken
  // for the new ones.
  if (document.LinesRevision != document.Text.Revision()) {
    document.Lines.SetTextView(document.Text.Text());
    document.LinesRevision = document.Text.Revision();
    document.LinesStamp = NewEditorLinesStamp();
  }
  return document.Lines;
}

namespace {
// A line the commands cannot stand on: the editor's empty last line behind a
// final line end, or any line of an empty document. "" for a line of the list.
std::string PastTheEnd(const TStrings& lines, int line) {
  if (line >= 0 && line < lines.Count()) return "";
  const long long shown = static_cast<long long>(line) + 1;
  return "line " + std::to_string(shown) + " is past the end of the document (" + std::to_string(lines.Count()) +
         (lines.Count() == 1 ? " line)" : " lines)");
}
}  // namespace

std::vector<TCodeActionOffer> TEditorCommandServer::CodeActions(const std::string& uri, int line,
                                                                const TCheckpoint& checkpoint) {
  std::vector<TCodeActionOffer> offers;
  TOpenDocument* document = Find(uri);
  if (!document) return offers;
  const bool included = IsIncludeFile(uri);
  const TStringList& lines = LinesOf(*document);
  const std::string pastTheEnd = PastTheEnd(lines, line);
  // Every check sees the same lines: a package that keeps what it made of
  // them compares them once, not once per command.
  const TEditorLinesStampScope stamp(lines, document->LinesStamp, included, FilePathOfUri(uri));
  for (const TEditorCommandInfo& command : host_.Commands()) {
    if (!command.Enabled || !command.Visible) continue;   // a click would refuse it
    if (checkpoint) checkpoint();
    const TEditorCommandCheck check =
        pastTheEnd.empty() ? host_.Check(command.ItemName, lines, line) : TEditorCommandCheck{coFails, pastTheEnd};
    if (check.Outlook == coNoChange || check.Outlook == coNotHere) continue;
    offers.push_back({command.ItemName, CaptionWithoutMarkers(command.Caption), check.Outlook == coChanges, check.Message});
  }
  return offers;
}

const TSourceDirectives& TEditorCommandServer::DirectivesOf(TOpenDocument& document) {
  if (document.DirectivesRevision != document.Text.Revision()) {
    document.Directives = ScanSourceDirectives(document.Text.Text());
    document.DirectivesRevision = document.Text.Revision();
  }
  return document.Directives;
}

namespace {
std::string LowerCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// "Defs.inc" for `{$I defs}`, `{$I ..\inc\DEFS.INC}` and `{$I 'defs.inc'}`:
// the last segment, in lower case.
std::string IncludedName(const std::string& written) {
  const std::size_t slash = written.find_last_of("/\\");
  return LowerCase(slash == std::string::npos ? written : written.substr(slash + 1));
}
}  // namespace

bool TEditorCommandServer::IsIncludeFile(const std::string& uri) {
  const std::string name = LowerCase(UriBaseName(uri));
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && name.substr(dot) == ".inc") return true;
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  for (auto& [other, document] : documents_) {
    if (other == uri) continue;
    for (const std::string& written : DirectivesOf(*document).Includes) {
      const std::string included = IncludedName(written);
      // FPC and Delphi try the name as written, then with .inc and .pas added.
      if (included == name || (included == stem && included != name)) return true;
    }
  }
  return false;
}

std::vector<std::string> TEditorCommandServer::DiagnosticsOfOtherIncludeStatus() {
  std::vector<std::string> uris;
  for (auto& [uri, document] : documents_)
    if (document->DiagnosticsRevision == document->Text.Revision() && document->DiagnosticsIncluded != IsIncludeFile(uri))
      uris.push_back(uri);
  return uris;
}

std::vector<std::string> TEditorCommandServer::Uris() const {
  std::vector<std::string> uris;
  for (const auto& entry : documents_) uris.push_back(entry.first);
  return uris;
}

std::optional<TLspRange> TEditorCommandServer::Locate(const std::string& uri, TNavigationTarget target,
                                                     TLspPosition at, std::string* targetUri) {
  TOpenDocument* document = Find(uri);
  if (!document) return std::nullopt;
  const std::string& text = document->Text.Text();
  const text::LineIndex& index = document->Text.Lines();
  if (at.Line < 0 || at.Line >= index.LineCount()) return std::nullopt;
  const int column = static_cast<int>(document->Text.OffsetOf(at) - index.LineStart(at.Line));
  // The providers know a file by its name: its path when it has one (a
  // package finds the files it names beside it), else its own name, which
  // is enough to tell its language. An answer in that name is in the document.
  const std::string path = FilePathOfUri(uri);
  const std::string name = path.empty() ? UriBaseName(uri) : path;
  const TNavigationAnswer answer = host_.Locate(target, name, text, at.Line, column);
  if (!answer.Found) return std::nullopt;
  if (answer.Location.File != name) return LocateElsewhere(answer.Location, targetUri);
  if (targetUri) *targetUri = uri;
  return NameRangeIn(*document, answer.Location);
}

std::optional<TLspRange> TEditorCommandServer::NameRangeIn(TOpenDocument& document, const TSourceLocation& at) {
  const std::optional<TNameSpan> name = NameAt(document.Text.Text(), document.Text.Lines(), at);
  if (!name) return std::nullopt;
  return RangeIn(document, {at.Line, at.Column, at.Line, at.Column + static_cast<int>(name->End - name->Start)});
}

std::optional<TLspRange> TEditorCommandServer::LocateElsewhere(const TSourceLocation& found, std::string* targetUri) {
  // Another file: the client's text when it has the file open, else the file's.
  if (found.File.empty() || found.File.front() != '/' || !targetUri) return std::nullopt;
  const std::string uri = FileUriOfPath(found.File);
  std::optional<TLspRange> range;
  if (TOpenDocument* open = Find(uri)) {
    range = NameRangeIn(*open, found);
  } else {
    TFileText file;
    try {
      file = ReadTextFile(found.File, found.File);
    } catch (const EFileError&) {
      return std::nullopt;
    }
    const text::LineIndex index(file.Bytes);
    if (const std::optional<TNameSpan> name = NameAt(file.Bytes, index, found))
      range = TLspRange{PositionOfOffset(file.Bytes, index, name->Start), PositionOfOffset(file.Bytes, index, name->End)};
  }
  if (range) *targetUri = uri;
  return range;
}

TLspRange TEditorCommandServer::RangeIn(TOpenDocument& document, const TUnitTextRange& range) {
  const text::LineIndex& index = document.Text.Lines();
  const auto offset = [&](int line, int column) -> std::size_t {
    if (line < 0) return 0;
    if (line >= index.LineCount()) return document.Text.Text().size();
    const std::size_t start = index.LineStart(line);
    return std::min(start + static_cast<std::size_t>(std::max(column, 0)), index.LineEnd(line));
  };
  TLspRange lsp{document.Text.PositionOf(offset(range.StartLine, range.StartColumn)),
                document.Text.PositionOf(offset(range.EndLine, range.EndColumn))};
  if (lsp.End.Line < lsp.Start.Line || (lsp.End.Line == lsp.Start.Line && lsp.End.Character < lsp.Start.Character))
    lsp.End = lsp.Start;
  return lsp;
}

const std::vector<TDocumentDiagnostic>& TEditorCommandServer::Diagnostics(const std::string& uri) {
  static const std::vector<TDocumentDiagnostic> none;
  TOpenDocument* document = Find(uri);
  if (!document) return none;
  const bool included = IsIncludeFile(uri);
  if (document->DiagnosticsRevision == document->Text.Revision() && document->DiagnosticsIncluded == included)
    return document->Diagnostics;
  const TStringList& lines = LinesOf(*document);
  std::vector<TUnitFinding> findings;
  {
    const TEditorLinesStampScope stamp(lines, document->LinesStamp, included, FilePathOfUri(uri));
    findings = host_.Findings(lines);
  }
  std::vector<TEditorCommandInfo> commands = host_.Commands();
  std::vector<TDocumentDiagnostic> diagnostics;
  for (TUnitFinding& finding : findings) {
    TDocumentDiagnostic diagnostic{RangeIn(*document, finding.Range), std::clamp<int>(finding.Severity, 1, 4),
                                   std::move(finding.Message), {}};
    for (std::string& fix : finding.Fixes)
      if (std::any_of(commands.begin(), commands.end(), [&](const TEditorCommandInfo& c) { return c.ItemName == fix; }))
        diagnostic.Fixes.push_back(std::move(fix));
    diagnostics.push_back(std::move(diagnostic));
  }
  document->Diagnostics = std::move(diagnostics);
  document->DiagnosticsRevision = document->Text.Revision();
  document->DiagnosticsIncluded = included;
  return document->Diagnostics;
}

TDocumentSymbol TEditorCommandServer::SymbolIn(TOpenDocument& document, const TUnitSymbol& symbol) {
  TDocumentSymbol out{symbol.Name, symbol.Detail, symbol.Kind, RangeIn(document, symbol.Range),
                      RangeIn(document, symbol.NameRange), {}};
  const auto before = [](TLspPosition a, TLspPosition b) {
    return a.Line < b.Line || (a.Line == b.Line && a.Character < b.Character);
  };
  // The protocol wants the name inside the declaration.
  if (before(out.Selection.Start, out.Range.Start) || before(out.Range.End, out.Selection.End))
    out.Selection = {out.Range.Start, out.Range.Start};
  for (const TUnitSymbol& child : symbol.Children) out.Children.push_back(SymbolIn(document, child));
  return out;
}

std::vector<TDocumentSymbol> TEditorCommandServer::Outline(const std::string& uri) {
  TOpenDocument* document = Find(uri);
  if (!document) return {};
  const bool included = IsIncludeFile(uri);
  if (document->OutlineRevision == document->Text.Revision() && document->OutlineIncluded == included)
    return document->Outline;
  const TStringList& lines = LinesOf(*document);
  std::vector<TUnitSymbol> outline;
  {
    const TEditorLinesStampScope stamp(lines, document->LinesStamp, included, FilePathOfUri(uri));
    outline = host_.Outline(lines);
  }
  std::vector<TDocumentSymbol> symbols;
  for (const TUnitSymbol& symbol : outline) symbols.push_back(SymbolIn(*document, symbol));
  document->Outline = symbols;
  document->OutlineRevision = document->Text.Revision();
  document->OutlineIncluded = included;
  return symbols;
}

namespace {
bool Folds(TUnitSymbolKind kind) {
  return kind == skClass || kind == skRecord || kind == skInterface || kind == skObject || kind == skType ||
         kind == skFunction || kind == skProcedure || kind == skMethod || kind == skConstructor ||
         kind == skDestructor;
}

void CollectFolds(const std::vector<TDocumentSymbol>& symbols, std::vector<TFoldingLines>& out) {
  for (const TDocumentSymbol& s : symbols) {
    if (Folds(s.Kind) && s.Range.End.Line > s.Range.Start.Line) out.push_back({s.Range.Start.Line, s.Range.End.Line, false});
    CollectFolds(s.Children, out);
  }
}
}  // namespace

std::vector<TFoldingLines> TEditorCommandServer::FoldingRanges(const std::string& uri) {
  std::vector<TFoldingLines> folds;
  TOpenDocument* document = Find(uri);
  if (!document) return folds;
  CollectFolds(Outline(uri), folds);
  for (const TDirectiveRegion& region : DirectivesOf(*document).Regions)
    if (region.EndLine > region.StartLine) folds.push_back({region.StartLine, region.EndLine, true});
  std::stable_sort(folds.begin(), folds.end(),
                   [](const TFoldingLines& a, const TFoldingLines& b) { return a.StartLine < b.StartLine; });
  return folds;
}

bool TEditorCommandServer::IsCommand(const std::string& itemName) const {
  const std::vector<TEditorCommandInfo> commands = host_.Commands();
  return std::any_of(commands.begin(), commands.end(),
                     [&](const TEditorCommandInfo& command) { return command.ItemName == itemName; });
}

std::string TEditorCommandServer::Title(const std::string& itemName) const {
  for (const TEditorCommandInfo& command : host_.Commands())
    if (command.ItemName == itemName) return CaptionWithoutMarkers(command.Caption);
  return itemName;
}

namespace {

// A text as the host's buffer holds it (CR LF line ends), with what it takes
// to write a result back in the text's own line ends.
struct TBufferForm {
  explicit TBufferForm(const std::string& text) : Text(text) {
    const TLineBreakCount breaks = CountLineBreaks(text);
    // A text written in CR LF already (most are) goes to the host as it is.
    if (breaks.Ends != breaks.CrLf) converted = NormalizeLineEnds(std::string_view(text));
    Style = converted ? converted->Style : breaks.Ends == 0 ? TLineEndStyle::LF : TLineEndStyle::CRLF;
  }
  const std::string& Normalized() const { return converted ? converted->Text : Text; }
  /// The edits that turn the text into `result` (a command's buffer), in the text's line ends.
  std::vector<TTextEdit> EditsTo(const std::string& result) const {
    if (result == Normalized()) return {};
    if (converted && !InLineEndStyle(Text, Style))  // a mix of line ends: each line keeps its own
      return MinimalEditsKeepingLineEnds(Text, Normalized(), result, Style);
    if (InLineEndStyle(result, Style)) return MinimalEdits(Text, result);
    return MinimalEdits(Text, ApplyLineEndStyle(result, Style));
  }

  const std::string& Text;
  TLineEndStyle Style;

 private:
  std::optional<TNormalizedText> converted;
};

}  // namespace

std::string FilePathOfUri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.substr(0, scheme.size()) != scheme) return {};
  uri.remove_prefix(scheme.size());
  uri = uri.substr(0, std::min(uri.find_first_of("?#"), uri.size()));
  const std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return {};
  std::string path = PercentDecode(uri.substr(slash));
  if (path.find('\0') != std::string::npos) return {};
  return path;
}

std::string FileUriOfPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::string_view("/-._~").find(c) != std::string_view::npos) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[u >> 4];
      uri += kHex[u & 15];
    }
  }
  return uri;
}

bool TEditorCommandServer::BringBufferUp(TOpenDocument& document, const std::string& uri, const std::string& normalized) {
  if (document.File.empty()) {
    const std::string path = FilePathOfUri(uri);
    document.File = path.empty() || path.front() != '/' ? host_.OpenBuffer(UriBaseName(uri), normalized)
                                                        : host_.OpenFileBuffer(path, normalized);
    document.BufferCurrent = true;
  } else if (!document.BufferCurrent) {
    host_.SetBufferText(document.File, normalized);
    document.BufferCurrent = true;
  }
  return true;
}

TEditorCommandServer::TOpenDocument* TEditorCommandServer::DocumentOfBuffer(const std::string& file) {
  for (auto& [uri, document] : documents_)
    if (document->File == file) return document.get();
  return nullptr;
}

TCommandOutcome TEditorCommandServer::Run(const std::string& uri, int line, const std::string& itemName) {
  TCommandOutcome outcome;
  TOpenDocument* document = Find(uri);
  if (!document) {
    outcome.Raised = true;
    outcome.Message = "The document is not open: " + uri;
    return outcome;
  }
  if (const std::string pastTheEnd = PastTheEnd(LinesOf(*document), line); !pastTheEnd.empty()) {
    outcome.Raised = true;
    outcome.Message = pastTheEnd;
    return outcome;
  }
  const TBufferForm form(document->Text.Text());
  const std::string& normalized = form.Normalized();
  try {
    BringBufferUp(*document, uri, normalized);
    // The command may edit the other documents that are files (an include
    // file): their buffers hold the client's texts, not the files' on disk.
    for (auto& [otherUri, other] : documents_)
      if (other.get() != document && !other->BufferCurrent && !FilePathOfUri(otherUri).empty())
        BringBufferUp(*other, otherUri, TBufferForm(other->Text.Text()).Normalized());
  } catch (const Exception& e) {
    outcome.Raised = true;
    outcome.Message = e.Message();
    return outcome;
  }
  bool restored = true;
  const TCommandRun run = host_.Run(document->File, line, itemName, normalized, restored);
  if (!restored) document->BufferCurrent = false;
  // A document's buffer that undo did not give back its text is brought up again next time.
  for (const TOtherFileRun& other : run.Others)
    if (TOpenDocument* open = DocumentOfBuffer(other.File))
      if (host_.Host().BufferView(other.File) != TBufferForm(open->Text.Text()).Normalized()) open->BufferCurrent = false;
  if (run.Raised) {
    outcome.Raised = true;
    outcome.Message = run.Message;
    return outcome;
  }
  outcome.Edits = form.EditsTo(run.Text);
  for (const TOtherFileRun& other : run.Others) {
    TFileEdits edits;
    if (TOpenDocument* open = DocumentOfBuffer(other.File)) {
      edits.Uri = open->Text.Uri();
      edits.Version = open->Text.Version();
      edits.Edits = TBufferForm(open->Text.Text()).EditsTo(other.Text);
    } else if (other.Original) {
      edits.Uri = FileUriOfPath(other.File);
      edits.Original = *other.Original;
      edits.Edits = TBufferForm(*edits.Original).EditsTo(other.Text);
    } else {
      continue;   // a buffer of no document and no file: nothing the client holds
    }
    if (!edits.Edits.empty()) outcome.Others.push_back(std::move(edits));
  }
  return outcome;
}
