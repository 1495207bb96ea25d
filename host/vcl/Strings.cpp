#include "vcl/Strings.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "vcl/LargeBlocks.h"
#include "vcl/LineBreaks.h"
#include "vcl/SysUtils.h"

TStrings::TStrings(std::initializer_list<std::string> lines) {
  std::size_t size = 0;
  for (const auto& l : lines) size += l.size();
  std::string joined;
  joined.reserve(size);
  for (const auto& l : lines) joined += l;
  auto block = std::make_shared<const std::string>(std::move(joined));
  lines_.reserve(lines.size());
  const char* at = block->data();
  for (const auto& l : lines) {
    if (l.size() > std::numeric_limits<std::uint32_t>::max()) {
      lines_.push_back(OwnLine(l));
    } else {
      lines_.push_back(TLine{at, static_cast<std::uint32_t>(l.size()), 0});
    }
    at += l.size();
  }
  blocks_.push_back(std::move(block));
}

void TStrings::IndexError(int index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

std::int32_t TStrings::StoreString(std::string line) const {
  if (!freeStore_.empty()) {
    const std::int32_t k = freeStore_.back();
    freeStore_.pop_back();
    store_[static_cast<std::size_t>(k)] = std::move(line);
    return k;
  }
  store_.push_back(std::move(line));
  return static_cast<std::int32_t>(store_.size() - 1);
}

void TStrings::Release(const TLine& line) {
  if (line.Store == 0) return;
  const std::int32_t k = line.Store > 0 ? line.Store - 1 : -line.Store - 1;
  std::string().swap(store_[static_cast<std::size_t>(k)]);
  freeStore_.push_back(k);
}

const std::string& TStrings::Strings(int index) const {
  CheckIndex(index);
  const TLine& line = lines_[static_cast<std::size_t>(index)];
  if (line.Store > 0) return store_[static_cast<std::size_t>(line.Store - 1)];
  if (line.Store == 0) line.Store = -StoreString(std::string(line.Data, line.Size)) - 1;
  return store_[static_cast<std::size_t>(-line.Store - 1)];
}

void TStrings::Put(int index, std::string line) {
  CheckIndex(index);
  TLine& slot = lines_[static_cast<std::size_t>(index)];
  if (slot.Store != 0) {
    // The line's own string (or its cached copy) takes the new text.
    const std::int32_t k = slot.Store > 0 ? slot.Store - 1 : -slot.Store - 1;
    store_[static_cast<std::size_t>(k)] = std::move(line);
    slot.Store = k + 1;
    return;
  }
  slot = OwnLine(std::move(line));
}

int TStrings::Add(std::string line) {
  lines_.push_back(OwnLine(std::move(line)));
  return Count() - 1;
}

void TStrings::Insert(int index, std::string line) {
  if (index < 0 || index > Count()) IndexError(index);
  lines_.insert(lines_.begin() + index, OwnLine(std::move(line)));
}

void TStrings::Cut(std::string_view text, std::vector<TLine>& cut, std::size_t expectedLines) {
  if (text.empty()) return;
  // Room for a few more lines: a command that sets a unit's text and inserts
  // some lines then does not move the whole list to a block twice its size.
  constexpr std::size_t kRoom = 64;
  // Only a text of over 4 GiB can hold a line too long for a view.
  const bool mayHoldLongLines = text.size() > std::numeric_limits<std::uint32_t>::max();
  const auto add = [&](std::size_t start, std::size_t end) {
    if (mayHoldLongLines && end - start > std::numeric_limits<std::uint32_t>::max()) {
      cut.push_back(OwnLine(std::string(text.substr(start, end - start))));
    } else {
      cut.push_back(TLine{text.data() + start, static_cast<std::uint32_t>(end - start), 0});
    }
  };
  std::size_t start = 0;
  const auto addUpToLineFeed = [&](std::size_t lf) {
    add(start, lf - 1);
    start = lf + 1;
  };
  if (expectedLines > 0) {
    // Sized by the caller's count, a text whose ends are all CR LF is cut in
    // the one pass that checks them, with no count before it. A text holds
    // at most one line more than it has characters, whatever the caller says.
    const std::size_t before = cut.size();
    ReserveLarge(cut, before + std::min(expectedLines, text.size() + 1) + kRoom);
    if (ForEachCrLfLineFeed(text, 0, text.size(), addUpToLineFeed)) {
      if (start < text.size()) add(start, text.size());
      return;
    }
    for (auto it = cut.begin() + static_cast<std::ptrdiff_t>(before); it != cut.end(); ++it) Release(*it);
    cut.resize(before);
    start = 0;
  }
  const TLineBreakCount breaks = CountLineBreaks(text);
  ReserveLarge(cut, cut.size() + breaks.Ends + 1 + kRoom);
  if (breaks.Ends == breaks.CrLf) {
    ForEachLineFeed(text, 0, text.size(), addUpToLineFeed);
  } else {
    std::size_t at = 0, length = 0;
    for (TLineBreakScanner scan(text); scan.Next(at, length); start = at + length) add(start, at);
  }
  if (start < text.size()) add(start, text.size());
}

void TStrings::CutIntoBlock(std::shared_ptr<const std::string> block, std::vector<TLine>& cut) {
  const std::size_t before = cut.size();
  Cut(*block, cut);
  if (cut.size() != before) blocks_.push_back(std::move(block));
}

int TStrings::InsertLines(int index, std::string_view text) {
  if (index < 0 || index > Count()) IndexError(index);
  // The block is copied first: `text` may view a line of this list.
  std::vector<TLine> cut;
  CutIntoBlock(std::make_shared<const std::string>(text), cut);
  lines_.insert(lines_.begin() + index, cut.begin(), cut.end());
  return static_cast<int>(cut.size());
}

void TStrings::Delete(int index) {
  CheckIndex(index);
  Release(lines_[static_cast<std::size_t>(index)]);
  lines_.erase(lines_.begin() + index);
}

void TStrings::DeleteLines(int index, int count) {
  if (count < 0) IndexError(count);
  if (index < 0 || index > Count() - count) IndexError(index);
  const auto first = lines_.begin() + index;
  for (auto it = first; it != first + count; ++it) Release(*it);
  lines_.erase(first, first + count);
}

void TStrings::Clear() {
  lines_.clear();
  blocks_.clear();
  viewed_ = {};
  store_.clear();
  freeStore_.clear();
}

int TStrings::IndexOf(std::string_view line) const {
  for (int i = 0; i < Count(); ++i)
    if (View(i) == line) return i;
  return -1;
}

int TStrings::LastIndexContaining(std::string_view text) const {
  if (text.empty()) return -1;
  for (std::size_t i = lines_.size(); i-- > 0;) {
    const TLine& line = lines_[i];
    const std::string_view view = ViewOf(line);
    // Most lines of a unit are shorter than a heading: no search for those.
    if (view.size() >= text.size() && view.find(text) != std::string_view::npos) return static_cast<int>(i);
  }
  return -1;
}

// The copy shares the source's blocks; only changed lines are copied (cached
// copies of block lines are not: the copy views the same block).
void TStrings::CopyLines(const TStrings& source) {
  source.BlockViewedText();
  blocks_ = source.blocks_;
  lines_ = source.lines_;
  for (TLine& line : lines_) {
    if (line.Store < 0) line.Store = 0;
    if (line.Store > 0) line.Store = StoreString(source.store_[static_cast<std::size_t>(line.Store - 1)]) + 1;
  }
}

// Lines that view the caller's SetTextView text move to a block of the
// list's own before the list is copied, so that every copy shares that one
// block (a check that copies the lines of a large unit for each command
// copies its text once). The lines keep their text; only where it is stored
// changes. A list that views a text is never a const object (SetTextView is
// not const), so the cast only lifts the constness of the reference.
void TStrings::BlockViewedText() const {
  if (viewed_.empty()) return;
  TStrings& self = const_cast<TStrings&>(*this);
  const std::string_view viewed = viewed_;
  self.blocks_.push_back(std::make_shared<const std::string>(viewed));
  const char* rebased = self.blocks_.back()->data();
  for (TLine& line : self.lines_)
    if (Views(line, viewed)) line.Data = rebased + (line.Data - viewed.data());
  self.viewed_ = {};
}

void TStrings::Take(TStrings& source) noexcept {
  lines_.swap(source.lines_);
  blocks_.swap(source.blocks_);
  store_.swap(source.store_);
  freeStore_.swap(source.freeStore_);
  std::swap(viewed_, source.viewed_);
  source.lines_.clear();
  source.blocks_.clear();
  source.store_.clear();
  source.freeStore_.clear();
  source.viewed_ = {};
}

void TStrings::Assign(const TStrings& source) {
  if (&source == this) return;
  Clear();
  CopyLines(source);
}

std::string TStrings::Text() const {
  std::size_t size = 0;
  for (const TLine& line : lines_) size += ViewOf(line).size() + 2;
  std::string text;
  ReserveLarge(text, size);
  const int count = Count();
  for (int i = 0; i < count;) {
    const std::string_view first = View(i);
    int last = i;
    while (last + 1 < count &&
           FollowsWithCrLf(lines_[static_cast<std::size_t>(last)], lines_[static_cast<std::size_t>(last + 1)]))
      ++last;
    const std::string_view end = ViewOf(lines_[static_cast<std::size_t>(last)]);
    text.append(first.data(), static_cast<std::size_t>(end.data() + end.size() - first.data())).append("\r\n", 2);
    i = last + 1;
  }
  return text;
}

std::string TStrings::TakeText(std::string& viewed) {
  std::string text;
  if (const std::size_t size = TextSizeIn(viewed)) {
    BuildTextIn(viewed, size);
    text = std::move(viewed);
  } else {
    text = Text();
  }
  std::string().swap(viewed);
  Clear();
  std::vector<TLine>().swap(lines_);
  return text;
}

// Each line of the viewed text must end up at or behind the place it has
// there. Written from the last line to the first, every write then lands
// behind the characters of all the viewed lines still to be moved (each of
// those goes in front of the write, and stands at or in front of its own
// place), so none is overwritten before it has moved.
std::size_t TStrings::TextSizeIn(const std::string& viewed) const {
  if (viewed_.empty() || viewed_.data() != viewed.data() || viewed_.size() != viewed.size()) return 0;
  std::size_t at = 0;  // where the line goes in the text
  for (const TLine& line : lines_) {
    if (Views(line, viewed_) && at < static_cast<std::size_t>(line.Data - viewed_.data())) return 0;
    at += ViewOf(line).size() + 2;
  }
  return at <= viewed.capacity() ? at : 0;
}

void TStrings::BuildTextIn(std::string& viewed, std::size_t size) {
  const std::string_view source = viewed_;
  if (size > viewed.size()) viewed.resize(size);  // within the capacity: the characters stay put
  char* const out = viewed.data();
  std::size_t end = size;
  for (int i = Count() - 1; i >= 0;) {
    end -= 2;
    out[end] = '\r';
    out[end + 1] = '\n';
    const TLine& line = lines_[static_cast<std::size_t>(i)];
    if (!Views(line, source)) {
      const std::string_view own = View(i);
      end -= own.size();
      std::memcpy(out + end, own.data(), own.size());
      --i;
      continue;
    }
    int j = i;
    while (j > 0 && Views(lines_[static_cast<std::size_t>(j - 1)], source) &&
           FollowsWithCrLf(lines_[static_cast<std::size_t>(j - 1)], lines_[static_cast<std::size_t>(j)]))
      --j;
    const char* first = lines_[static_cast<std::size_t>(j)].Data;
    const std::size_t length = static_cast<std::size_t>(line.Data + line.Size - first);
    end -= length;
    std::memmove(out + end, first, length);
    i = j - 1;
  }
  viewed.resize(size);
}

void TStrings::SetText(std::string_view text) {
  auto block = std::make_shared<const std::string>(text);  // before Clear: `text` may view this list
  Clear();
  CutIntoBlock(std::move(block), lines_);
}

void TStrings::SetTextView(std::string_view text, std::size_t expectedLines) {
  Clear();
  Cut(text, lines_, expectedLines);
  if (!lines_.empty()) viewed_ = text;
}

bool operator==(const TStrings& a, const TStrings& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a.View(i) != b.View(i)) return false;
  return true;
}

void TStrings::Assign(const TPersistent& source) {
  if (const auto* lines = dynamic_cast<const TStrings*>(&source)) {
    Assign(*lines);
    return;
  }
  TPersistent::Assign(source);
}
