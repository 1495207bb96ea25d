#include "classtools/engine/ParsedUnitCache.h"

namespace classtools {

const TUnitSource& TParsedUnitCache::Read(std::string_view text) {
  if (last_ && *last_->text == text) return Answer();
  return Keep(std::string(text));
}

const TUnitSource& TParsedUnitCache::Keep(std::string text) {
  auto kept = std::make_unique<std::string>(std::move(text));
  ++reads_;
  if (last_ && last_->source) {
    bool edited = false;
    try {
      edited = last_->source->ReadEdited(*kept);
    } catch (const pascal::ReadError& e) {
      // The edited text does not read: kept as the refusal a whole read gives.
      auto entry = std::make_unique<TEntry>();
      entry->text = std::move(kept);
      entry->error.emplace(e);
      last_ = std::move(entry);
      return Answer();
    } catch (...) {
      last_.reset();  // out of memory midway: the source may be half moved
      throw;
    }
    if (edited) {
      last_->text = std::move(kept);  // the source now views the new text
      return Answer();
    }
  }
  last_.reset();  // a failed read below leaves nothing cached
  auto entry = std::make_unique<TEntry>();
  entry->text = std::move(kept);
  try {
    entry->source.emplace(*entry->text);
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
