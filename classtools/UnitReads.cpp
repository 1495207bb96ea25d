#include "classtools/UnitReads.h"

#include "ota/EditorCommandIntf.h"
#include "pascal/ReadError.h"

const classtools::TUnitSource& TUnitReads::ReadLines(const TStrings& lines) {
  const std::uint64_t stamp = EditorLinesStamp(lines);
  if (stamp != 0 && stamp == last_.Stamp && cache_.Reads() == last_.Reads && cache_.HasLast()) return cache_.Last();
  last_ = {};
  try {
    const classtools::TUnitSource& source = cache_.ReadLines(
        static_cast<std::size_t>(lines.Count()), [&lines](std::size_t i) { return lines.View(static_cast<int>(i)); });
    last_ = {stamp, cache_.Reads()};
    return source;
  } catch (const pascal::ReadError&) {
    last_ = {stamp, cache_.Reads()};  // the refusal is kept for these lines too
    throw;
  }
}
