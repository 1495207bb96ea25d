/*
 * Ties menu item names to command objects and answers from two sources: the menu tells what an
 * item shows, the command what it would do. Register adds an entry only under a name that Find
 * does not know, so a name leads to one command at most. List walks the menu rather than the
 * entries, while Check turns a command's answer or exception into a result.
 */
#include "ide/EditorCommands.h"

#include <algorithm>
#include <exception>
#include <map>

bool TEditorCommandRegistry::Register(const std::string& itemName, TIEditorCommand* command,
                                      const std::string& package) {
  // Adopted before the tests below, so a refusal gives the reference back too.
  Ref<TIEditorCommand> held = Ref<TIEditorCommand>::Adopt(command);
  if (!command || itemName.empty() || Find(itemName)) return false;   // the holder releases it
  entries_.push_back(std::make_unique<TEntry>(TEntry{itemName, package, std::move(held)}));
  return true;
}

void TEditorCommandRegistry::ReleasePackage(const std::string& package) {
  // Newest first; each entry leaves the list before its command goes, since
  // releasing a command runs the package's code.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    // The package's code may shrink the list during a release: if 5 entries become 2 at i = 4,
    // indexes 3 and 2 are skipped.
    if (i >= entries_.size() || entries_[i]->Package != package) continue;
    std::unique_ptr<TEntry> entry = std::move(entries_[i]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    entry->Command.Reset();
  }
}

void TEditorCommandRegistry::ReleaseAll() {
  // Tests the list afresh each round, so it also ends correctly when a release changes the
  // entries.
  while (!entries_.empty()) {
    std::unique_ptr<TEntry> entry = std::move(entries_.back());
    entries_.pop_back();
    entry->Command.Reset();
  }
}

const TEditorCommandRegistry::TEntry* TEditorCommandRegistry::Find(const std::string& itemName) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->ItemName == itemName; });
  return it == entries_.end() ? nullptr : it->get();
}

namespace {

// Depth first, in the order the menu shows its items.
void CollectDeclared(const TMenuNode& node, const std::map<std::string, std::string>& declared,
                     std::vector<TEditorCommandInfo>& found) {
  // A declared name without a menu node is never reported. The flags are the node's own; a hidden
  // or disabled parent does not alter them.
  if (auto it = declared.find(node.Name); it != declared.end())
    found.push_back(
        {node.Name, node.Caption, node.Flags.Contains(mfEnabled), node.Flags.Contains(mfVisible), it->second});
  for (const auto& child : node.Children) CollectDeclared(*child, declared, found);
}

}  // namespace

std::vector<TEditorCommandInfo> TEditorCommandRegistry::List() const {
  std::vector<TEditorCommandInfo> found;
  if (entries_.empty() || !menu_.Bar()) return found;
  std::map<std::string, std::string> declared;
  for (const auto& entry : entries_) declared.emplace(entry->ItemName, entry->Package);
  CollectDeclared(*menu_.Bar(), declared, found);
  return found;
}

TEditorCommandCheck TEditorCommandRegistry::Check(const std::string& itemName, const TStrings& lines,
                                                  int line) const {
  const TEntry* entry = Find(itemName);
  // Thrown outside the try, so an unknown name reaches the caller as an exception, unlike a
  // failure inside the command.
  if (!entry) throw EIdeError("Not an editor command: " + itemName);
  TEditorCommandCheck check;
  try {
    const TEditorCommandOutlook outlook = entry->Command->Check(lines, line, check.Message);
    if (outlook == coChanges || outlook == coNoChange) {
      check.Outlook = outlook;
      // A message accompanies only coFails and coNotHere, so text written with another outlook is
      // dropped.
      check.Message.clear();
    } else if (outlook == coFails || outlook == coNotHere) {
      check.Outlook = outlook;
    } else {
      // A value outside the four outlooks counts as a failure instead of being passed on.
      check.Outlook = coFails;
      check.Message = "The check of " + itemName + " answers no outlook";
    }
  } catch (const std::exception& e) {
    check.Outlook = coFails;
    check.Message = e.what();
  } catch (...) {
    check.Outlook = coFails;
    check.Message = "The check of " + itemName + " raised an unknown exception";
  }
  return check;
}
