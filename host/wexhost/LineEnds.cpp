/*
 * Both functions walk the line ends that TLineBreakScanner reports as position and length: one
 * copies the text with each end replaced, the other stops at the first end in a different style.
 */
#include "wexhost/LineEnds.h"

#include "vcl/LineBreaks.h"

namespace {

bool IsStyle(std::string_view text, std::size_t at, std::size_t length, TLineEndStyle style) {
  switch (style) {
    case TLineEndStyle::CRLF: return length == 2;
    // A CR LF pair starts at its '\r', so a '\n' in first place is a lone one.
    case TLineEndStyle::LF: return text[at] == '\n';
    case TLineEndStyle::CR: return length == 1 && text[at] == '\r';
  }
  return false;
}

}  // namespace

// The runs between line ends are appended whole.
std::string WithLineEnds(std::string_view bufferText, TLineEndStyle style) {
  const std::string_view end = style == TLineEndStyle::CRLF ? "\r\n" : style == TLineEndStyle::LF ? "\n" : "\r";
  std::string out;
  out.reserve(bufferText.size());
  std::size_t run = 0, at = 0, length = 0;
  for (TLineBreakScanner scan(bufferText); scan.Next(at, length); run = at + length) {
    out.append(bufferText.substr(run, at - run));
    out.append(end);
  }
  // The rest after the last line end; without any line end `run` is still 0 and this copies the
  // whole text.
  out.append(bufferText.substr(run));
  return out;
}

bool InLineEndStyle(std::string_view text, TLineEndStyle style) {
  std::size_t at = 0, length = 0;
  for (TLineBreakScanner scan(text); scan.Next(at, length);)
    if (!IsStyle(text, at, length, style)) return false;
  return true;
}
