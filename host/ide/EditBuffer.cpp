#include "ide/EditBuffer.h"

#include <algorithm>
#include <cassert>
#include <limits>

TEditBuffer::TEditBuffer(std::string text) : text_(std::move(text)) { RebuildLineIndex(); }

// One pass over the text; edits rebuild it, lookups only search it.
void TEditBuffer::RebuildLineIndex() {
  lineStarts_.clear();
  lineStarts_.push_back(0);
  const std::size_t n = text_.size();
  for (std::size_t i = 0; i < n; ++i) {
    char c = text_[i];
    if (c == '\r') {
      if (i + 1 < n && text_[i + 1] == '\n') ++i;
      lineStarts_.push_back(static_cast<int>(i + 1));
    } else if (c == '\n') {
      lineStarts_.push_back(static_cast<int>(i + 1));
    }
  }
}

int TEditBuffer::LineStart(int line) const {
  line = std::clamp(line, 1, LineCount());
  return lineStarts_[line - 1];
}

int TEditBuffer::LineEnd(int line) const {
  line = std::clamp(line, 1, LineCount());
  if (line == LineCount()) return Size();
  int next = lineStarts_[line];
  if (next >= 2 && text_[next - 2] == '\r' && text_[next - 1] == '\n') return next - 2;
  return next - 1;
}

std::string_view TEditBuffer::LineText(int line) const {
  int start = LineStart(line);
  return std::string_view(text_).substr(start, LineEnd(line) - start);
}

int TEditBuffer::CharPosToPos(TCharPos pos) const {
  if (pos.Line < 1) return 0;
  if (pos.Line > LineCount()) return Size();
  int start = LineStart(pos.Line);
  int end = LineEnd(pos.Line);
  if (pos.CharIndex <= 0) return start;
  return std::min(start + pos.CharIndex, end);
}

TCharPos TEditBuffer::PosToCharPos(int pos) const {
  pos = std::clamp(pos, 0, Size());
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos);
  int line = static_cast<int>(it - lineStarts_.begin());
  int index = std::min(pos, LineEnd(line)) - lineStarts_[line - 1];
  return {static_cast<std::int16_t>(std::min(index, int{std::numeric_limits<std::int16_t>::max()})), line};
}

namespace {
int NextColumn(int column, char c) { return c == '\t' ? ((column - 1) / 8 + 1) * 8 + 1 : column + 1; }
}  // namespace

int TEditBuffer::ColumnOfIndex(int line, int index) const {
  std::string_view s = LineText(line);
  int column = 1;
  int i = 0;
  for (; i < index && i < static_cast<int>(s.size()); ++i) column = NextColumn(column, s[i]);
  return column + std::max(0, index - i);
}

int TEditBuffer::IndexOfColumn(int line, int column) const {
  std::string_view s = LineText(line);
  int current = 1;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    int next = NextColumn(current, s[i]);
    if (column < next) return i;
    current = next;
  }
  return static_cast<int>(s.size()) + std::max(0, column - current);
}

void TEditBuffer::Apply(int start, int end, std::string_view with) {
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), with);
  RebuildLineIndex();
  ++version_;
}

void TEditBuffer::Replace(int start, int end, std::string_view with, bool undoable) {
  assert(0 <= start && start <= end && end <= Size());
  std::string_view old = std::string_view(text_).substr(start, end - start);
  if (old == with) return;
  TStep step{start, std::string(old), std::string(with), stateId_, nextStateId_++};
  Apply(start, end, with);
  stateId_ = step.StateAfter;
  redo_.clear();
  if (undoable) {
    undo_.push_back(std::move(step));
  } else {
    undo_.clear();
  }
}

bool TEditBuffer::Undo() {
  if (undo_.empty()) return false;
  TStep step = std::move(undo_.back());
  undo_.pop_back();
  Apply(step.Start, step.Start + static_cast<int>(step.Inserted.size()), step.Removed);
  stateId_ = step.StateBefore;
  redo_.push_back(std::move(step));
  return true;
}

bool TEditBuffer::Redo() {
  if (redo_.empty()) return false;
  TStep step = std::move(redo_.back());
  redo_.pop_back();
  Apply(step.Start, step.Start + static_cast<int>(step.Removed.size()), step.Inserted);
  stateId_ = step.StateAfter;
  undo_.push_back(std::move(step));
  return true;
}
