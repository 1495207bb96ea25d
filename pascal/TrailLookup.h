#pragma once
// Lookups in a read's trail, whose lists are in text order (internal to the
// library: the edited and the parted read use them).

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "pascal/ReadTrail.h"

namespace pascal {

/// The index of the first range of `list` from `from` on that starts at or
/// after `offset` (the list's size when none does).
inline std::size_t FirstRangeFrom(std::span<const Range> list, std::size_t from, std::size_t offset) {
  return static_cast<std::size_t>(
      std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(), offset,
                       [](const Range& r, std::size_t at) { return r.begin.offset < at; }) -
      list.begin());
}

/// The index of the checkpoint of `marks`, from `from` on, at the place, in
/// the loop and in the unit part of `like`.
inline std::optional<std::size_t> FindCheckpoint(const std::vector<ReadCheckpoint>& marks, std::size_t from,
                                                 const ReadCheckpoint& like) {
  auto it = std::lower_bound(marks.begin() + static_cast<std::ptrdiff_t>(from), marks.end(), like.offset,
                             [](const ReadCheckpoint& c, std::size_t at) { return c.offset < at; });
  while (it != marks.end() && it->offset == like.offset && (it->loop != like.loop || it->part != like.part)) ++it;
  if (it == marks.end() || it->offset != like.offset) return std::nullopt;
  return static_cast<std::size_t>(it - marks.begin());
}

}  // namespace pascal
