#include "lsp/TextDocument.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "vcl/LineBreaks.h"

TTextDocument::TTextDocument(std::string uri, std::string text, int version)
    : uri_(std::move(uri)), version_(version) {
  SetWhole(std::move(text));
}

void TTextDocument::SetWhole(std::string text) {
  text_ = std::move(text);
  gapStart_ = gapEnd_ = text_.size();
  before_.assign(1, 0);
  after_.clear();
  std::size_t at = 0, length = 0;
  for (TLineBreakScanner scan(text_); scan.Next(at, length);) before_.push_back(at + length);
}

const std::string& TTextDocument::Text() const {
  if (gapEnd_ != text_.size() || gapStart_ != gapEnd_) {
    MoveGap(Size());
    text_.resize(gapStart_);  // keeps the capacity for the next gap
    gapEnd_ = gapStart_;
  }
  return text_;
}

const text::LineIndex& TTextDocument::Lines() const {
  if (!lines_) lines_.emplace(Text());
  return *lines_;
}

std::size_t TTextDocument::LineStart(int line) const {
  const auto i = static_cast<std::size_t>(line);
  if (i < before_.size()) return before_[i];
  return Size() - after_[after_.size() - 1 - (i - before_.size())];
}

std::size_t TTextDocument::LineEnd(int line) const {
  if (line + 1 >= LineCount()) return Size();
  const std::size_t next = LineStart(line + 1);
  if (next >= 2 && At(next - 2) == '\r' && At(next - 1) == '\n') return next - 2;
  return next - 1;
}

void TTextDocument::MoveGap(std::size_t offset) const {
  const std::size_t gap = gapEnd_ - gapStart_;
  char* data = text_.data();
  if (offset < gapStart_) {
    std::memmove(data + offset + gap, data + offset, gapStart_ - offset);
  } else if (offset > gapStart_) {
    std::memmove(data + gapStart_, data + gapEnd_, offset - gapStart_);
  }
  gapStart_ = offset;
  gapEnd_ = offset + gap;
}

// Leaves in before_ exactly the line starts in front of `offset`.
void TTextDocument::MoveLineGap(std::size_t offset) {
  const std::size_t size = Size();
  while (!before_.empty() && before_.back() >= offset) {
    after_.push_back(size - before_.back());
    before_.pop_back();
  }
  while (!after_.empty() && size - after_.back() < offset) {
    before_.push_back(size - after_.back());
    after_.pop_back();
  }
}

// The gap grows by a share of the text, so a run of insertions moves the
// text behind the gap a bounded number of times.
void TTextDocument::ReserveGap(std::size_t size) {
  const std::size_t gap = gapEnd_ - gapStart_;
  if (gap >= size) return;
  const std::size_t extra = std::max({size - gap, Size() / 16, std::size_t{4096}});
  const std::size_t tail = text_.size() - gapEnd_;
  text_.resize(text_.size() + extra);
  std::memmove(text_.data() + gapEnd_ + extra, text_.data() + gapEnd_, tail);
  gapEnd_ += extra;
}

std::string_view TTextDocument::Contiguous(std::size_t from, std::size_t to) const {
  if (from < gapStart_ && to > gapStart_) MoveGap(from);
  const std::size_t at = from >= gapStart_ ? from + (gapEnd_ - gapStart_) : from;
  return {text_.data() + at, to - from};
}

// As OffsetOfPosition on the text as it stands.
std::size_t TTextDocument::Locate(TLspPosition pos) const {
  if (pos.Line < 0) return 0;
  if (pos.Line >= LineCount()) return Size();
  const std::size_t start = LineStart(pos.Line);
  const std::string_view line = Contiguous(start, LineEnd(pos.Line));
  std::size_t i = 0;
  int remaining = std::max(pos.Character, 0);
  while (i < line.size() && remaining > 0) {
    int units = 1;
    const std::size_t length = Utf8SequenceAt(line, i, units);
    if (units > remaining) break;  // inside a surrogate pair: stay in front of the character
    remaining -= units;
    i += length;
  }
  return start + std::min(i, line.size());
}

// A line start s depends only on the characters at s - 1 and s: after
// [start, end) became `with`, the starts in front of `start` stay, those from
// `start` to the end of `with` are found again, and those behind `end` keep
// their distance from the end of the text.
void TTextDocument::Replace(std::size_t start, std::size_t end, std::string_view with) {
  MoveLineGap(start);
  const std::size_t oldSize = Size();
  while (!after_.empty() && oldSize - after_.back() <= end) after_.pop_back();

  MoveGap(start);
  gapEnd_ += end - start;
  ReserveGap(with.size());
  std::memcpy(text_.data() + gapStart_, with.data(), with.size());
  gapStart_ += with.size();

  const std::size_t to = gapStart_;
  const std::string_view front(text_.data(), to);
  if (start == 0) before_.push_back(0);
  std::size_t at = 0, length = 0;
  for (TLineBreakScanner scan(front, start == 0 ? 0 : start - 1); scan.Next(at, length);) {
    // A CR in front of the gap and an LF behind it are one line end, whose
    // start behind the LF was kept.
    if (length == 1 && front[at] == '\r' && at + 1 == to && to < Size() && At(to) == '\n') continue;
    before_.push_back(at + length);
  }
}

void TTextDocument::Apply(const TDocumentChange& change) {
  if (!change.Range) {
    SetWhole(change.Text);
  } else {
    std::size_t start = Locate(change.Range->Start);
    std::size_t end = Locate(change.Range->End);
    if (end < start) std::swap(start, end);
    Replace(start, end, change.Text);
  }
  lines_.reset();
  ++revision_;
}
