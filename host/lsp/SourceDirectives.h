#pragma once
// The compiler directives of an Object Pascal text as the outline of a
// document needs them: the regions of conditional compilation (for folding)
// and the files the text includes. A lexical pass, one over the text: string
// literals and comments are passed over, so a `{$if}` inside a string or a
// `//` comment does not count, and the text need not be a unit the reader
// can follow.
//
//   {$ifdef DEBUG}      <- line 0
//   Log('x');
//   {$else}
//   {$endif}            <- line 3      gives the region {0, 3}
//   {$I defs.inc}                       gives the include "defs.inc"

#include <string>
#include <string_view>
#include <vector>

/// Lines (from 0) of a directive that opens a region and of the one that closes it.
struct TDirectiveRegion {
  int StartLine = 0;
  int EndLine = 0;
  friend bool operator==(const TDirectiveRegion&, const TDirectiveRegion&) = default;
};

struct TSourceDirectives {
  /// {$if}, {$ifdef}, {$ifndef}, {$ifopt} to their {$endif} or {$ifend}, in
  /// the order they close. A region without its end, or an end without its
  /// start, gives none.
  std::vector<TDirectiveRegion> Regions;
  /// The file names of {$i name} and {$include name}, as written (without
  /// quotes); {$i+} and {$i-} (I/O checks) are no includes.
  std::vector<std::string> Includes;
};

/// Scans `text` (any line ends).
TSourceDirectives ScanSourceDirectives(std::string_view text);
