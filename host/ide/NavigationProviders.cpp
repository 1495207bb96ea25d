/*
 * Keeps the packages' navigation providers in registration order and asks them in turn where a
 * target lies. Releasing a provider can run package code that calls back into the registry, so
 * both release methods take an entry out before dropping its reference and check the list again
 * afterwards.
 */
#include "ide/NavigationProviders.h"

#include <exception>

#include "vcl/SysUtils.h"

// Adopting comes first, so the reference is given back even if storing the entry fails.
bool TNavigationRegistry::Register(TINavigationProvider* provider, const std::string& package) {
  Ref<TINavigationProvider> held = Ref<TINavigationProvider>::Adopt(provider);
  if (!provider) return false;
  entries_.push_back(std::make_unique<TEntry>(TEntry{package, std::move(held)}));
  return true;
}

void TNavigationRegistry::ReleasePackage(const std::string& package) {
  // Each entry leaves the list before its provider goes: releasing runs the package's code.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    // A release may have removed further entries. If releasing entry 2 also empties the list,
    // index 1 is now past the end and is skipped.
    if (i >= entries_.size() || entries_[i]->Package != package) continue;
    std::unique_ptr<TEntry> entry = std::move(entries_[i]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    entry->Provider.Reset();
  }
}

void TNavigationRegistry::ReleaseAll() {
  while (!entries_.empty()) {
    std::unique_ptr<TEntry> entry = std::move(entries_.back());
    entries_.pop_back();
    entry->Provider.Reset();
  }
}

TNavigationAnswer TNavigationRegistry::Locate(TNavigationTarget target, const std::string& file, std::string_view text,
                                              int line, int column) const {
  TNavigationAnswer answer;
  for (const std::unique_ptr<TEntry>& entry : entries_) {
    std::string message;
    TSourceLocation found;
    try {
      if (entry->Provider->Locate(target, file, text, line, column, found, message)) {
        answer.Found = true;
        answer.Location = std::move(found);
        answer.Message.clear();
        return answer;
      }
    } catch (const Exception& e) {
      message = e.Message();
    } catch (const std::exception& e) {
      message = e.what();
    }
    // An exception counts as a refusal with a reason. Only the first non-empty reason is kept: "",
    // "no symbol", "not a unit" gives "no symbol".
    if (answer.Message.empty()) answer.Message = message;
  }
  if (answer.Message.empty()) answer.Message = "No package knows where to go from " + file;
  return answer;
}
