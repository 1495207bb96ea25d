#include "ide/LineEnds.h"

namespace {

// Calls onText(chunk) for runs without line ends and onBreak(kind) for each
// line end, in one pass.
template <class OnText, class OnBreak>
void ScanLineEnds(std::string_view s, OnText onText, OnBreak onBreak) {
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c != '\r' && c != '\n') continue;
    onText(s.substr(runStart, i - runStart));
    if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      onBreak(TLineEndStyle::CRLF);
      ++i;
    } else {
      onBreak(c == '\r' ? TLineEndStyle::CR : TLineEndStyle::LF);
    }
    runStart = i + 1;
  }
  onText(s.substr(runStart));
}

std::string_view BreakText(TLineEndStyle style) {
  switch (style) {
    case TLineEndStyle::CRLF: return "\r\n";
    case TLineEndStyle::CR: return "\r";
    case TLineEndStyle::LF: return "\n";
  }
  return "\n";
}

}  // namespace

TNormalizedText NormalizeLineEnds(std::string_view bytes) {
  TNormalizedText result{{}, TLineEndStyle::LF};
  result.Text.reserve(bytes.size() + bytes.size() / 16);
  bool first = true;
  ScanLineEnds(
      bytes, [&](std::string_view run) { result.Text.append(run); },
      [&](TLineEndStyle kind) {
        if (first) result.Style = kind;
        first = false;
        result.Text.append("\r\n");
      });
  return result;
}

std::string ApplyLineEndStyle(std::string_view text, TLineEndStyle style) {
  std::string out;
  out.reserve(text.size());
  std::string_view lineEnd = BreakText(style);
  ScanLineEnds(
      text, [&](std::string_view run) { out.append(run); }, [&](TLineEndStyle) { out.append(lineEnd); });
  return out;
}
