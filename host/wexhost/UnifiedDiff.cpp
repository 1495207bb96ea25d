#include "wexhost/UnifiedDiff.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <dtl/dtl.hpp>

namespace {

// Lines with their line ends, in order; a text ending with a line end has no
// empty last entry.
std::vector<std::string_view> SplitKeepingEnds(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

enum class TEdit : char { Keep, Drop, Add };

// Past this many changed lines (after the common head and tail are cut off)
// the diff stops searching for the shortest edit and replaces the whole
// middle: the answer stays correct and the time stays bounded.
constexpr std::size_t kMaxSearchedLines = 1'000'000;

// The edits that turn `a` into `b`. The common head and tail are cut off in
// one pass, so a typical edit leaves the library only the few changed lines.
std::vector<TEdit> EditScript(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;

  std::vector<TEdit> edits(head, TEdit::Keep);
  std::vector<std::string_view> midA(a.begin() + head, a.end() - tail);
  std::vector<std::string_view> midB(b.begin() + head, b.end() - tail);
  if (midA.empty() || midB.empty() || midA.size() + midB.size() > kMaxSearchedLines) {
    edits.insert(edits.end(), midA.size(), TEdit::Drop);
    edits.insert(edits.end(), midB.size(), TEdit::Add);
  } else {
    dtl::Diff<std::string_view> diff(midA, midB);
    diff.compose();
    for (const auto& [line, info] : diff.getSes().getSequence()) {
      (void)line;
      edits.push_back(info.type == dtl::SES_COMMON ? TEdit::Keep
                      : info.type == dtl::SES_DELETE ? TEdit::Drop
                                                     : TEdit::Add);
    }
  }
  edits.insert(edits.end(), tail, TEdit::Keep);

  // Within each run of changes, the dropped lines come first, as `diff -u` shows them.
  for (std::size_t i = 0; i < edits.size();) {
    if (edits[i] == TEdit::Keep) {
      ++i;
      continue;
    }
    std::size_t end = i, drops = 0;
    for (; end < edits.size() && edits[end] != TEdit::Keep; ++end) drops += edits[end] == TEdit::Drop;
    std::fill(edits.begin() + static_cast<std::ptrdiff_t>(i), edits.begin() + static_cast<std::ptrdiff_t>(i + drops), TEdit::Drop);
    std::fill(edits.begin() + static_cast<std::ptrdiff_t>(i + drops), edits.begin() + static_cast<std::ptrdiff_t>(end), TEdit::Add);
    i = end;
  }
  return edits;
}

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

}  // namespace

std::string UnifiedDiff(std::string_view oldText, std::string_view newText, std::string_view oldLabel,
                        std::string_view newLabel, int context) {
  if (oldText == newText) return {};
  const std::vector<std::string_view> a = SplitKeepingEnds(oldText);
  const std::vector<std::string_view> b = SplitKeepingEnds(newText);
  const std::vector<TEdit> edits = EditScript(a, b);
  const std::size_t n = edits.size();
  const std::size_t ctx = static_cast<std::size_t>(std::max(context, 0));

  std::string out;
  out.append("--- ").append(oldLabel).append("\n+++ ").append(newLabel).append("\n");

  // Line numbers in `a` and `b` at edit index k, advanced as k moves on.
  std::size_t k = 0, ai = 0, bi = 0;
  auto advance = [&](std::size_t to) {
    for (; k < to; ++k) {
      if (edits[k] != TEdit::Add) ++ai;
      if (edits[k] != TEdit::Drop) ++bi;
    }
  };
  while (true) {
    std::size_t change = k;
    while (change < n && edits[change] == TEdit::Keep) ++change;
    if (change == n) break;
    // The hunk runs from `ctx` lines before the change to `ctx` lines after
    // the last change that is no more than 2*ctx unchanged lines from the next.
    std::size_t end = change;
    while (true) {
      while (end < n && edits[end] != TEdit::Keep) ++end;
      std::size_t next = end;
      while (next < n && edits[next] == TEdit::Keep) ++next;
      if (next == n || next - end > 2 * ctx) break;
      end = next;
    }
    const std::size_t first = change - std::min(ctx, change - k);
    const std::size_t stop = std::min(n, end + ctx);
    advance(first);
    std::size_t oldCount = 0, newCount = 0;
    for (std::size_t i = first; i < stop; ++i) {
      if (edits[i] != TEdit::Add) ++oldCount;
      if (edits[i] != TEdit::Drop) ++newCount;
    }
    out += "@@ -";
    AppendRange(out, ai, oldCount);
    out += " +";
    AppendRange(out, bi, newCount);
    out += " @@\n";
    for (std::size_t i = first; i < stop; ++i) {
      switch (edits[i]) {
        case TEdit::Keep: AppendLine(out, ' ', a[ai]); break;
        case TEdit::Drop: AppendLine(out, '-', a[ai]); break;
        case TEdit::Add: AppendLine(out, '+', b[bi]); break;
      }
      advance(i + 1);
    }
  }
  return out;
}
