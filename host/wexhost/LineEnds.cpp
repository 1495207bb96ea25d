#include "wexhost/LineEnds.h"

std::string WithLineEnds(std::string_view bufferText, TLineEndStyle style) {
  const std::string_view end = style == TLineEndStyle::CRLF ? "\r\n" : style == TLineEndStyle::LF ? "\n" : "\r";
  std::string out;
  out.reserve(bufferText.size());
  for (std::size_t i = 0; i < bufferText.size(); ++i) {
    const char c = bufferText[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bufferText.size() && bufferText[i + 1] == '\n') ++i;
      out += end;
    } else {
      out += c;
    }
  }
  return out;
}

int LineCount(std::string_view bufferText) {
  int count = 1;
  for (std::size_t i = 0; i < bufferText.size(); ++i) {
    const char c = bufferText[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < bufferText.size() && bufferText[i + 1] == '\n') ++i;
      ++count;
    }
  }
  return count;
}
