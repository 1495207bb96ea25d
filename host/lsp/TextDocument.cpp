#include "lsp/TextDocument.h"

#include <utility>

TTextDocument::TTextDocument(std::string uri, std::string text, int version)
    : uri_(std::move(uri)), text_(std::move(text)), version_(version), lines_(text_) {}

void TTextDocument::Apply(const TDocumentChange& change) {
  if (!change.Range) {
    text_ = change.Text;
  } else {
    std::size_t start = OffsetOf(change.Range->Start);
    std::size_t end = OffsetOf(change.Range->End);
    if (end < start) std::swap(start, end);
    text_.replace(start, end - start, change.Text);
  }
  lines_ = TLineIndex(text_);
  ++revision_;
}
