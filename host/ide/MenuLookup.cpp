/*
 * Resolves what a user typed to one menu node, or to a message that says why not. The spec is
 * tried with exact case first and again without case only if that found nothing. Each try reads a
 * spec with separators as a path from the bar down, then falls back to the whole spec as one word
 * at any depth. All matches are collected instead of stopping at the first, so that an ambiguous
 * spec can be reported with its candidates.
 */
#include "ide/MenuLookup.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "ide/IdeHost.h"

// A single & is dropped, also at the very end, and a pair gives one: "Save && E&xit" becomes "Save
// & Exit".
std::string CaptionWithoutMarkers(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
    }
  }
  return out;
}

std::string CaptionPath(const TMenuNode& node) {
  std::vector<const TMenuNode*> path;
  std::shared_ptr<TMenuNode> parent;
  // Climbs until a node has no parent. That last node is not recorded, which leaves the bar out
  // and gives "" for a detached item. `parent` lives outside the loop because `n` points into what
  // it holds.
  for (const TMenuNode* n = &node; (parent = n->Parent.lock()); n = parent.get()) path.push_back(n);
  std::string out;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += CaptionWithoutMarkers((*it)->Caption);
  }
  return out;
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: std::tolower is undefined for negative values, which a plain char
           // above 127 can have.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool Names(const TMenuNode& node, std::string_view word, bool ignoreCase) {
  auto same = [&](std::string_view s) { return ignoreCase ? SameIgnoringCase(s, word) : s == word; };
  if (!node.Name.empty() && same(node.Name)) return true;
  if (node.Caption.empty() || node.Caption == "-") return false;   // a separator has no caption to name
  return same(node.Caption) || same(CaptionWithoutMarkers(node.Caption));
}

using TNodes = std::vector<std::shared_ptr<TMenuNode>>;

// Every item at any depth below `node` that `word` names, depth first.
void CollectAnywhere(const TMenuNode& node, std::string_view word, bool ignoreCase, TNodes& found) {
  for (const auto& child : node.Children) {
    // The search goes on below a match, since an item inside a matching menu may have the same
    // caption.
    if (Names(*child, word, ignoreCase)) found.push_back(child);
    CollectAnywhere(*child, word, ignoreCase, found);
  }
}

// Empty words are kept, so "File//Save" gives "File", "" and "Save", and there is at least one
// word. The words are views into `spec`.
std::vector<std::string_view> SplitPath(std::string_view spec) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t stop = spec.find_first_of("/|", start);
    words.push_back(spec.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
    if (stop == std::string_view::npos) return words;
    start = stop + 1;
  }
}

// Every item reached from the bar by following `words`, one level each.
TNodes CollectPath(const std::shared_ptr<TMenuNode>& bar, const std::vector<std::string_view>& words,
                   bool ignoreCase) {
  // For "File/Save" the level goes from the bar to FileMenu to FileSaveItem. If two menus match a
  // word, both are followed and the next word may still decide between them.
  TNodes level{bar};
  for (std::string_view word : words) {
    TNodes next;
    for (const auto& parent : level)
      for (const auto& child : parent->Children)
        if (Names(*child, word, ignoreCase)) next.push_back(child);
    level = std::move(next);
  }
  return level;
}

TNodes Matches(const std::shared_ptr<TMenuNode>& bar, std::string_view spec, bool ignoreCase) {
  TNodes found;
  if (spec.find_first_of("/|") != std::string_view::npos) found = CollectPath(bar, SplitPath(spec), ignoreCase);
  if (found.empty()) CollectAnywhere(*bar, spec, ignoreCase, found);   // also a caption that holds a '/'
  return found;
}

}  // namespace

// In the standard menu "Run" is ambiguous, as it names both RunMenu and RunRunItem, while
// "Run/Run" finds the item alone. "copy" has no exact match, so the second try finds EditCopyItem.
// Several exact matches are reported at once, without a try that ignores case.
TMenuLookup FindMenuItem(const std::shared_ptr<TMenuNode>& bar, std::string_view spec) {
  TNodes found = Matches(bar, spec, false);
  if (found.empty()) found = Matches(bar, spec, true);
  const std::string quoted = "'" + std::string(spec) + "'";
  if (found.empty()) return {nullptr, "unknown menu item " + quoted};
  if (found.size() > 1) {
    std::string list;
    // The name follows in brackets because two candidates can have the same caption path.
    for (const auto& node : found) list += (list.empty() ? "" : ", ") + CaptionPath(*node) + " (" + node->Name + ")";
    return {nullptr, "ambiguous menu item " + quoted + ": it names " + list};
  }
  return {std::move(found.front()), ""};
}
