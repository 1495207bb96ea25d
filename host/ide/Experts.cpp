/*
 * Registers experts by asking each one everything up front and keeping the answers, so listing
 * later copies stored data without calling an expert. A standard expert is also tied to a Help
 * menu item whose click handler holds a bare pointer to it. Release therefore undoes things in a
 * fixed order: list entry, menu item, then the expert's reference.
 */
#include "ide/Experts.h"

#include <algorithm>

#include "vcl/Graphics.h"

bool TExpertRegistry::Register(TIExpert* expert, const std::string& package) {
  auto entry = std::make_unique<TEntry>();
  entry->Expert = Ref<TIExpert>::Adopt(expert);
  if (!expert) return false;
  TExpertInfo& info = entry->Info;
  info.Name = expert->GetName();
  info.Author = expert->GetAuthor();
  info.Comment = expert->GetComment();
  info.Page = expert->GetPage();
  if (HICON glyph = expert->GetGlyph()) DestroyIcon(glyph);   // nothing here shows it
  info.Style = expert->GetStyle();
  info.State = expert->GetState();
  info.IDString = expert->GetIDString();
  info.MenuText = expert->GetMenuText();
  info.Package = package;
  bool duplicate = std::any_of(entries_.begin(), entries_.end(),
                               [&](const auto& e) { return e->Info.IDString == info.IDString; });
  // Tested before the menu is touched, so a refusal has no item to take back.
  if (duplicate) return false;   // the holder releases the expert

  if (info.Style == esStandard) {
    if (auto help = menu_.Find("HelpMenu")) {
      TMenuNode item;
      // The counter only grows, so a released expert's item name is not handed out again: after
      // ExpertItem2 comes ExpertItem3, even if the second is gone.
      item.Name = "ExpertItem" + std::to_string(++itemNumber_);
      item.Caption = info.MenuText;
      item.Flags = TIMenuFlags{mfVisible};
      if (info.State.Contains(esEnabled)) item.Flags.Include(mfEnabled);
      if (info.State.Contains(esChecked)) item.Flags.Include(mfChecked);
      TIExpert* target = expert;   // the item goes before the expert is released
      item.OnClick = [target](TIMenuItemIntf*) { target->Execute(); };
      auto about = menu_.Find("HelpAboutItem");
      // About's position is used only when it sits directly under this Help menu, since an index
      // within another parent would mean nothing here.
      int index = about && about->Parent.lock() == help ? about->Index() : -1;
      entry->Item = menu_.Insert(help, index, std::move(item));
      // Read from the inserted node, because the local item has been moved from.
      info.MenuItemName = entry->Item->Name;
    }
  }
  entries_.push_back(std::move(entry));
  return true;
}

void TExpertRegistry::ReleaseWhere(bool (*match)(const TEntry&, const std::string&), const std::string& package) {
  // Newest first; each entry leaves the list before its expert goes, since
  // releasing an expert runs the package's code.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (i >= entries_.size() || !match(*entries_[i], package)) continue;
    std::unique_ptr<TEntry> entry = std::move(entries_[i]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (entry->Item) {
      // Someone else may still share the node after it is detached; clearing the handler keeps a
      // late click from calling a released expert.
      entry->Item->OnClick = nullptr;
      entry->Item->Detach();
    }
    entry->Expert.Reset();
  }
}

void TExpertRegistry::ReleasePackage(const std::string& package) {
  ReleaseWhere([](const TEntry& e, const std::string& p) { return e.Info.Package == p; }, package);
}

void TExpertRegistry::ReleaseAll() {
  // This match accepts every entry, so the empty package name is ignored.
  ReleaseWhere([](const TEntry&, const std::string&) { return true; }, {});
}

std::vector<TExpertInfo> TExpertRegistry::List() const {
  std::vector<TExpertInfo> list;
  for (const auto& e : entries_) list.push_back(e->Info);
  return list;
}
