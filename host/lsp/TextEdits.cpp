#include "lsp/TextEdits.h"

#include <algorithm>
#include <utility>

namespace {

// How many differing lines the line difference searches before it gives up
// and replaces the whole differing middle. A command changes a few dozen.
constexpr int kMaxDifferences = 512;

/// Start offsets of the lines of a text (CR LF, lone CR, lone LF), plus the
/// text's size as the end of the last line. A final line end adds no line.
std::vector<std::size_t> LineStarts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    starts.push_back(i + 1);
  }
  if (starts.back() != text.size()) starts.push_back(text.size());
  return starts;  // line i is [starts[i], starts[i+1])
}

struct TLines {
  std::string_view Text;
  std::vector<std::size_t> Starts;
  int Count() const { return static_cast<int>(Starts.size()) - 1; }
  std::string_view Line(int i) const {
    return Text.substr(Starts[static_cast<std::size_t>(i)],
                       Starts[static_cast<std::size_t>(i) + 1] - Starts[static_cast<std::size_t>(i)]);
  }
};

/// Pairs of equal lines (old index, new index), in increasing order, of a
/// shortest edit script between a[0, n) and b[0, m), both given with an
/// offset. Empty with `found` false when more than kMaxDifferences differ.
std::vector<std::pair<int, int>> CommonLines(const TLines& a, int aFrom, int n, const TLines& b, int bFrom, int m,
                                             bool& found) {
  const int limit = std::min(n + m, kMaxDifferences);
  const int offset = limit + 1;
  std::vector<int> v(static_cast<std::size_t>(2 * limit + 3), 0);
  std::vector<std::vector<int>> trace;  // v after each step d
  auto at = [&](std::vector<int>& vec, int k) -> int& { return vec[static_cast<std::size_t>(k + offset)]; };
  found = false;
  int steps = 0;
  for (int d = 0; d <= limit && !found; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1) : at(v, k - 1) + 1;
      int y = x - k;
      while (x < n && y < m && a.Line(aFrom + x) == b.Line(bFrom + y)) ++x, ++y;
      at(v, k) = x;
      if (x >= n && y >= m) found = true;
    }
    trace.push_back(v);
    steps = d;
  }
  std::vector<std::pair<int, int>> pairs;
  if (!found) return pairs;
  int x = n;
  int y = m;
  for (int d = steps; d >= 0; --d) {
    const int k = x - y;
    int startX = 0;
    int prevX = 0;
    int prevY = 0;
    if (d == 0) {
      startX = 0;
    } else {
      std::vector<int>& prev = trace[static_cast<std::size_t>(d - 1)];
      const bool down = k == -d || (k != d && at(prev, k - 1) < at(prev, k + 1));
      const int prevK = down ? k + 1 : k - 1;
      prevX = at(prev, prevK);
      prevY = prevX - prevK;
      startX = down ? prevX : prevX + 1;
    }
    for (int sx = x - 1; sx >= startX; --sx) pairs.emplace_back(aFrom + sx, bFrom + sx - k);
    x = prevX;
    y = prevY;
  }
  std::reverse(pairs.begin(), pairs.end());
  return pairs;
}

bool IsContinuation(std::string_view text, std::size_t i) {
  return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
}
bool ByteIs(std::string_view text, std::size_t i, char c) { return i < text.size() && text[i] == c; }

/// Narrows the edit of old [s, e) to new [t, f) to the bytes that differ, with
/// both ends on boundaries that positions can name.
TTextEdit Narrow(std::string_view a, std::size_t s, std::size_t e, std::string_view b, std::size_t t, std::size_t f) {
  std::size_t p = 0;
  while (s + p < e && t + p < f && a[s + p] == b[t + p]) ++p;
  while (p > 0 && (IsContinuation(a, s + p) || IsContinuation(b, t + p) ||
                   (a[s + p - 1] == '\r' && (ByteIs(a, s + p, '\n') || ByteIs(b, t + p, '\n')))))
    --p;
  std::size_t q = 0;
  while (s + p + q < e && t + p + q < f && a[e - q - 1] == b[f - q - 1]) ++q;
  while (q > 0 && (IsContinuation(a, e - q) ||
                   (a[e - q] == '\n' && ((e - q > 0 && a[e - q - 1] == '\r') || (f - q > 0 && b[f - q - 1] == '\r')))))
    --q;
  return {s + p, e - q, std::string(b.substr(t + p, f - q - (t + p)))};
}

}  // namespace

std::vector<TTextEdit> MinimalEdits(std::string_view before, std::string_view after) {
  std::vector<TTextEdit> edits;
  if (before == after) return edits;
  const TLines a{before, LineStarts(before)};
  const TLines b{after, LineStarts(after)};

  int head = 0;
  while (head < a.Count() && head < b.Count() && a.Line(head) == b.Line(head)) ++head;
  int tail = 0;
  while (tail < a.Count() - head && tail < b.Count() - head &&
         a.Line(a.Count() - 1 - tail) == b.Line(b.Count() - 1 - tail))
    ++tail;
  const int n = a.Count() - head - tail;
  const int m = b.Count() - head - tail;

  bool found = false;
  std::vector<std::pair<int, int>> pairs = CommonLines(a, head, n, b, head, m, found);
  if (!found) pairs.clear();  // one edit for the whole middle
  pairs.emplace_back(head + n, head + m);  // the common tail closes the last run

  auto aOffset = [&](int line) { return a.Starts[static_cast<std::size_t>(line)]; };
  auto bOffset = [&](int line) { return b.Starts[static_cast<std::size_t>(line)]; };
  int ai = head;
  int bi = head;
  for (const auto& [aj, bj] : pairs) {
    if (aj > ai || bj > bi) {
      TTextEdit edit = Narrow(before, aOffset(ai), aOffset(aj), after, bOffset(bi), bOffset(bj));
      if (edit.Start != edit.End || !edit.NewText.empty()) edits.push_back(std::move(edit));
    }
    ai = aj + 1;
    bi = bj + 1;
  }
  return edits;
}

std::string ApplyEdits(std::string_view text, const std::vector<TTextEdit>& edits) {
  std::string result;
  result.reserve(text.size());
  std::size_t at = 0;
  for (const TTextEdit& edit : edits) {
    result.append(text.substr(at, edit.Start - at));
    result.append(edit.NewText);
    at = edit.End;
  }
  result.append(text.substr(at));
  return result;
}
