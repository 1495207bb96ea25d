#include "ide/LineDiff.h"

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

// The middle's lines as numbers, equal lines equal numbers, so that dtl
// compares numbers; and how many lines of each side have no equal line on
// the other (a lower bound of what the edit script drops and adds).
struct TNumberedLines {
  std::vector<std::uint32_t> Old, New;
  std::size_t UnmatchedOld = 0, UnmatchedNew = 0;

  TNumberedLines(const TTextLines& a, const TTextLines& b, std::size_t first, std::size_t oldCount,
                 std::size_t newCount) {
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
    for (std::size_t i = 0; i < oldCount; ++i) Old.push_back(number(a.Line(first + i), 1));
    for (std::size_t i = 0; i < newCount; ++i) New.push_back(number(b.Line(first + i), -1));
    for (std::int64_t d : balance) (d > 0 ? UnmatchedOld : UnmatchedNew) += static_cast<std::size_t>(d > 0 ? d : -d);
  }
};

}  // namespace

std::vector<TLineChange> DiffLines(const TTextLines& a, const TTextLines& b) {
  const std::size_t n = a.Count(), m = b.Count();
  std::size_t head = 0;
  while (head < n && head < m && a.Line(head) == b.Line(head)) ++head;
  std::size_t tail = 0;
  while (tail < n - head && tail < m - head && a.Line(n - 1 - tail) == b.Line(m - 1 - tail)) ++tail;
  const std::size_t oldCount = n - head - tail, newCount = m - head - tail;

  std::vector<TLineChange> changes;
  if (oldCount == 0 && newCount == 0) return changes;
  const TLineChange whole{head, oldCount, head, newCount};
  if (oldCount == 0 || newCount == 0) return {whole};
  const TNumberedLines lines(a, b, head, oldCount, newCount);
  if (lines.UnmatchedOld > kMaxUnmatchedLines || lines.UnmatchedNew > kMaxUnmatchedLines) return {whole};

  dtl::Diff<std::uint32_t> diff(lines.Old, lines.New);
  diff.compose();
  // Each run of dropped and added lines between equal ones is one change.
  std::size_t i = head, j = head;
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
  return changes;
}
