#pragma once
// Positions in a document as the Language Server Protocol counts them: lines
// from 0, separated by CR LF, a lone CR or a lone LF; characters within a line
// in UTF-16 code units of the line's UTF-8 text.
//
//   text::LineIndex lines("a\r\nh\xC3\xA9llo\n");   // 3 lines: "a", "héllo", ""
//   OffsetOfPosition(text, lines, {1, 2})      // -> 6, the byte after "hé"
//   PositionOfOffset(text, lines, 6)           // -> {1, 2}
//
// Bytes that are not well-formed UTF-8 count as one code unit each, so every
// text converts, whatever it holds.

#include <cstddef>
#include <string_view>

#include "text/LineIndex.h"

struct TLspPosition {
  int Line = 0;
  int Character = 0;
  friend bool operator==(const TLspPosition&, const TLspPosition&) = default;
};

struct TLspRange {
  TLspPosition Start;
  TLspPosition End;
};

/// Length in bytes of the UTF-8 sequence starting at `text[i]`, 1 for a byte
/// that does not start a well-formed sequence; `units` gets 1 or 2 (a
/// character beyond the Basic Multilingual Plane takes a surrogate pair).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, int& units);

/// Number of UTF-16 code units of a UTF-8 text.
/// Examples: "abc" -> 3; "h\xC3\xA9" -> 2; "\xF0\x9F\x98\x80" (one emoji) -> 2
int Utf16Length(std::string_view text);

/// Byte offset of a position in `text`. A line past the last one gives the end
/// of the text; a character past its line's end gives that end; a character
/// inside a surrogate pair gives the start of that character.
std::size_t OffsetOfPosition(std::string_view text, const text::LineIndex& lines, TLspPosition pos);

/// Position of byte `offset` (clamped to the text's size). An offset inside a
/// UTF-8 sequence counts from the start of that sequence.
TLspPosition PositionOfOffset(std::string_view text, const text::LineIndex& lines, std::size_t offset);
