/*
 * Makes the texts for run's report: a caption without its markers, and a count of changed lines.
 */
#include "wexhost/EditSummary.h"

#include "ide/LineDiff.h"

std::string PlainCaption(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // A lone '&' at the end marks nothing and is dropped.
      if (i + 1 == caption.size()) break;
      ++i;   // "&&" shows one '&'; "&M" shows M
    }
    out += caption[i];
  }
  return out;
}

std::string EditSummary(std::string_view before, std::string_view after) {
  std::size_t added = 0, removed = 0;
  for (const TLineChange& change : DiffLines(TTextLines(before), TTextLines(after))) {
    added += change.NewCount;
    removed += change.OldCount;
  }
  // A changed line counts twice, once removed and once added: "a\nb\n" to "a\nc\n" gives 2.
  const std::size_t lines = added + removed;
  if (lines == 0) return {};
  return "changed " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + " (+" + std::to_string(added) +
         " -" + std::to_string(removed) + ")";
}
