#include "classtools/engine/ParsedUnitCache.h"

namespace classtools {

void TParsedUnitCache::SetPlace(std::shared_ptr<const TSourcePlace> place) {
  if (place == place_ || (place && place_ && *place == *place_)) return;
  place_ = std::move(place);
}

bool TParsedUnitCache::KeptFits() const {
  const bool samePlace = last_->place == place_ || (last_->place && place_ && *last_->place == *place_);
  return samePlace && (!last_->source || last_->source->IncludesUnchanged());
}

const TUnitSource& TParsedUnitCache::Read(std::string_view text) {
  if (last_ && *last_->text == text && KeptFits()) return Answer();
  return Keep(std::string(text));
}

const TUnitSource& TParsedUnitCache::Keep(std::string text) {
  auto kept = std::make_unique<std::string>(std::move(text));
  ++reads_;
  std::optional<pascal::ReadError> refused;  // the edited text's, as a whole read gives it
  if (last_ && !KeptFits()) last_.reset();
  if (last_ && last_->source) {
    try {
      if (last_->source->ReadEdited(*kept)) {
        last_->text = std::move(kept);  // the source now views the new text
        return Answer();
      }
    } catch (const pascal::ReadError& e) {
      refused.emplace(e);
    } catch (...) {
      last_.reset();  // out of memory midway: the source may be half moved
      throw;
    }
  }
  last_.reset();  // a failed read below leaves nothing cached
  auto entry = std::make_unique<TEntry>();
  entry->text = std::move(kept);
  entry->place = place_;
  if (refused) {
    entry->error = std::move(refused);
  } else {
    try {
      entry->source.emplace(*entry->text, pascal::ReadOptions{}, place_);
    } catch (const pascal::ReadError& e) {
      entry->error.emplace(e);
    }
  }
  last_ = std::move(entry);
  return Answer();
}

const TUnitSource& TParsedUnitCache::Answer() const {
  if (last_->error) throw *last_->error;
  return *last_->source;
}

}  // namespace classtools
