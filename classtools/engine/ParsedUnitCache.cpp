#include "classtools/engine/ParsedUnitCache.h"

#include <cstring>

namespace classtools {

const TUnitSource& TParsedUnitCache::Read(std::string_view text) {
  if (last_ && last_->text == text) return Answer();
  return Keep(std::string(text));
}

const TUnitSource& TParsedUnitCache::ReadLines(std::size_t count, const TLineAt& lineAt) {
  if (Holds(count, lineAt)) return Answer();
  std::size_t size = 0;
  for (std::size_t i = 0; i < count; ++i) size += lineAt(i).size() + 2;
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < count; ++i) text.append(lineAt(i)).append("\r\n", 2);
  return Keep(std::move(text));
}

// Line by line against the kept text: its length first, then its bytes.
bool TParsedUnitCache::Holds(std::size_t count, const TLineAt& lineAt) const {
  if (!last_) return false;
  const std::string& kept = last_->text;
  std::size_t size = 0;
  for (std::size_t i = 0; i < count; ++i) size += lineAt(i).size() + 2;
  if (size != kept.size()) return false;
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view line = lineAt(i);
    if (!line.empty() && std::memcmp(kept.data() + at, line.data(), line.size()) != 0) return false;
    at += line.size();
    if (kept[at] != '\r' || kept[at + 1] != '\n') return false;
    at += 2;
  }
  return true;
}

const TUnitSource& TParsedUnitCache::Keep(std::string text) {
  last_.reset();  // a failed read below leaves nothing cached
  auto entry = std::make_unique<TEntry>();
  entry->text = std::move(text);
  ++reads_;
  try {
    entry->source.emplace(entry->text);
  } catch (const pascal::ReadError& e) {
    entry->error.emplace(e);
  }
  last_ = std::move(entry);
  return Answer();
}

const TUnitSource& TParsedUnitCache::Answer() const {
  if (last_->error) throw *last_->error;
  return *last_->source;
}

}  // namespace classtools
