#pragma once
// The last unit read, kept for the next command on the same text.
//
// The editor asks every command whether it would change the text at the
// cursor, one after the other on the same buffer; reading the unit is most of
// each answer. The cache keeps the last text with what the reader made of it
// (its model or its refusal) and reads again only when the text differs. A
// text is the same when it has the same length and the same bytes: comparing
// them costs a pass at memory speed, far less than reading, and no two texts
// are ever taken for one. A text that differs from the kept one is read again
// from the declaration the edit starts in where the source can (see
// TUnitSource::ReadEdited), the whole of it otherwise. One thread only.

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "classtools/engine/UnitSource.h"
#include "pascal/ReadError.h"

namespace classtools {

class TParsedUnitCache {
 public:
  /// The unit of `text`; raises pascal::ReadError when the reader cannot
  /// follow it, also for the same text again.
  const TUnitSource& Read(std::string_view text);
  /// The same for the text of `count` lines, each followed by CR LF, without
  /// joining them when the text is the one read last. `lineAt(i)` gives line
  /// i without its line end as a std::string_view; it is called inline (the
  /// editor asks every command in turn, and each asks for every line), and
  /// once per line when the text is the one kept, twice when it is not.
  template <class LineAt>
  const TUnitSource& ReadLines(std::size_t count, const LineAt& lineAt) {
    if (Holds(count, lineAt) && KeptFits()) return Answer();
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i) size += std::string_view(lineAt(i)).size() + 2;
    // Reserved, then appended to: resizing would zero the whole text first.
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < count; ++i) text.append(std::string_view(lineAt(i))).append("\r\n", 2);
    return Keep(std::move(text));
  }

  /// Where the texts read from now on come from (null: no place): a text
  /// kept from another place, or whose include files changed, is read again.
  void SetPlace(std::shared_ptr<const TSourcePlace> place);

  /// How often a text was read (not found in the cache).
  std::size_t Reads() const { return reads_; }
  /// Whether a read is kept, and the unit of that read (raising its refusal
  /// as the read did), for a caller that knows its text is the kept one.
  bool HasLast() const { return last_ != nullptr; }
  const TUnitSource& Last() const { return Answer(); }

 private:
  struct TEntry {
    std::unique_ptr<std::string> text;       // the source views it: never moved
    std::shared_ptr<const TSourcePlace> place;
    std::optional<TUnitSource> source;
    std::optional<pascal::ReadError> error;
  };
  // One pass, line by line against the kept text: it ends when a line
  // differs or would run past the kept text's end.
  template <class LineAt>
  bool Holds(std::size_t count, const LineAt& lineAt) const {
    if (!last_) return false;
    const char* const kept = last_->text->data();
    const std::size_t size = last_->text->size();
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view line = lineAt(i);
      if (size - at < line.size() + 2) return false;
      if (!line.empty() && std::memcmp(kept + at, line.data(), line.size()) != 0) return false;
      at += line.size();
      if (kept[at] != '\r' || kept[at + 1] != '\n') return false;
      at += 2;
    }
    return at == size;
  }
  bool KeptFits() const;
  const TUnitSource& Keep(std::string text);
  const TUnitSource& Answer() const;

  std::unique_ptr<TEntry> last_;
  std::shared_ptr<const TSourcePlace> place_;
  std::size_t reads_ = 0;
};

}  // namespace classtools
