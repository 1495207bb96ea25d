/*
 * Keeps the registered checks and outlines in two lists and runs them over a unit's text.
 * Registration and release share one template each, so both lists follow the same rules. Findings
 * and Outline walk their list in registration order and join the results. An object that raises
 * does not stop the others: a failed check becomes an error finding, while a failed outline adds
 * nothing.
 */
#include "ide/UnitInsights.h"

#include <algorithm>
#include <exception>

template <class T>
bool TUnitInsightRegistry::Register(TEntries<T>& entries, const std::string& name, T* object,
                                    const std::string& package) {
  // Adopted before the tests below, so that each refusal also gives up the reference the caller
  // handed over.
  Ref<T> held = Ref<T>::Adopt(object);
  if (!object || name.empty()) return false;  // the holder releases it
  if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e->Name == name; })) return false;
  entries.push_back(std::make_unique<TEntry<T>>(TEntry<T>{name, package, std::move(held)}));
  return true;
}

// Newest first; each entry leaves the list before its object goes, since
// releasing it runs the package's code. Without `package`: every entry.
template <class T>
void TUnitInsightRegistry::Release(TEntries<T>& entries, const std::string* package) {
  for (std::size_t i = entries.size(); i-- > 0;) {
    // The size is tested again because the release in an earlier pass may have run code that
    // shortened the list.
    if (i >= entries.size() || (package && entries[i]->Package != *package)) continue;
    std::unique_ptr<TEntry<T>> entry = std::move(entries[i]);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    entry->Object.Reset();
  }
}

bool TUnitInsightRegistry::RegisterCheck(const std::string& name, TIUnitCheck* check, const std::string& package) {
  return Register(checks_, name, check, package);
}

bool TUnitInsightRegistry::RegisterOutline(const std::string& name, TIUnitOutline* outline,
                                           const std::string& package) {
  return Register(outlines_, name, outline, package);
}

void TUnitInsightRegistry::ReleasePackage(const std::string& package) {
  Release(checks_, &package);
  Release(outlines_, &package);
}

void TUnitInsightRegistry::ReleaseAll() {
  Release(checks_, nullptr);
  Release(outlines_, nullptr);
}

std::vector<TUnitFinding> TUnitInsightRegistry::Findings(const TStrings& lines) const {
  std::vector<TUnitFinding> findings;
  for (const auto& entry : checks_) {
    // What a check found before it raised is dropped with it: a half answer
    // would read as a whole one.
    std::vector<TUnitFinding> found;
    std::string failure;
    try {
      entry->Object->Check(lines, found);
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "raised an unknown exception";
    }
    if (!failure.empty()) {
      // The failure is reported across the first line: with "unit A;" there the range is {0, 0, 0,
      // 7}, and a text without lines gives width 0.
      const int width = lines.Count() > 0 ? static_cast<int>(lines.View(0).size()) : 0;
      found = {{{0, 0, 0, width}, fsError, "The check " + entry->Name + " failed: " + failure, {}}};
    }
    for (TUnitFinding& f : found) findings.push_back(std::move(f));
  }
  return findings;
}

std::vector<TUnitSymbol> TUnitInsightRegistry::Outline(const TStrings& lines) const {
  std::vector<TUnitSymbol> symbols;
  for (const auto& entry : outlines_) {
    // Filled apart from `symbols`, so what an outline added before raising is dropped.
    std::vector<TUnitSymbol> found;
    try {
      entry->Object->Outline(lines, found);
    } catch (...) {
      continue;  // an outline of nothing
    }
    for (TUnitSymbol& s : found) symbols.push_back(std::move(s));
  }
  return symbols;
}
