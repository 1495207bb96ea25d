/*
 * Rewrites a text's line ends by walking them with the component library's scanner and copying the
 * runs of text between them. Going into a buffer, the ends are counted first, so that a text of CR
 * LF only skips the rewrite and any other text is rescanned only from its first lone CR or LF.
 * Going back out, one scan writes each end in the wanted style. The functions share no state and
 * work only on what they are given.
 */
#include "ide/LineEnds.h"

#include "vcl/LineBreaks.h"

namespace {

TLineEndStyle StyleOf(std::string_view s, std::size_t at, std::size_t length) {
  return length == 2 ? TLineEndStyle::CRLF : s[at] == '\r' ? TLineEndStyle::CR : TLineEndStyle::LF;
}

// Calls onText(run) for each run without line ends and onBreak(kind) for
// each line end from `from` on, in one pass.
template <class OnText, class OnBreak>
void ScanLineEnds(std::string_view s, std::size_t from, OnText onText, OnBreak onBreak) {
  // `run` is where the text after the last line end starts. The loop moves it on only after both
  // callbacks ran, so they still see the run before the current end. For "a\nb" the runs are "a"
  // (0 to 1) and "b" (from 2); after a final line end the last run is empty.
  std::size_t run = from, at = 0, length = 0;
  for (TLineBreakScanner scan(s, from); scan.Next(at, length); run = at + length) {
    onText(s.substr(run, at - run));
    onBreak(StyleOf(s, at, length));
  }
  onText(s.substr(run));
}

// Offset of the first line end that is not CR LF, or s.size().
std::size_t FirstOtherEnd(std::string_view s) {
  std::size_t at = 0, length = 0;
  for (TLineBreakScanner scan(s); scan.Next(at, length);)
    if (length != 2) return at;
  return s.size();
}

TLineEndStyle FirstStyle(std::string_view s) {
  std::size_t at = 0, length = 0;
  TLineBreakScanner scan(s);
  return scan.Next(at, length) ? StyleOf(s, at, length) : TLineEndStyle::LF;
}

std::string_view BreakText(TLineEndStyle style) {
  switch (style) {
    case TLineEndStyle::CRLF: return "\r\n";
    case TLineEndStyle::CR: return "\r";
    case TLineEndStyle::LF: return "\n";
  }
  return "\n";
}

// `bytes` with every line end from `from` on made CR LF (those before are CR LF).
std::string Normalized(std::string_view bytes, std::size_t from) {
  std::string text;
  // Each lone end grows by one byte, so this is room for one in 16 bytes: 1600 bytes reserve 1700.
  // With more lone ends the string just grows again.
  text.reserve(bytes.size() + bytes.size() / 16);
  text.append(bytes.substr(0, from));
  // `from` must not fall between a CR and its LF, or the LF would count as a lone end and gain a
  // second CR.
  ScanLineEnds(
      bytes, from, [&](std::string_view run) { text.append(run); }, [&](TLineEndStyle) { text.append("\r\n"); });
  return text;
}

}  // namespace

bool InLineEndStyle(std::string_view text, TLineEndStyle style) {
  if (style == TLineEndStyle::CRLF) {
    const TLineBreakCount count = CountLineBreaks(text);  // no walk from end to end
    return count.Ends == count.CrLf;
  }
  std::size_t at = 0, length = 0;
  for (TLineBreakScanner scan(text); scan.Next(at, length);)
    if (StyleOf(text, at, length) != style) return false;
  return true;
}

TNormalizedText NormalizeLineEnds(std::string_view bytes) {
  const TLineBreakCount breaks = CountLineBreaks(bytes);
  // For "a\r\nb\nc" there are 2 ends but 1 CR LF, so `other` is 4: "a\r\nb" is copied as one block
  // and the scan starts at the lone LF.
  const std::size_t other = breaks.Ends == breaks.CrLf ? bytes.size() : FirstOtherEnd(bytes);
  return {Normalized(bytes, other), FirstStyle(bytes), breaks.Ends, {}};
}

TNormalizedText NormalizeLineEnds(std::string&& bytes) {
  const TLineBreakCount breaks = CountLineBreaks(bytes);
  return NormalizeLineEnds(std::move(bytes), breaks);
}

// `breaks` must be the count of these very bytes. It is not checked, and a wrong one could leave
// lone ends in the text.
TNormalizedText NormalizeLineEnds(std::string&& bytes, TLineBreakCount breaks) {
  // Read before the return below moves `bytes` away.
  const TLineEndStyle style = FirstStyle(bytes);
  if (breaks.Ends == breaks.CrLf) return {std::move(bytes), style, breaks.Ends, {}};
  return {Normalized(bytes, FirstOtherEnd(bytes)), style, breaks.Ends, {}};
}

std::string ApplyLineEndStyle(std::string_view text, TLineEndStyle style) {
  std::string out;
  out.reserve(text.size());
  const std::string_view lineEnd = BreakText(style);
  ScanLineEnds(
      text, 0, [&](std::string_view run) { out.append(run); }, [&](TLineEndStyle) { out.append(lineEnd); });
  return out;
}
