#include "classtools/engine/TextSplices.h"

#include <stdexcept>

#include "pascal/Position.h"

namespace classtools {

namespace {

// The offset where each line starts, as the reader cuts the lines that an
// edit names, and one more entry for the end of the text.
std::vector<std::size_t> LineStarts(std::string_view text) {
  const pascal::LineIndex lines(text);
  std::vector<std::size_t> starts;
  starts.reserve(static_cast<std::size_t>(lines.LineCount()) + 1);
  for (int line = 0; line < lines.LineCount(); ++line) starts.push_back(lines.LineStart(line));
  if (starts.back() != text.size()) starts.push_back(text.size());
  return starts;
}

}  // namespace

std::vector<TTextSplice> ToTextSplices(std::string_view text, const TLineEdit& edit) {
  const std::vector<std::size_t> starts = LineStarts(text);
  const int lineCount = static_cast<int>(starts.size()) - 1;
  const bool openLastLine = !text.empty() && text.back() != '\n' && text.back() != '\r';
  std::vector<TTextSplice> splices;
  int done = 0;
  for (const TLineReplacement& r : edit) {
    if (r.First < done || r.Removed < 0 || r.First + r.Removed > lineCount)
      throw std::out_of_range("line edit outside the text or out of order");
    TTextSplice splice;
    splice.Offset = starts[r.First];
    splice.End = starts[r.First + r.Removed];
    for (const std::string& line : r.Lines) splice.Text += line + "\r\n";
    // The last line has no line end: what goes after it starts with one,
    // and what replaces it ends without one.
    const bool touchesOpenEnd = openLastLine && splice.End == text.size();
    if (touchesOpenEnd && r.Removed == 0 && r.First == lineCount && !splice.Text.empty()) {
      splice.Text = "\r\n" + splice.Text.substr(0, splice.Text.size() - 2);
    } else if (touchesOpenEnd && r.Removed > 0 && !splice.Text.empty()) {
      splice.Text.resize(splice.Text.size() - 2);
    }
    splices.push_back(std::move(splice));
    done = r.First + r.Removed;
  }
  return splices;
}

std::string ApplyLineEdit(const std::string& text, const TLineEdit& edit) {
  std::string out;
  std::size_t at = 0;
  for (const TTextSplice& s : ToTextSplices(text, edit)) {
    out.append(text, at, s.Offset - at);
    out += s.Text;
    at = s.End;
  }
  out.append(text, at, std::string::npos);
  return out;
}

}  // namespace classtools
