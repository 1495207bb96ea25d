#pragma once
// One open document as the client holds it: its UTF-8 text with the client's
// own line ends, its version, and the line index that positions are
// converted with.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/Positions.h"

/// A change of the document: a range replaced by text, or the whole text
/// replaced when there is no range.
struct TDocumentChange {
  std::optional<TLspRange> Range;
  std::string Text;
};

class TTextDocument {
 public:
  TTextDocument(std::string uri, std::string text, int version);

  const std::string& Uri() const { return uri_; }
  const std::string& Text() const { return text_; }
  int Version() const { return version_; }
  const TLineIndex& Lines() const { return lines_; }
  /// Counts every change; caches that depend on the text compare it.
  std::uint64_t Revision() const { return revision_; }

  /// Applies the change to the text as it stands after the previous one. A
  /// range whose end lies in front of its start is taken the other way round.
  void Apply(const TDocumentChange& change);
  void SetVersion(int version) { version_ = version; }

  std::size_t OffsetOf(TLspPosition pos) const { return OffsetOfPosition(text_, lines_, pos); }
  TLspPosition PositionOf(std::size_t offset) const { return PositionOfOffset(text_, lines_, offset); }

 private:
  std::string uri_;
  std::string text_;
  int version_;
  TLineIndex lines_;
  std::uint64_t revision_ = 0;
};
