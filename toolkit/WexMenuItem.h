#pragma once
// A menu item component: placed on an expert module, it puts one command into
// the IDE's main menu, before, after or inside the IDE item named by
// InsertName, and routes the item's clicks to OnClick.
//
// It inserts itself only when it is loaded from a stored form outside the
// designer (Loaded); a component that code creates stays out of the menu.
// Once inserted it holds one reference to its IDE item and tells it every
// change: a flag property calls SetFlags(mask, flags) on every write, the
// others (Caption, GroupIndex, Hint, ShortCut) call the host only when the
// value changes. Destroying the component gives the reference back; a click
// never reaches a destroyed component.

#include <cstdint>
#include <memory>
#include <string>

#include "ota/Interface.h"
#include "ota/MenuIntf.h"
#include "toolkit/WexMenu.h"
#include "vcl/Component.h"
#include "vcl/TypeInfo.h"

/// The Break view of the flag set: mbBreak is mfBreak, mbBarBreak mfBarBreak.
enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
WEX_ENUM_NAMES(TMenuBreak, "mbNone", "mbBreak", "mbBarBreak");

class TWexMenuItem : public TComponent {
  WEX_CLASS(TWexMenuItem, TComponent)

  /// No IDE item yet; enabled and visible, everything else empty or zero.
  explicit TWexMenuItem(TComponent* owner);
  /// Gives back the IDE item reference, if any (the item is not destroyed).
  ~TWexMenuItem() override;

  /// After the stored form is read: outside the designer, inserts the item
  /// with InsertMenuItem(InsertAction, InsertName, Caption, Name, Hint,
  /// ShortCut, 0, GroupIndex, flags, click handler). An error passes on and
  /// leaves the component without an IDE item.
  void Loaded() override;

  TMenuBreak GetBreak() const;
  void SetBreak(TMenuBreak value);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  bool GetChecked() const { return FFlags.Contains(mfChecked); }
  void SetChecked(bool value) { SetFlag(mfChecked, value); }
  bool GetEnabled() const { return FFlags.Contains(mfEnabled); }
  void SetEnabled(bool value) { SetFlag(mfEnabled, value); }
  std::int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(std::int32_t value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);
  TInsertAction InsertAction() const { return FInsertAction; }
  void SetInsertAction(TInsertAction value) { FInsertAction = value; }
  const std::string& InsertName() const { return FInsertName; }
  void SetInsertName(const std::string& value) { FInsertName = value; }
  bool GetRadioItem() const { return FFlags.Contains(mfRadioItem); }
  void SetRadioItem(bool value) { SetFlag(mfRadioItem, value); }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  bool GetVisible() const { return FFlags.Contains(mfVisible); }
  void SetVisible(bool value) { SetFlag(mfVisible, value); }

  TNotifyEvent OnClick;

  /// The flag set behind Break, Checked, Enabled, RadioItem and Visible.
  TIMenuFlags Flags() const { return FFlags; }
  /// The live IDE item (borrowed); nullptr before insertion.
  TIMenuItemIntf* MenuItem() const { return FMenuItem.get(); }

  /// The click handler handed to the IDE: tells the IDE whether OnClick is
  /// assigned (ReportClickHandler, as Loaded does at insertion) and calls DoClick.
  void ClickEvent(TIMenuItemIntf* sender);

 protected:
  /// Calls OnClick with the component as sender, when assigned.
  virtual void DoClick();

 private:
  void SetFlag(TIMenuFlag flag, bool value);
  /// Tells the IDE item the whole flag set for the bits in `mask`.
  void TellFlags(TIMenuFlags mask);

  Ref<TIMenuItemIntf> FMenuItem;
  std::string FCaption;
  TIMenuFlags FFlags{mfEnabled, mfVisible};
  std::int32_t FGroupIndex = 0;
  std::string FHint;
  TInsertAction FInsertAction = iaBefore;
  std::string FInsertName;
  TShortCut FShortCut = 0;
  // What the IDE's click handler reaches: this component, cleared when it goes.
  std::shared_ptr<TWexMenuItem*> FClickTarget;
};
