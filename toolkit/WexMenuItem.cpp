/*
 * Keeps a menu entry's settings in fields and mirrors them to a live IDE item. Until that item
 * exists, the setters only fill the fields; Loaded then hands them to InsertMenuItem in one call,
 * and later changes to text, shortcut, group or flags reach both sides. Clicks come back through a
 * shared cell that the destructor empties, and end in OnClick.
 */
#include "toolkit/WexMenuItem.h"

#include <utility>

#include "ota/ToolServices.h"

WEX_DEFINE_CLASS(TWexMenuItem, TComponent) {
  cls.Property("Break", &TWexMenuItem::GetBreak, &TWexMenuItem::SetBreak);
  cls.Property("Caption", &TWexMenuItem::Caption, &TWexMenuItem::SetCaption);
  cls.Property("Checked", &TWexMenuItem::GetChecked, &TWexMenuItem::SetChecked);
  // The declared default must agree with the initial FFlags, which hold mfEnabled and mfVisible.
  cls.Property("Enabled", &TWexMenuItem::GetEnabled, &TWexMenuItem::SetEnabled).Default(true);
  cls.Property("GroupIndex", &TWexMenuItem::GroupIndex, &TWexMenuItem::SetGroupIndex);
  cls.Property("Hint", &TWexMenuItem::Hint, &TWexMenuItem::SetHint);
  cls.Property("InsertAction", &TWexMenuItem::InsertAction, &TWexMenuItem::SetInsertAction);
  cls.Property("InsertName", &TWexMenuItem::InsertName, &TWexMenuItem::SetInsertName);
  cls.Property("RadioItem", &TWexMenuItem::GetRadioItem, &TWexMenuItem::SetRadioItem);
  cls.Property("ShortCut", &TWexMenuItem::ShortCut, &TWexMenuItem::SetShortCut);
  cls.Property("Visible", &TWexMenuItem::GetVisible, &TWexMenuItem::SetVisible).Default(true);
  cls.Property("OnClick", &TWexMenuItem::OnClick, &TWexMenuItem::OnClick);
}

namespace {
constexpr TIMenuFlags kBreakMask{mfBreak, mfBarBreak};
}

TWexMenuItem::TWexMenuItem(TComponent* owner)
    : TComponent(owner), FClickTarget(std::make_shared<TWexMenuItem*>(this)) {}

TWexMenuItem::~TWexMenuItem() {
  *FClickTarget = nullptr;
  // The cell is emptied before this release, so a click arriving meanwhile finds no component.
  FMenuItem.Reset();
}

void TWexMenuItem::Loaded() {
  inherited::Loaded();
  if (ComponentState().Contains(csDesigning)) return;
  // The IDE may keep the handler longer than the component lives; it reaches
  // the component only through the cell that the destructor clears.
  TIMenuClickEvent onClick = [target = FClickTarget](TIMenuItemIntf* sender) {
    if (TWexMenuItem* item = *target) item->ClickEvent(sender);
  };
  FMenuItem = InsertMenuItem(FInsertAction, FInsertName, FCaption, Name(), FHint, FShortCut, 0, FGroupIndex, FFlags,
                             std::move(onClick));
  ReportClickHandler(FMenuItem.get(), static_cast<bool>(OnClick));
}

TMenuBreak TWexMenuItem::GetBreak() const {
  if (FFlags.Contains(mfBreak)) return mbBreak;
  if (FFlags.Contains(mfBarBreak)) return mbBarBreak;
  return mbNone;
}

void TWexMenuItem::SetBreak(TMenuBreak value) {
  // Both break bits go first, so at most one is set afterwards: changing mbBreak to mbBarBreak
  // drops mfBreak and adds mfBarBreak, while mbNone leaves neither.
  FFlags = FFlags - kBreakMask;
  if (value == mbBreak) FFlags.Include(mfBreak);
  if (value == mbBarBreak) FFlags.Include(mfBarBreak);
  TellFlags(kBreakMask);
}

void TWexMenuItem::SetFlag(TIMenuFlag flag, bool value) {
  if (value)
    FFlags.Include(flag);
  else
    FFlags.Exclude(flag);
  TellFlags(TIMenuFlags{flag});
}

void TWexMenuItem::TellFlags(TIMenuFlags mask) {
  // The mask names the bits to update and FFlags carries their values: SetVisible(false) on a
  // fresh component's item sends mask {mfVisible} with flags {mfEnabled}. Before insertion nothing
  // is sent.
  if (FMenuItem) FMenuItem->SetFlags(mask, FFlags);
}

// The value writers tell the IDE item first, so that a refusal (an exception)
// leaves the stored value unchanged.
void TWexMenuItem::SetCaption(const std::string& value) {
  if (FMenuItem && value != FCaption) FMenuItem->SetCaption(value);
  FCaption = value;
}

void TWexMenuItem::SetGroupIndex(std::int32_t value) {
  if (FMenuItem && value != FGroupIndex) FMenuItem->SetGroupIndex(value);
  FGroupIndex = value;
}

void TWexMenuItem::SetHint(const std::string& value) {
  if (FMenuItem && value != FHint) FMenuItem->SetHint(value);
  FHint = value;
}

void TWexMenuItem::SetShortCut(TShortCut value) {
  if (FMenuItem && value != FShortCut) FMenuItem->SetShortCut(value);
  FShortCut = value;
}

void TWexMenuItem::ClickEvent(TIMenuItemIntf* sender) {
  // OnClick is a public field without a setter, so a handler assigned or cleared after insertion
  // is noticed only here.
  ReportClickHandler(sender, static_cast<bool>(OnClick));
  DoClick();
}

void TWexMenuItem::DoClick() {
  if (OnClick) OnClick(this);
}
