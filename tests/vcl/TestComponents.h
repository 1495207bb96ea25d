#pragma once
// Small component classes for the component library's tests: one property of
// every kind, a data module with published fields and methods, a derived
// module with a form of its own, and components that fail to build.

#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"

enum TTestColor { tcRed, tcGreen, tcBlue };
WEX_ENUM_NAMES(TTestColor, "tcRed", "tcGreen", "tcBlue");
using TTestColors = TSet<TTestColor, 3>;

/// What the test components did, in order: "set Caption", "Loaded First", ...
std::vector<std::string>& TestLog();

class TTestItem : public TComponent {
  WEX_CLASS(TTestItem, TComponent)

  explicit TTestItem(TComponent* owner);
  ~TTestItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  int Count() const { return count_; }
  void SetCount(int value);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool value);
  TTestColor Color() const { return color_; }
  void SetColor(TTestColor value);
  TTestColors Colors() const { return colors_; }
  void SetColors(TTestColors value);
  TStrings* GetLines() const { return lines_.get(); }
  void SetLines(const TStrings& value);
  TIcon* GetIcon() const { return icon_.get(); }
  void SetIcon(TIcon* value);

  void Loaded() override;

  TShortCut ShortCut = 0;
  TNotifyEvent OnClick;
  TEvent<TObject*, std::string&> OnText;

 private:
  std::string caption_;
  int count_ = 0;
  bool enabled_ = true;
  TTestColor color_ = tcRed;
  TTestColors colors_{tcGreen};
  std::unique_ptr<TStringList> lines_;
  std::unique_ptr<TIcon> icon_;
};

class TTestModule : public TDataModule {
  WEX_CLASS(TTestModule, TDataModule)

  explicit TTestModule(TComponent* owner) : TDataModule(owner) {}

  void ItemClick(TObject* sender);
  void TextChange(TObject* sender, std::string& text);
  void Loaded() override;

  std::string Title;
  TTestItem* First = nullptr;
  TTestItem* Second = nullptr;
  std::vector<TObject*> Clicks;
};

class TDerivedModule : public TTestModule {
  WEX_CLASS(TDerivedModule, TTestModule)

  explicit TDerivedModule(TComponent* owner) : TTestModule(owner) {}

  TTestItem* Third = nullptr;
};

/// Raises from its C++ constructor, after its base has joined the owner.
class TThrowingItem : public TComponent {
  WEX_CLASS(TThrowingItem, TComponent)
  explicit TThrowingItem(TComponent* owner);
};

/// Builds children in its constructor, then raises from AfterConstruction.
class TFailingModule : public TDataModule {
  WEX_CLASS(TFailingModule, TDataModule)
  explicit TFailingModule(TComponent* owner);
  void AfterConstruction() override;
};

/// An abstract component: its class has no factory.
class TAbstractItem : public TComponent {
  WEX_CLASS(TAbstractItem, TComponent)
  explicit TAbstractItem(TComponent* owner) : TComponent(owner) {}
  virtual void Run() = 0;
};

/// Registers `text` as the stored form `name` of package "vcltest" for the
/// lifetime of the object.
class TScopedForms {
 public:
  explicit TScopedForms(std::vector<std::pair<std::string, std::string>> forms);
  ~TScopedForms();
  TScopedForms(const TScopedForms&) = delete;
  TScopedForms& operator=(const TScopedForms&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> forms_;
};

/// Counts the live components of the test classes, so a test can see that
/// nothing was left behind.
int LiveTestComponents();
