#include "ide/EditBuffer.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "text/CommonEnds.h"
#include "vcl/LargeBlocks.h"
#include "vcl/LineBreaks.h"

TEditBuffer::TEditBuffer(std::string text) : text_(std::move(text)) { RebuildLineIndex(); }

TEditBuffer::TEditBuffer(std::string text, TLineBreakCount breaks) : text_(std::move(text)) {
  RebuildLineIndex(breaks);
}

TEditBuffer::TEditBuffer(std::string text, std::vector<int> lineStarts)
    : text_(std::move(text)), lineStarts_(std::move(lineStarts)) {
  if (lineStarts_.empty() || lineStarts_.front() != 0 || lineStarts_.back() > Size()) RebuildLineIndex();
}

namespace {

// Calls `add` with each line start that the characters [from, to) of `text`
// make, in order: after an LF, and after a CR not followed by an LF (the LF of
// a CR LF makes the start, so a CR at to - 1 before an LF at `to` makes none).
template <class Add>
void ForEachLineStart(std::string_view text, std::size_t from, std::size_t to, Add add) {
  TLineBreakScanner scan(text, from, to);
  std::size_t at = 0, length = 0;
  while (scan.Next(at, length))
    if (at + length <= to) add(static_cast<int>(at + length));
}

// Room in the line index for lines a few edits add, so that a command that
// inserts some lines does not move the whole index to new storage.
constexpr std::size_t kIndexRoom = 1024;

// The line starts found again after an edit take the places of the ones the
// edit replaced; only those beyond their number are kept apart and inserted in
// one move. An edit that keeps about as many lines as it replaces (a command
// that rewrites most of a unit) thus needs no second index beside the first.
class TLineStartsInPlace {
 public:
  TLineStartsInPlace(std::vector<int>& starts, std::size_t at, std::size_t places)
      : starts_(starts), at_(at), places_(places) {}

  void Add(int start) {
    if (written_ < places_) {
      starts_[at_ + written_++] = start;
    } else {
      beyond_.push_back(start);
    }
  }
  void Restart() {
    written_ = 0;
    beyond_.clear();
  }
  void Finish() {
    const auto end = starts_.begin() + static_cast<std::ptrdiff_t>(at_ + places_);
    if (!beyond_.empty()) {
      starts_.insert(end, beyond_.begin(), beyond_.end());
    } else {
      starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(at_ + written_), end);
    }
  }

 private:
  std::vector<int>& starts_;
  const std::size_t at_, places_;
  std::size_t written_ = 0;
  std::vector<int> beyond_;
};

// Line ends in [from, to) that are a lone CR or a lone LF (an LF counts by
// the character before it, which may lie before `from`, a CR by the one after
// it, which may lie at `to`). Counted 16 bytes at a time: a command that
// rewrites a unit's middle changes most of it.
std::size_t CountLoneEnds(std::string_view text, std::size_t from, std::size_t to) {
  if (from >= to) return 0;
  const TLineBreakCount count = CountLineBreaks(text.substr(from, to - from));
  std::size_t lone = count.Ends - count.CrLf;
  // The count sees the range alone: a CR LF cut by either edge counted as a lone end.
  if (from > 0 && text[from - 1] == '\r' && text[from] == '\n') --lone;
  if (to < text.size() && text[to - 1] == '\r' && text[to] == '\n') --lone;
  return lone;
}

// The characters whose kind of line end replacing [start, end) can change:
// the replaced ones, a CR just before them and an LF just after them.
std::size_t LoneEndsAround(std::string_view text, std::size_t start, std::size_t end) {
  return CountLoneEnds(text, start == 0 ? 0 : start - 1, std::min(text.size(), end + 1));
}

}  // namespace

void TEditBuffer::RebuildLineIndex() { RebuildLineIndex(CountLineBreaks(text_)); }

void TEditBuffer::RebuildLineIndex(TLineBreakCount breaks) {
  loneEnds_ = breaks.Ends - breaks.CrLf;
  lineStarts_.clear();
  ReserveLarge(lineStarts_, breaks.Ends + 1 + kIndexRoom);
  lineStarts_.push_back(0);
  if (breaks.Ends == breaks.CrLf) {
    ForEachLineFeed(text_, 0, text_.size(), [this](std::size_t lf) { lineStarts_.push_back(static_cast<int>(lf + 1)); });
  } else {
    ForEachLineStart(text_, 0, text_.size(), [this](int start) { lineStarts_.push_back(start); });
  }
}

// A line start s depends only on the characters at s - 1 and s. After
// [start, end) became `inserted`, starts before `start` stay, starts from
// `start` to the inserted text's end are found again, and the old starts
// after `end` move by the change in length.
void TEditBuffer::UpdateLineIndex(int start, int end, std::size_t inserted, bool noLoneEndsBefore) {
  const int delta = static_cast<int>(inserted) - (end - start);
  auto first = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), start);
  auto after = std::upper_bound(first, lineStarts_.end(), end);
  for (auto it = after; it != lineStarts_.end(); ++it) *it += delta;
  TLineStartsInPlace found(lineStarts_, static_cast<std::size_t>(first - lineStarts_.begin()),
                           static_cast<std::size_t>(after - first));
  if (start == 0) found.Add(0);
  const std::size_t scanFrom = start == 0 ? 0 : static_cast<std::size_t>(start - 1);
  const std::size_t scanTo = static_cast<std::size_t>(start) + inserted;
  // In a text that had no lone end, the LFs alone give the new starts when
  // the characters around the insertion pair up too (one pass checks and
  // finds); otherwise the lone ends there are counted and the starts found
  // by the scanner.
  bool byLineFeeds = false;
  if (noLoneEndsBefore) {
    byLineFeeds = ForEachCrLfLineFeed(text_, scanFrom, scanTo,
                                      [&found](std::size_t lf) { found.Add(static_cast<int>(lf + 1)); });
    if (!byLineFeeds) {
      found.Restart();
      if (start == 0) found.Add(0);
    }
  }
  if (!byLineFeeds) {
    loneEnds_ += LoneEndsAround(text_, static_cast<std::size_t>(start), scanTo);
    ForEachLineStart(text_, scanFrom, scanTo, [&found](int s) { found.Add(s); });
  }
  found.Finish();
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

int TEditBuffer::OffsetOfCharPos(TCharPos pos) const {
  if (pos.Line < 1) return 0;
  if (pos.Line > LineCount()) return Size();
  int start = LineStart(pos.Line);
  int end = LineEnd(pos.Line);
  if (pos.CharIndex <= 0) return start;
  return std::min(start + pos.CharIndex, end);
}

TCharPos TEditBuffer::CharPosOfOffset(int pos) const {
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
  const auto from = static_cast<std::size_t>(start);
  // A buffer with no lone end has none in the range either (the usual case:
  // a CR LF unit); the line index then counts the ends that come in.
  const bool noLoneEnds = loneEnds_ == 0;
  if (!noLoneEnds) loneEnds_ -= LoneEndsAround(text_, from, static_cast<std::size_t>(end));
  text_.replace(from, static_cast<std::size_t>(end - start), with);
  UpdateLineIndex(start, end, with.size(), noLoneEnds);
  ++version_;
}

void TEditBuffer::Replace(int start, int end, std::string&& with, bool undoable, std::uint64_t group) {
  assert(0 <= start && start <= end && end <= Size());
  const std::string_view old = std::string_view(text_).substr(start, end - start);
  // Only the changed middle is replaced and kept for undo: a command that
  // rewrites the whole buffer to change a few lines keeps only those.
  const std::size_t prefix = text::CommonPrefix(old, with);
  if (prefix == old.size() && prefix == with.size()) return;  // no change
  const std::size_t suffix = text::CommonSuffix(old, with, std::min(old.size(), with.size()) - prefix);
  const int from = start + static_cast<int>(prefix);
  const int to = end - static_cast<int>(suffix);
  if (prefix != 0 || suffix != 0) {
    // A middle of at least half the text is cut out where it is (no second
    // string beside the whole one); a smaller one is copied so that the undo
    // step does not keep the whole text's storage.
    const std::size_t middle = with.size() - prefix - suffix;
    if (middle >= with.size() / 2) {
      with.erase(prefix + middle);
      with.erase(0, prefix);
    } else {
      with = with.substr(prefix, middle);
    }
  }
  TStep step{{}, stateId_, nextStateId_++, group};
  step.Changes.push_back(
      {from, text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)), std::move(with)});
  Apply(from, to, step.Changes.front().Inserted);
  Record(std::move(step), undoable);
}

void TEditBuffer::Replace(std::vector<THunk>&& hunks, bool undoable, std::uint64_t group) {
  TStep step{{}, stateId_, 0, group};
  step.Changes.reserve(hunks.size());
  for (THunk& hunk : hunks) {
    assert(0 <= hunk.Start && hunk.Start <= hunk.End && hunk.End <= Size());
    assert(step.Changes.empty() || step.Changes.back().Start + static_cast<int>(step.Changes.back().Removed.size()) <=
                                       hunk.Start);
    std::string removed = text_.substr(static_cast<std::size_t>(hunk.Start), static_cast<std::size_t>(hunk.End - hunk.Start));
    if (removed == hunk.With) continue;
    step.Changes.push_back({hunk.Start, std::move(removed), std::move(hunk.With)});
  }
  if (step.Changes.empty()) return;
  step.StateAfter = nextStateId_++;
  // From the last change to the first: each applies at offsets the ones
  // before it have not moved.
  for (auto it = step.Changes.rbegin(); it != step.Changes.rend(); ++it)
    Apply(it->Start, it->Start + static_cast<int>(it->Removed.size()), it->Inserted);
  Record(std::move(step), undoable);
}

void TEditBuffer::Record(TStep&& step, bool undoable) {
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
  // The text holds every change's inserted text; a change stands where its
  // step put it: its Start moved by what the changes before it added.
  std::ptrdiff_t moved = 0;
  for (const TChange& change : step.Changes)
    moved += static_cast<std::ptrdiff_t>(change.Inserted.size()) - static_cast<std::ptrdiff_t>(change.Removed.size());
  for (auto it = step.Changes.rbegin(); it != step.Changes.rend(); ++it) {
    moved -= static_cast<std::ptrdiff_t>(it->Inserted.size()) - static_cast<std::ptrdiff_t>(it->Removed.size());
    const int at = it->Start + static_cast<int>(moved);
    Apply(at, at + static_cast<int>(it->Inserted.size()), it->Removed);
  }
  stateId_ = step.StateBefore;
  redo_.push_back(std::move(step));
  return true;
}

bool TEditBuffer::Redo() {
  if (redo_.empty()) return false;
  TStep step = std::move(redo_.back());
  redo_.pop_back();
  for (auto it = step.Changes.rbegin(); it != step.Changes.rend(); ++it)
    Apply(it->Start, it->Start + static_cast<int>(it->Removed.size()), it->Inserted);
  stateId_ = step.StateAfter;
  undo_.push_back(std::move(step));
  return true;
}

namespace {
template <class Steps>
bool Holds(const Steps& steps, std::uint64_t group) {
  return group != 0 && std::any_of(steps.begin(), steps.end(), [group](const auto& s) { return s.Group == group; });
}
}  // namespace

bool TEditBuffer::UndoHolds(std::uint64_t group) const { return Holds(undo_, group); }
bool TEditBuffer::RedoHolds(std::uint64_t group) const { return Holds(redo_, group); }

void TEditBuffer::Ungroup(std::uint64_t group) {
  if (group == 0) return;
  for (auto* steps : {&undo_, &redo_})
    for (TStep& step : *steps)
      if (step.Group == group) step.Group = 0;
}
