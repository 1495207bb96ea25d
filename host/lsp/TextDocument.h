#pragma once
// One open document as the client holds it: its UTF-8 text with the client's
// own line ends, its version, and the line index that positions are
// converted with.
//
// A change edits the text where it is: the text keeps a gap at the last edit
// and the line starts are split there (those behind it counted from the end
// of the text), so an edit costs the distance from the previous one plus its
// own size, and a run of edits through the document (typing, or a client's
// edits in order) costs the document's size once rather than once per edit.
// Text() and Lines() close the gap and build the protocol's line index when
// they are asked for after a change.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  const std::string& Text() const;
  int Version() const { return version_; }
  const text::LineIndex& Lines() const;
  /// Counts every change; caches that depend on the text compare it.
  std::uint64_t Revision() const { return revision_; }

  /// Applies the change to the text as it stands after the previous one. A
  /// range whose end lies in front of its start is taken the other way round.
  void Apply(const TDocumentChange& change);
  void SetVersion(int version) { version_ = version; }

  std::size_t OffsetOf(TLspPosition pos) const { return OffsetOfPosition(Text(), Lines(), pos); }
  TLspPosition PositionOf(std::size_t offset) const { return PositionOfOffset(Text(), Lines(), offset); }

 private:
  std::size_t Size() const { return text_.size() - (gapEnd_ - gapStart_); }
  char At(std::size_t offset) const { return text_[offset < gapStart_ ? offset : offset + (gapEnd_ - gapStart_)]; }
  int LineCount() const { return static_cast<int>(before_.size() + after_.size()); }
  std::size_t LineStart(int line) const;
  std::size_t LineEnd(int line) const;
  void MoveGap(std::size_t offset) const;
  void MoveLineGap(std::size_t offset);
  void ReserveGap(std::size_t size);
  // The text [from, to) as one view, moving the gap out of it if need be.
  std::string_view Contiguous(std::size_t from, std::size_t to) const;
  std::size_t Locate(TLspPosition pos) const;
  void Replace(std::size_t start, std::size_t end, std::string_view with);
  void SetWhole(std::string text);

  std::string uri_;
  mutable std::string text_;                 // the text, with the gap [gapStart_, gapEnd_) inside
  mutable std::size_t gapStart_ = 0, gapEnd_ = 0;
  std::vector<std::size_t> before_;          // starts of the lines in front of the line gap
  std::vector<std::size_t> after_;           // the others: distance from the text's end, last line first
  int version_;
  std::uint64_t revision_ = 0;
  mutable std::optional<text::LineIndex> lines_;  // the protocol's index of the text, built when asked for
};
