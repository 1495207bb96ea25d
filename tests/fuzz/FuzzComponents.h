#pragma once
// Small component classes for the form-reader fuzz target: a data module with
// published fields and methods (the root) and an item with a property of
// every kind. Their property names follow the stored forms of the packages
// (classcopy.dfm, the toolkit's menu items), so those forms are useful seeds.

#include <memory>
#include <string>

#include "vcl/Classes.h"

enum TFuzzBreak { fbNone, fbBreak, fbBarBreak };
WEX_ENUM_NAMES(TFuzzBreak, "mbNone", "mbBreak", "mbBarBreak");
enum TFuzzInsert { fiBefore, fiAfter, fiChild };
WEX_ENUM_NAMES(TFuzzInsert, "iaBefore", "iaAfter", "iaChild");
enum TFuzzState { fsEnabled, fsChecked };
WEX_ENUM_NAMES(TFuzzState, "esEnabled", "esChecked");
using TFuzzStates = TSet<TFuzzState, 2>;
enum TFuzzStyle { fsStandard, fsForm, fsProject, fsAddIn };
WEX_ENUM_NAMES(TFuzzStyle, "esStandard", "esForm", "esProject", "esAddIn");

class TFuzzItem : public TComponent {
  WEX_CLASS(TFuzzItem, TComponent)

  explicit TFuzzItem(TComponent* owner);

  TStrings* GetLines() const { return lines_.get(); }
  void SetLines(const TStrings& value) { lines_->Assign(value); }
  TIcon* GetIcon() const { return icon_.get(); }
  void SetIcon(TIcon* value) { icon_->Assign(*value); }

  std::string Caption, Hint, InsertName;
  bool Checked = false, RadioItem = false;
  int GroupIndex = 0;
  TShortCut ShortCut = 0;
  long long Big = 0;
  short Small = 0;
  TFuzzBreak Break = fbNone;
  TFuzzInsert InsertAction = fiBefore;
  TFuzzStates States;
  TNotifyEvent OnClick;
  TFuzzItem* Child = nullptr;   // a published field of a non-root object

 private:
  std::unique_ptr<TStringList> lines_;
  std::unique_ptr<TIcon> icon_;
};

class TFuzzModule : public TDataModule {
  WEX_CLASS(TFuzzModule, TDataModule)

  explicit TFuzzModule(TComponent* owner) : TDataModule(owner) {}

  void ItemClick(TObject*) {}
  void TextChange(TObject*, std::string&) {}

  std::string Author, Comment, ExpertName, IDString;
  TFuzzStates MenuState;
  TFuzzStyle Style = fsStandard;
  TFuzzItem* First = nullptr;
  TFuzzItem* StavikMenu = nullptr;
};

/// Registers TFuzzItem with FindClass (once).
void RegisterFuzzComponents();
