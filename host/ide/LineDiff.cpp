#include "ide/LineDiff.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include <dtl/dtl.hpp>

#include "vcl/LineBreaks.h"

TTextLines::TTextLines(std::string_view text) : text_(text) {
  starts_.push_back(0);
  TLineBreakScanner scanner(text);
  std::size_t at = 0, length = 0;
  while (scanner.Next(at, length)) starts_.push_back(at + length);
  if (starts_.back() != text.size()) starts_.push_back(text.size());
}

namespace {

// Lines as numbers, equal lines equal numbers, so that dtl
// compares numbers; and how many lines of each side have no equal line on
// the other (a lower bound of what the edit script drops and adds).
struct TNumberedLines {
  std::vector<std::uint32_t> Old, New;
  std::size_t UnmatchedOld = 0, UnmatchedNew = 0;

  TNumberedLines(const TTextLines& a, const TTextLines& b, std::size_t oldFirst, std::size_t newFirst,
                 std::size_t oldCount, std::size_t newCount) {
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    numbers.reserve(oldCount + newCount);
    std::vector<std::int64_t> balance;   // per number: old lines minus new lines
    auto number = [&](std::string_view line, int side) {
      auto [it, added] = numbers.try_emplace(line, static_cast<std::uint32_t>(numbers.size()));
      if (added) balance.push_back(0);
      balance[it->second] += side;
      return it->second;
    };
    Old.reserve(oldCount);
    New.reserve(newCount);
    for (std::size_t i = 0; i < oldCount; ++i) Old.push_back(number(a.Line(oldFirst + i), 1));
    for (std::size_t i = 0; i < newCount; ++i) New.push_back(number(b.Line(newFirst + i), -1));
    for (std::int64_t d : balance) (d > 0 ? UnmatchedOld : UnmatchedNew) += static_cast<std::size_t>(d > 0 ? d : -d);
  }
};

// The shortest edit script of old lines [i, i + n) and new lines [j, j + m)
// as changes, with the guard against texts that hardly share a line.
void AppendScript(const TTextLines& a, std::size_t i, std::size_t n, const TTextLines& b, std::size_t j, std::size_t m,
                  std::vector<TLineChange>& changes) {
  if (n == 0 && m == 0) return;
  const TLineChange whole{i, n, j, m};
  if (n == 0 || m == 0) return changes.push_back(whole);
  const TNumberedLines lines(a, b, i, j, n, m);
  if (lines.UnmatchedOld > kMaxUnmatchedLines || lines.UnmatchedNew > kMaxUnmatchedLines)
    return changes.push_back(whole);
  dtl::Diff<std::uint32_t> diff(lines.Old, lines.New);
  diff.compose();
  // Each run of dropped and added lines between equal ones is one change.
  TLineChange run;
  bool open = false;
  for (const auto& [number, info] : diff.getSes().getSequence()) {
    (void)number;
    if (info.type == dtl::SES_COMMON) {
      if (open) changes.push_back(run);
      open = false;
      ++i, ++j;
      continue;
    }
    if (!open) run = {i, 0, j, 0};
    open = true;
    if (info.type == dtl::SES_DELETE) {
      ++run.OldCount, ++i;
    } else {
      ++run.NewCount, ++j;
    }
  }
  if (open) changes.push_back(run);
}

// The first change of the shortest script of old lines [i, i + n) and new
// lines [j, j + m), whose first lines differ, and how many equal lines follow it.
TLineChange FirstChange(const TTextLines& a, std::size_t i, std::size_t n, const TTextLines& b, std::size_t j,
                        std::size_t m, std::size_t& equalAfter) {
  std::vector<std::string_view> x, y;
  for (std::size_t k = 0; k < n; ++k) x.push_back(a.Line(i + k));
  for (std::size_t k = 0; k < m; ++k) y.push_back(b.Line(j + k));
  dtl::Diff<std::string_view> diff(x, y);
  diff.compose();
  TLineChange change{i, 0, j, 0};
  equalAfter = 0;
  for (const auto& [line, info] : diff.getSes().getSequence()) {
    (void)line;
    if (info.type == dtl::SES_COMMON) {
      ++equalAfter;
    } else if (equalAfter > 0) {
      break;
    } else {
      ++(info.type == dtl::SES_DELETE ? change.OldCount : change.NewCount);
    }
  }
  return change;
}

// A middle up to this many lines (old and new) goes to dtl in one piece.
// Beyond, each change is found in a window of lines from where it starts,
// doubled until the change is followed by kSyncLines equal lines in it, and
// the equal lines up to the next change are skipped in one pass: a few
// changes in a huge text cost about one pass over it. A change that needs a
// window wider than kMaxWindow lines sends the rest to dtl in one piece.
constexpr std::size_t kWholeMiddle = 65536;
constexpr std::size_t kFirstWindow = 64;
constexpr std::size_t kMaxWindow = 2048;
constexpr std::size_t kSyncLines = 8;

}  // namespace

std::vector<TLineChange> DiffLines(const TTextLines& a, const TTextLines& b) {
  const std::size_t n = a.Count(), m = b.Count();
  std::size_t head = 0;
  while (head < n && head < m && a.Line(head) == b.Line(head)) ++head;
  std::size_t tail = 0;
  while (tail < n - head && tail < m - head && a.Line(n - 1 - tail) == b.Line(m - 1 - tail)) ++tail;
  const std::size_t endA = n - tail, endB = m - tail;

  std::vector<TLineChange> changes;
  std::size_t i = head, j = head;
  while (true) {
    while (i < endA && j < endB && a.Line(i) == b.Line(j)) ++i, ++j;
    const std::size_t restA = endA - i, restB = endB - j;
    if (restA + restB <= kWholeMiddle || restA == 0 || restB == 0) {
      AppendScript(a, i, restA, b, j, restB, changes);
      return changes;
    }
    for (std::size_t window = kFirstWindow;; window *= 2) {
      if (window > kMaxWindow || (window >= restA && window >= restB)) {
        AppendScript(a, i, restA, b, j, restB, changes);
        return changes;
      }
      std::size_t equalAfter = 0;
      const TLineChange change =
          FirstChange(a, i, std::min(window, restA), b, j, std::min(window, restB), equalAfter);
      if (equalAfter >= kSyncLines) {
        changes.push_back(change);
        i += change.OldCount;
        j += change.NewCount;
        break;
      }
    }
  }
}
