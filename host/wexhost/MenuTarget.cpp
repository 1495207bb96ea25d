/*
 * Resolves the user's text to one menu item by collecting the path of each match and insisting on
 * exactly one. An exact pass comes first, and a second one ignoring case runs only if it found
 * nothing; within a pass, text with a '/' is followed level by level before the whole tree is
 * searched. The paths are pointers into the caller's menu tree, so that tree must stay alive and
 * unchanged while a TMenuTarget is in use.
 */
#include "wexhost/MenuTarget.h"

#include <algorithm>
#include <cctype>

#include "wexhost/Errors.h"

std::string StripAccelerators(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      // A doubled '&' gives one and skips its partner; any other '&' is dropped, also one at the
      // very end.
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
    }
  }
  return out;
}

std::string TMenuTarget::CaptionPath() const {
  std::string out;
  for (const TMenuNodeInfo* node : Path) {
    if (!out.empty()) out += '/';
    out += StripAccelerators(node->Caption);
  }
  return out;
}

namespace {

// The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
// The casts keep negative char values away from tolower, where they are undefined.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool Names(const TMenuNodeInfo& node, std::string_view word, bool ignoreCase) {
  auto same = [&](std::string_view s) { return ignoreCase ? SameIgnoringCase(s, word) : s == word; };
  if (!node.Name.empty() && same(node.Name)) return true;
  // A "-" or empty caption does not count as a name, so such items can be reached by their Name
  // only.
  return node.Caption != "-" && !node.Caption.empty() && same(StripAccelerators(node.Caption));
}

using TPath = std::vector<const TMenuNodeInfo*>;

// Every item at any depth below `node` that `word` names.
void CollectAnywhere(const TMenuNodeInfo& node, std::string_view word, bool ignoreCase, TPath& path,
                     std::vector<TPath>& found) {
  for (const TMenuNodeInfo& child : node.Children) {
    // One stack serves the whole recursion: it holds the way down to `child`, is copied on a
    // match, and must be popped so that the next sibling starts from the same prefix.
    path.push_back(&child);
    if (Names(child, word, ignoreCase)) found.push_back(path);
    // The search goes on below a match, so a menu and an item inside it that share a name are
    // ambiguous.
    CollectAnywhere(child, word, ignoreCase, path, found);
    path.pop_back();
  }
}

// Every item reached from the menu bar by following `words`, one level each.
std::vector<TPath> CollectPath(const TMenuNodeInfo& menuBar, const std::vector<std::string_view>& words,
                               bool ignoreCase) {
  // Starts from one empty path that stands for the menu bar; with an empty list no word could ever
  // match.
  std::vector<TPath> paths{TPath{}};
  for (std::string_view word : words) {
    std::vector<TPath> next;
    // Each prefix that still fits is kept: if two top menus match "A", "A/B" is still unique when
    // just one of them holds a "B".
    for (const TPath& p : paths) {
      const TMenuNodeInfo& parent = p.empty() ? menuBar : *p.back();
      for (const TMenuNodeInfo& child : parent.Children) {
        if (!Names(child, word, ignoreCase)) continue;
        next.push_back(p);
        next.back().push_back(&child);
      }
    }
    paths = std::move(next);
  }
  return paths;
}

std::vector<std::string_view> SplitPath(std::string_view spec) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = spec.find('/', start);
    words.push_back(spec.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return words;
    start = slash + 1;
  }
}

std::vector<TPath> Matches(const TMenuNodeInfo& menuBar, std::string_view spec, bool ignoreCase) {
  std::vector<TPath> found;
  if (spec.find('/') != std::string_view::npos) found = CollectPath(menuBar, SplitPath(spec), ignoreCase);
  if (found.empty()) {  // also a caption that holds a '/' itself
    TPath path;
    CollectAnywhere(menuBar, spec, ignoreCase, path, found);
  }
  return found;
}

}  // namespace

TMenuTarget FindMenuTarget(const TMenuNodeInfo& menuBar, std::string_view spec) {
  std::vector<TPath> found = Matches(menuBar, spec, false);
  if (found.empty()) found = Matches(menuBar, spec, true);
  if (found.empty()) throw EUserError("unknown menu item '" + std::string(spec) + "'");
  if (found.size() > 1) {
    std::string list;
    for (const TPath& p : found) {
      TMenuTarget t{p};
      list += (list.empty() ? "" : ", ") + t.CaptionPath() + " (" + t.Item().Name + ")";
    }
    throw EUserError("ambiguous menu item '" + std::string(spec) + "': it names " + list);
  }
  // Each path found has at least one node, as Item() requires.
  return TMenuTarget{std::move(found.front())};
}
