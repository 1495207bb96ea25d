#pragma once
// The IDE's main menu and its items.
//
// Every operation that answers an object answers one reference owned by the
// caller; nullptr is "none". An item that a package inserted is taken out of
// the menu when the last reference to it is released, so a click never reaches
// a handler whose owner is gone.

#include <functional>
#include <string>

#include "ota/Interface.h"
#include "ota/Types.h"

class TIMenuItemIntf;

/// Called with the clicked item (borrowed) when the user chooses it.
using TIMenuClickEvent = std::function<void(TIMenuItemIntf* sender)>;

class TIMenuItemIntf : public TInterface {
 public:
  TIMenuItemIntf() : TInterface("TIMenuItemIntf") {}
  /// Takes the item (and its submenu) out of the menu now.
  virtual bool DestroyMenuItem() = 0;
  /// Position among its parent's items, from 0; -1 without parent.
  virtual int GetIndex() = 0;
  virtual int GetItemCount() = 0;
  virtual TIMenuItemIntf* GetItem(int index) = 0;
  virtual std::string GetName() = 0;
  /// The parent item; the menu bar for a top menu; none for the menu bar.
  virtual TIMenuItemIntf* GetParent() = 0;
  virtual std::string GetCaption() = 0;
  virtual bool SetCaption(const std::string& caption) = 0;
  virtual TIMenuFlags GetFlags() = 0;
  /// Sets the flags in `mask` to their value in `flags`; the others stay.
  virtual bool SetFlags(TIMenuFlags mask, TIMenuFlags flags) = 0;
  virtual int GetGroupIndex() = 0;
  virtual bool SetGroupIndex(int groupIndex) = 0;
  virtual std::string GetHint() = 0;
  virtual bool SetHint(const std::string& hint) = 0;
  virtual TShortCut GetShortCut() = 0;
  virtual bool SetShortCut(TShortCut shortCut) = 0;
  /// Inserts a new item into this item's submenu at `index` (0 first; past
  /// the end or negative appends) and answers it; its clicks call `onClick`.
  virtual TIMenuItemIntf* InsertItem(int index, const std::string& caption, const std::string& name,
                                     const std::string& hint, int shortCut, int context, int groupIndex,
                                     TIMenuFlags flags, TIMenuClickEvent onClick) = 0;
};

class TIMainMenuIntf : public TInterface {
 public:
  TIMainMenuIntf() : TInterface("TIMainMenuIntf") {}
  /// The menu bar: the item whose children are the top menus.
  virtual TIMenuItemIntf* GetMenuItems() = 0;
  /// The item of that name at any depth (exact, case-sensitive), or none.
  virtual TIMenuItemIntf* FindMenuItem(const std::string& name) = 0;
};
