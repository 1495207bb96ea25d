#include "wexhost/UnifiedDiff.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ide/LineDiff.h"

namespace {

// "@@ -start,count" in the GNU form: a count of 1 is left out, and an empty
// range names the line before it.
void AppendRange(std::string& out, std::size_t first, std::size_t count) {
  out += std::to_string(count == 0 ? first : first + 1);
  if (count != 1) out += "," + std::to_string(count);
}

void AppendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  if (line.ends_with("\r\n") || line.ends_with('\n')) {
    out += line;
  } else if (line.ends_with('\r')) {
    out += line.substr(0, line.size() - 1);
    out += '\n';
  } else {
    out += line;
    out += "\n\\ No newline at end of file\n";
  }
}

void AppendLines(std::string& out, char mark, const TTextLines& lines, std::size_t first, std::size_t count) {
  for (std::size_t i = first; i < first + count; ++i) AppendLine(out, mark, lines.Line(i));
}

}  // namespace

std::string UnifiedDiff(std::string_view oldText, std::string_view newText, std::string_view oldLabel,
                        std::string_view newLabel, int context) {
  if (oldText == newText) return {};
  const TTextLines a(oldText), b(newText);
  const std::vector<TLineChange> changes = DiffLines(a, b);
  const std::size_t ctx = static_cast<std::size_t>(std::max(context, 0));

  std::string out;
  out.append("--- ").append(oldLabel).append("\n+++ ").append(newLabel).append("\n");
  // A hunk holds the changes no more than 2*ctx equal lines apart, with ctx
  // equal lines around them (fewer at the ends of the text). Dropped lines
  // come before added ones, as `diff -u` shows them.
  for (std::size_t first = 0; first < changes.size();) {
    std::size_t last = first;
    while (last + 1 < changes.size() &&
           changes[last + 1].OldFirst - (changes[last].OldFirst + changes[last].OldCount) <= 2 * ctx)
      ++last;
    const TLineChange& c0 = changes[first];
    const TLineChange& c1 = changes[last];
    const std::size_t before = std::min(ctx, c0.OldFirst);
    const std::size_t after = std::min(ctx, a.Count() - (c1.OldFirst + c1.OldCount));
    const std::size_t oldStart = c0.OldFirst - before, newStart = c0.NewFirst - before;
    out += "@@ -";
    AppendRange(out, oldStart, c1.OldFirst + c1.OldCount + after - oldStart);
    out += " +";
    AppendRange(out, newStart, c1.NewFirst + c1.NewCount + after - newStart);
    out += " @@\n";
    AppendLines(out, ' ', a, oldStart, before);
    for (std::size_t k = first; k <= last; ++k) {
      const TLineChange& c = changes[k];
      if (k > first) {
        const TLineChange& previous = changes[k - 1];
        const std::size_t equalFrom = previous.OldFirst + previous.OldCount;
        AppendLines(out, ' ', a, equalFrom, c.OldFirst - equalFrom);
      }
      AppendLines(out, '-', a, c.OldFirst, c.OldCount);
      AppendLines(out, '+', b, c.NewFirst, c.NewCount);
    }
    AppendLines(out, ' ', a, c1.OldFirst + c1.OldCount, after);
    first = last + 1;
  }
  return out;
}
