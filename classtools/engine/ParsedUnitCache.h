#pragma once
// The last unit read, kept for the next command on the same text.
//
// The editor asks every command whether it would change the text at the
// cursor, one after the other on the same buffer; reading the unit is most of
// each answer. The cache keeps the last text with what the reader made of it
// (its model or its refusal) and reads again only when the text differs. A
// text is the same when it has the same length and the same bytes: comparing
// them costs a pass at memory speed, far less than reading, and no two texts
// are ever taken for one. One thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "classtools/engine/UnitSource.h"
#include "pascal/ReadError.h"

namespace classtools {

class TParsedUnitCache {
 public:
  /// Gives line `index` of a text without its line end.
  using TLineAt = std::function<std::string_view(std::size_t index)>;

  /// The unit of `text`; raises pascal::ReadError when the reader cannot
  /// follow it, also for the same text again.
  const TUnitSource& Read(std::string_view text);
  /// The same for the text of `count` lines, each followed by CR LF, without
  /// joining them when the text is the one read last.
  const TUnitSource& ReadLines(std::size_t count, const TLineAt& lineAt);

  /// How often a text was read (not found in the cache).
  std::size_t Reads() const { return reads_; }

 private:
  struct TEntry {
    std::string text;                        // the source views it: never moved
    std::optional<TUnitSource> source;
    std::optional<pascal::ReadError> error;
  };
  bool Holds(std::size_t count, const TLineAt& lineAt) const;
  const TUnitSource& Keep(std::string text);
  const TUnitSource& Answer() const;

  std::unique_ptr<TEntry> last_;
  std::size_t reads_ = 0;
};

}  // namespace classtools
