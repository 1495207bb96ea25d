/*
 * Builds the published tables that let form data reach two component classes by name: plain
 * properties map straight to data members, while the string list and icon go through accessors.
 * Class registration is separate and covers only the item class, so it has to run before a lookup
 * by name can find that class.
 */
#include "FuzzComponents.h"

WEX_DEFINE_CLASS(TFuzzItem, TComponent) {
  cls.Property("Caption", &TFuzzItem::Caption, &TFuzzItem::Caption);
  cls.Property("Hint", &TFuzzItem::Hint, &TFuzzItem::Hint);
  cls.Property("InsertName", &TFuzzItem::InsertName, &TFuzzItem::InsertName);
  cls.Property("Checked", &TFuzzItem::Checked, &TFuzzItem::Checked);
  // The declared default is true, yet a new item starts with false.
  cls.Property("RadioItem", &TFuzzItem::RadioItem, &TFuzzItem::RadioItem).Default(true);
  cls.Property("GroupIndex", &TFuzzItem::GroupIndex, &TFuzzItem::GroupIndex).AlwaysStored();
  cls.Property("ShortCut", &TFuzzItem::ShortCut, &TFuzzItem::ShortCut);
  cls.Property("Big", &TFuzzItem::Big, &TFuzzItem::Big);
  cls.Property("Small", &TFuzzItem::Small, &TFuzzItem::Small);
  cls.Property("Break", &TFuzzItem::Break, &TFuzzItem::Break);
  cls.Property("InsertAction", &TFuzzItem::InsertAction, &TFuzzItem::InsertAction);
  cls.Property("States", &TFuzzItem::States, &TFuzzItem::States);
  // The setter copies into the item's own list, so the caller keeps its object; Icon works alike.
  cls.Property("Lines", &TFuzzItem::GetLines, &TFuzzItem::SetLines);
  cls.Property("Icon", &TFuzzItem::GetIcon, &TFuzzItem::SetIcon);
  cls.Property("OnClick", &TFuzzItem::OnClick, &TFuzzItem::OnClick);
  cls.Field("Child", &TFuzzItem::Child);
}

// Both objects exist from construction, because the setters assign into them without a null check.
TFuzzItem::TFuzzItem(TComponent* owner)
    : TComponent(owner), lines_(std::make_unique<TStringList>()), icon_(std::make_unique<TIcon>()) {}

WEX_DEFINE_CLASS(TFuzzModule, TDataModule) {
  cls.Property("Author", &TFuzzModule::Author, &TFuzzModule::Author);
  cls.Property("Comment", &TFuzzModule::Comment, &TFuzzModule::Comment);
  cls.Property("ExpertName", &TFuzzModule::ExpertName, &TFuzzModule::ExpertName);
  cls.Property("IDString", &TFuzzModule::IDString, &TFuzzModule::IDString);
  cls.Property("MenuState", &TFuzzModule::MenuState, &TFuzzModule::MenuState);
  cls.Property("Style", &TFuzzModule::Style, &TFuzzModule::Style);
  cls.Field("First", &TFuzzModule::First);
  cls.Field("StavikMenu", &TFuzzModule::StavikMenu);
  // The handlers have empty bodies, so an event bound to one changes nothing.
  cls.Method("ItemClick", &TFuzzModule::ItemClick);
  cls.Method("TextChange", &TFuzzModule::TextChange);
}

void RegisterFuzzComponents() {
  // The static's initializer runs on the first call only, so repeated calls don't register twice.
  static const bool registered = [] {
    RegisterClass(TFuzzItem::StaticClass());
    return true;
  }();
  (void)registered;
}
