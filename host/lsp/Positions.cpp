/*
 * Converts between byte offsets and line and UTF-16 positions by walking a line one UTF-8 sequence
 * at a time. Both directions and the length count rest on Utf8SequenceAt, which answers at least
 * one byte, so their loops end on malformed text too. The line index has to be built from the same
 * text that is passed along with it.
 */
#include "lsp/Positions.h"

#include <algorithm>

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, int& units) {
  units = 1;
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  unsigned minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    minimum = 0x10000;
  } else {
    return 1;  // ASCII, a stray continuation byte or a byte that never starts a sequence
  }
  // A sequence cut off by the end of the text counts its lead byte alone; units is still 1 here.
  if (i + length > text.size()) return 1;
  // The mask leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. The
  // bytes E2 82 AC thus build 0x2, 0x82 and then 0x20AC.
  unsigned code = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if (!IsContinuation(c)) return 1;
    code = (code << 6) | (c & 0x3Fu);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not well formed.
  if (code < minimum || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 1;
  if (length == 4) units = 2;
  return length;
}

int Utf16Length(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    int units = 1;
    i += Utf8SequenceAt(text, i, units);
    count += units;
  }
  return count;
}

std::size_t OffsetOfPosition(std::string_view text, const text::LineIndex& lines, TLspPosition pos) {
  if (pos.Line < 0) return 0;
  if (pos.Line >= lines.LineCount()) return text.size();
  std::size_t i = lines.LineStart(pos.Line);
  const std::size_t end = lines.LineEnd(pos.Line);
  int remaining = std::max(pos.Character, 0);
  while (i < end && remaining > 0) {
    int units = 1;
    const std::size_t length = Utf8SequenceAt(text, i, units);
    if (units > remaining) break;  // inside a surrogate pair: stay in front of the character
    remaining -= units;
    i += length;
  }
  return std::min(i, end);
}

TLspPosition PositionOfOffset(std::string_view text, const text::LineIndex& lines, std::size_t offset) {
  offset = std::min(offset, text.size());
  const int line = lines.LineOf(offset);
  const std::size_t target = std::min(offset, lines.LineEnd(line));
  int character = 0;
  for (std::size_t i = lines.LineStart(line); i < target;) {
    int units = 1;
    const std::size_t length = Utf8SequenceAt(text, i, units);
    // In "h\xC3\xA9", offset 2 stops here with character 1, the start of the two-byte sequence.
    if (i + length > target) break;  // the offset falls inside this sequence
    character += units;
    i += length;
  }
  return {line, character};
}
