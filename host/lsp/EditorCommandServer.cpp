#include "lsp/StavikServer.h"

#include <algorithm>
#include <cctype>

#include "ide/LineEnds.h"
#include "lsp/StavikCommands.h"

struct TStavikServer::TOpenDocument {
  explicit TOpenDocument(TTextDocument text) : Text(std::move(text)) {}
  TTextDocument Text;
  std::string File;              // the host's buffer
  bool BufferCurrent = false;    // the buffer holds the document's text
  std::uint64_t LinesRevision = ~std::uint64_t{0};
  TStringList Lines;             // the text's line list, for the engine's checks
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

std::string UriBaseName(std::string_view uri) {
  const std::size_t end = std::min(uri.find_first_of("?#"), uri.size());
  uri = uri.substr(0, end);
  const std::size_t slash = uri.find_last_of("/:");
  return PercentDecode(slash == std::string_view::npos ? uri : uri.substr(slash + 1));
}

bool TStavikServer::IsObjectPascalUri(std::string_view uri) {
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

TStavikServer::TStavikServer(const std::vector<std::string>& packages) : host_(packages) {}

TStavikServer::~TStavikServer() = default;

bool TStavikServer::Open(const std::string& uri, std::string text, int version) {
  if (!IsObjectPascalUri(uri)) return false;
  Close(uri);
  auto document = std::make_unique<TOpenDocument>(TTextDocument{uri, std::move(text), version});
  document->File = host_.OpenBuffer(UriBaseName(uri));
  documents_.emplace(uri, std::move(document));
  return true;
}

bool TStavikServer::Change(const std::string& uri, int version, const std::vector<TDocumentChange>& changes) {
  TOpenDocument* document = Find(uri);
  if (!document) return false;
  for (const TDocumentChange& change : changes) document->Text.Apply(change);
  document->Text.SetVersion(version);
  // The buffer follows when a command needs it, so typing costs no host edit.
  if (!changes.empty()) document->BufferCurrent = false;
  return true;
}

void TStavikServer::Close(const std::string& uri) {
  auto it = documents_.find(uri);
  if (it == documents_.end()) return;
  host_.CloseBuffer(it->second->File);
  documents_.erase(it);
}

const TTextDocument* TStavikServer::Document(const std::string& uri) const {
  auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : &it->second->Text;
}

TStavikServer::TOpenDocument* TStavikServer::Find(const std::string& uri) {
  auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : it->second.get();
}

const TStringList& TStavikServer::LinesOf(TOpenDocument& document) {
  if (document.LinesRevision != document.Text.Revision()) {
    document.Lines.SetText(document.Text.Text());
    document.LinesRevision = document.Text.Revision();
  }
  return document.Lines;
}

std::vector<TCodeActionOffer> TStavikServer::CodeActions(const std::string& uri, int line) {
  std::vector<TCodeActionOffer> offers;
  TOpenDocument* document = Find(uri);
  if (!document) return offers;
  const TStringList& lines = LinesOf(*document);
  for (const TStavikMenuItem& item : host_.StavikMenu()) {
    const TStavikCommand* command = FindStavikCommand(item.Name);
    if (!command || !item.Enabled) continue;
    const TCommandCheck check = CheckStavikCommand(*command, lines, line);
    if (check.Outlook == TCommandOutlook::NoChange) continue;
    offers.push_back({item.Name, DisplayCaption(item.Caption), check.Outlook == TCommandOutlook::Changes,
                      check.Message});
  }
  return offers;
}

TCommandOutcome TStavikServer::Run(const std::string& uri, int line, const std::string& itemName) {
  TCommandOutcome outcome;
  TOpenDocument* document = Find(uri);
  if (!document) {
    outcome.Raised = true;
    outcome.Message = "The document is not open: " + uri;
    return outcome;
  }
  const TNormalizedText normalized = NormalizeLineEnds(document->Text.Text());
  try {
    if (!document->BufferCurrent) {
      host_.SetBufferText(document->File, normalized.Text);
      document->BufferCurrent = true;
    }
  } catch (const Exception& e) {
    outcome.Raised = true;
    outcome.Message = e.Message();
    return outcome;
  }
  bool restored = true;
  const TStavikRun run = host_.Run(document->File, line, itemName, restored);
  if (!restored) document->BufferCurrent = false;
  if (run.Raised) {
    outcome.Raised = true;
    outcome.Message = run.Message;
    return outcome;
  }
  if (run.Text != normalized.Text)
    outcome.Edits = MinimalEdits(document->Text.Text(), ApplyLineEndStyle(run.Text, normalized.Style));
  return outcome;
}
