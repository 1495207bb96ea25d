#include "classtools/engine/ParsedUnitCache.h"

namespace classtools {

const TUnitSource& TParsedUnitCache::Read(std::string_view text) {
  if (last_ && last_->text == text) return Answer();
  return Keep(std::string(text));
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
