/*
 * Puts two ways of reading a unit in front of one cache. Both set the file's place before the
 * cache reads; ReadLines first tries to answer from the stamp alone.
 */
#include "classtools/UnitReads.h"

#include <memory>

#include "ota/EditorCommandIntf.h"
#include "ota/SourcePathsIntf.h"
#include "pascal/ReadError.h"

namespace {

// The place of a text in file `fileName`, with the host's source paths.
std::shared_ptr<const classtools::TSourcePlace> PlaceOf(const std::string& fileName) {
  const TSourcePaths host = SourcePaths();
  auto place = std::make_shared<classtools::TSourcePlace>();
  place->file = fileName;
  place->paths = {host.UnitPath, host.IncludePath, host.FpcSource};
  return place;
}

}  // namespace

const classtools::TUnitSource& TUnitReads::Read(std::string_view text, const std::string& fileName) {
  cache_.SetPlace(PlaceOf(fileName));
  return cache_.Read(text);
}

const classtools::TUnitSource& TUnitReads::ReadLines(const TStrings& lines) {
  const std::uint64_t stamp = EditorLinesStamp(lines);
  // A matching stamp is not enough: a call to Read may have put another text in the cache since,
  // which the changed count of reads reveals.
  if (stamp != 0 && stamp == last_.Stamp && cache_.Reads() == last_.Reads && cache_.HasLast()) return cache_.Last();
  // Cleared first, so that an exception not caught below leaves no stamp for an unfinished read.
  last_ = {};
  cache_.SetPlace(PlaceOf(EditorLinesFileName(lines)));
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
