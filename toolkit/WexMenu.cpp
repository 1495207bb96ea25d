#include "toolkit/WexMenu.h"

#include "ota/ToolServices.h"
#include "toolkit/WexStrings.h"
#include "vcl/Format.h"
#include "vcl/SysUtils.h"

namespace {

// The main menu, held; an absent IDE counts as one without a main menu.
Ref<TIMainMenuIntf> MainMenu() {
  Ref<TIMainMenuIntf> menu;
  if (ToolServices != nullptr) menu = Ref<TIMainMenuIntf>::Adopt(ToolServices->GetMainMenu());
  if (!menu) throw Exception(WexResString(SCannotGetMainMenu));
  return menu;
}

Ref<TIMenuItemIntf> FindIn(TIMainMenuIntf& menu, const std::string& name) {
  Ref<TIMenuItemIntf> item = Ref<TIMenuItemIntf>::Adopt(menu.FindMenuItem(name));
  if (!item) throw Exception(Format(WexResString(SCannotFindMenuItem), {name}));
  return item;
}

}  // namespace

Ref<TIMenuItemIntf> FindMenuItem(const std::string& name) {
  Ref<TIMainMenuIntf> menu = MainMenu();
  return FindIn(*menu, name);
}

Ref<TIMenuItemIntf> InsertMenuItem(TInsertAction action, const std::string& targetName, const std::string& caption,
                                   const std::string& name, const std::string& hint, int shortCut, int context,
                                   int groupIndex, TIMenuFlags flags, TIMenuClickEvent onClick) {
  // Locals are released in reverse: parent, then target, then main menu.
  Ref<TIMainMenuIntf> menu = MainMenu();
  Ref<TIMenuItemIntf> target = FindIn(*menu, targetName);
  Ref<TIMenuItemIntf> parent;
  int position = 0;
  if (action == iaChild) {
    parent = Ref<TIMenuItemIntf>::Retain(target.get());  // the target held twice, released twice
  } else {
    parent = Ref<TIMenuItemIntf>::Adopt(target->GetParent());  // the parent is asked for before the index
    position = target->GetIndex() + (action == iaAfter ? 1 : 0);
  }
  if (!parent) throw Exception(Format(WexResString(SNoMenuParent), {targetName}));
  return Ref<TIMenuItemIntf>::Adopt(parent->InsertItem(position, caption, name, hint, shortCut, context, groupIndex,
                                                       flags, std::move(onClick)));
}
