#pragma once
// What the package keeps of the last unit it read, for the next command on
// the same text: the text with its unit (TParsedUnitCache) and the host's
// stamp of the editor lines it came from. The module owns the one the
// package uses, so it goes when the package unloads; a click and the editor
// commands' checks are handed it. One thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "classtools/engine/ParsedUnitCache.h"
#include "classtools/engine/UnitSource.h"
#include "vcl/Strings.h"

class TUnitReads {
 public:
  /// The unit of a buffer's whole text, the file `fileName` (a path; "" for
  /// none) holds; raises pascal::ReadError when the reader cannot follow it.
  const classtools::TUnitSource& Read(std::string_view text, const std::string& fileName = {});
  /// The same for `lines`, the buffer's without their line ends, read as the
  /// buffer holds them: every line followed by CR LF.
  const classtools::TUnitSource& ReadLines(const TStrings& lines);

 private:
  // The editor asks each command in turn about the same lines. The host's
  // stamp of the lines (EditorLinesStamp) tells the checks after the first
  // that the lines are those read last, so the text is compared with the
  // cache's once per text rather than once per command, and no copy of the
  // lines is kept.
  struct TStampedRead {
    std::uint64_t Stamp = 0;  // the lines last read; 0: none named
    std::size_t Reads = 0;    // the cache's Reads() then
  };

  classtools::TParsedUnitCache cache_;
  TStampedRead last_;
};
