#pragma once
// Long runs of bytes that a rewritten text keeps from the text it replaces.
// A command that rewrites a whole unit to add a few lines in two or three
// places hands over a text that, after its shared start and end, still holds
// most of the old text unchanged between the places it changed. Finding
// those runs lets an edit keep only what changed, in a few pieces, instead of
// a copy of the whole middle for the edit and another for its undo.
//
//   FindKeptRuns(before, now)   // before = "A..." + "X" + long + "Y",
//                               // now    = "B..." + long + "Z": {one run: long}

#include <cstddef>
#include <string_view>
#include <vector>

/// `Length` bytes at `Old` in the text before are the bytes at `New` in the text now.
struct TKeptRun {
  std::size_t Old = 0, New = 0, Length = 0;
  friend bool operator==(const TKeptRun&, const TKeptRun&) = default;
};

struct TKeptRunLimits {
  std::size_t MinPart = 64 * 1024;  ///< parts shorter than this (on either side) are not searched
  std::size_t MinRun = 4096;        ///< runs shorter than this are not kept
  std::size_t Window = 64 * 1024;   ///< how far beyond the change in length a run may have moved
  int Depth = 4;                    ///< the parts beside a run are searched this many times over
};

/// Runs that `now` keeps of `before`, ascending and apart on both sides, each
/// at least MinRun long. A run is found by a probe from the middle of a part
/// of `before` (or a quarter of it either way) looked for in `now` near the
/// same place, then grown both ways; the parts to either side are searched
/// the same way. Linear in the sizes; finds nothing in texts under MinPart.
std::vector<TKeptRun> FindKeptRuns(std::string_view before, std::string_view now, const TKeptRunLimits& limits = {});
