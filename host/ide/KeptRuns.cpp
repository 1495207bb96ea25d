#include "ide/KeptRuns.h"

#include <algorithm>
#include <limits>

#include "text/CommonEnds.h"

namespace {

// The bytes looked for: long enough that a match in a unit's text is rarely
// anything but the same lines.
constexpr std::size_t kProbe = 64;

class TRunFinder {
 public:
  TRunFinder(const TKeptRunLimits& limits, std::vector<TKeptRun>& runs) : limits_(limits), runs_(runs) {}

  void Find(std::string_view before, std::string_view now, std::size_t oldBase, std::size_t newBase, int depth) {
    if (depth <= 0 || before.size() < limits_.MinPart || now.size() < limits_.MinPart) return;
    TKeptRun run;
    if (!Probe(before, now, before.size() / 2, run) && !Probe(before, now, before.size() / 4, run) &&
        !Probe(before, now, before.size() / 4 * 3, run))
      return;
    Find(before.substr(0, run.Old), now.substr(0, run.New), oldBase, newBase, depth - 1);
    runs_.push_back({oldBase + run.Old, newBase + run.New, run.Length});
    const std::size_t oldAfter = run.Old + run.Length, newAfter = run.New + run.Length;
    Find(before.substr(oldAfter), now.substr(newAfter), oldBase + oldAfter, newBase + newAfter, depth - 1);
  }

 private:
  // Looks for before[at, at + kProbe) in `now` around the same place (first
  // as far as the change in length can have moved it, then within the window
  // beyond), and grows a match into the run of equal bytes around it.
  bool Probe(std::string_view before, std::string_view now, std::size_t at, TKeptRun& run) const {
    if (at + kProbe > before.size()) return false;
    const std::string_view probe = before.substr(at, kProbe);
    const std::size_t moved = (now.size() > before.size() ? now.size() - before.size() : before.size() - now.size());
    const auto search = [&](std::size_t reach) {
      const std::size_t from = at > reach ? at - reach : 0;
      if (from >= now.size()) return std::string_view::npos;
      const std::size_t to = std::min(now.size(), at + reach + kProbe);
      const std::size_t found = now.substr(from, to - from).find(probe);
      return found == std::string_view::npos ? found : from + found;
    };
    std::size_t there = search(moved);
    if (there == std::string_view::npos) there = search(moved + limits_.Window);
    if (there == std::string_view::npos) return false;
    const std::size_t back = text::CommonSuffix(before.substr(0, at), now.substr(0, there), std::numeric_limits<std::size_t>::max());
    const std::size_t ahead = text::CommonPrefix(before.substr(at), now.substr(there));
    if (back + ahead < limits_.MinRun) return false;
    run = {at - back, there - back, back + ahead};
    return true;
  }

  const TKeptRunLimits& limits_;
  std::vector<TKeptRun>& runs_;
};

}  // namespace

std::vector<TKeptRun> FindKeptRuns(std::string_view before, std::string_view now, const TKeptRunLimits& limits) {
  std::vector<TKeptRun> runs;
  TRunFinder(limits, runs).Find(before, now, 0, 0, limits.Depth);
  return runs;
}
