#include "vcl/Strings.h"

#include "vcl/LineBreaks.h"
#include "vcl/SysUtils.h"
#include "vcl/TypeInfo.h"

void TStrings::IndexError(int index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStrings::Strings(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return lines_[static_cast<size_t>(index)];
}

void TStrings::Put(int index, std::string line) {
  if (index < 0 || index >= Count()) IndexError(index);
  lines_[static_cast<size_t>(index)] = std::move(line);
}

int TStrings::Add(std::string line) {
  lines_.push_back(std::move(line));
  return Count() - 1;
}

void TStrings::Insert(int index, std::string line) {
  if (index < 0 || index > Count()) IndexError(index);
  lines_.insert(lines_.begin() + index, std::move(line));
}

void TStrings::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  lines_.erase(lines_.begin() + index);
}

int TStrings::IndexOf(std::string_view line) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i] == line) return static_cast<int>(i);
  return -1;
}

std::string TStrings::Text() const {
  size_t size = 0;
  for (const auto& l : lines_) size += l.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& l : lines_) {
    text += l;
    text += "\r\n";
  }
  return text;
}

// Counts the lines first so that the list is allocated once; the line-break
// scanner finds the line ends.
void TStrings::SetText(std::string_view text) {
  lines_.clear();
  std::size_t at = 0, length = 0, count = 1;
  for (TLineBreakScanner scan(text); scan.Next(at, length);) ++count;
  lines_.reserve(count);
  std::size_t start = 0;
  for (TLineBreakScanner scan(text); scan.Next(at, length); start = at + length)
    lines_.emplace_back(text.substr(start, at - start));
  if (start < text.size()) lines_.emplace_back(text.substr(start));
}

WEX_DEFINE_CLASS(TStrings, TPersistent) {}

WEX_DEFINE_CLASS(TStringList, TStrings) {}

void TStrings::Assign(const TPersistent& source) {
  if (const auto* lines = dynamic_cast<const TStrings*>(&source)) {
    Assign(*lines);
    return;
  }
  TPersistent::Assign(source);
}
