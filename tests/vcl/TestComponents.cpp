/*
 * Builds the components the tests work on and records what happens to them. Property setters
 * append to one process-wide log before they store the value, and the Loaded overrides add the
 * component's name, so a test can compare the order of events. The constructor and destructor of
 * TTestItem keep a shared count; the classes that fail to build create such items as children,
 * which makes a leaked child show up in that count.
 */
#include "TestComponents.h"

#include <stdexcept>

namespace {
int gLive = 0;
}

std::vector<std::string>& TestLog() {
  static std::vector<std::string> log;
  return log;
}

int LiveTestComponents() { return gLive; }

WEX_DEFINE_CLASS(TTestItem, TComponent) {
  cls.Property("Caption", &TTestItem::Caption, &TTestItem::SetCaption);
  cls.Property("Count", &TTestItem::Count, &TTestItem::SetCount);
  // The defaults declared here and for Colors equal the member initialisers in the class; change
  // both together.
  cls.Property("Enabled", &TTestItem::GetEnabled, &TTestItem::SetEnabled).Default(true);
  cls.Property("Color", &TTestItem::Color, &TTestItem::SetColor);
  cls.Property("Colors", &TTestItem::Colors, &TTestItem::SetColors).Default(TTestColors{tcGreen});
  cls.Property("Lines", &TTestItem::GetLines, &TTestItem::SetLines);
  cls.Property("Icon", &TTestItem::GetIcon, &TTestItem::SetIcon);
  // These three are bound straight to data members, with no setter between, so writing them leaves
  // no entry in the log.
  cls.Property("ShortCut", &TTestItem::ShortCut, &TTestItem::ShortCut);
  cls.Property("OnClick", &TTestItem::OnClick, &TTestItem::OnClick);
  cls.Property("OnText", &TTestItem::OnText, &TTestItem::OnText);
}

TTestItem::TTestItem(TComponent* owner)
    : TComponent(owner), lines_(std::make_unique<TStringList>()), icon_(std::make_unique<TIcon>()) {
  // Counted only once the members are built: if one of them threw, the destructor would not run
  // and the count would stay too high.
  ++gLive;
}

TTestItem::~TTestItem() { --gLive; }

void TTestItem::SetCaption(const std::string& value) {
  TestLog().push_back("set Caption");
  caption_ = value;
}
void TTestItem::SetCount(int value) {
  TestLog().push_back("set Count");
  count_ = value;
}
void TTestItem::SetEnabled(bool value) {
  TestLog().push_back("set Enabled");
  enabled_ = value;
}
void TTestItem::SetColor(TTestColor value) {
  TestLog().push_back("set Color");
  color_ = value;
}
void TTestItem::SetColors(TTestColors value) {
  TestLog().push_back("set Colors");
  colors_ = value;
}
void TTestItem::SetLines(const TStrings& value) {
  TestLog().push_back("set Lines");
  // Assigns into the list the item owns instead of replacing it, so a pointer obtained from
  // GetLines stays good for the item's life.
  lines_->Assign(value);
}
void TTestItem::SetIcon(TIcon* value) {
  TestLog().push_back("set Icon");
  // The icon is dereferenced here, so value must not be null.
  icon_->Assign(*value);
}

void TTestItem::Loaded() {
  inherited::Loaded();
  TestLog().push_back("Loaded " + Name());
}

WEX_DEFINE_CLASS(TTestModule, TDataModule) {
  cls.Property("Title", &TTestModule::Title, &TTestModule::Title);
  cls.Field("First", &TTestModule::First);
  cls.Field("Second", &TTestModule::Second);
  cls.Method("ItemClick", &TTestModule::ItemClick);
  cls.Method("TextChange", &TTestModule::TextChange);
}

void TTestModule::ItemClick(TObject* sender) { Clicks.push_back(sender); }
void TTestModule::TextChange(TObject*, std::string& text) { text += "!"; }

void TTestModule::Loaded() {
  inherited::Loaded();
  TestLog().push_back("Loaded " + Name());
}

WEX_DEFINE_CLASS(TDerivedModule, TTestModule) { cls.Field("Third", &TDerivedModule::Third); }

WEX_DEFINE_CLASS(TThrowingItem, TComponent) {}

TThrowingItem::TThrowingItem(TComponent* owner) : TComponent(owner) {
  New<TTestItem>(this);  // owned: must go with the half-built item
  // After this throw the TThrowingItem destructor does not run, but that of the finished
  // TComponent base does.
  throw EComponentError("cannot build");
}

WEX_DEFINE_CLASS(TFailingModule, TDataModule) {}

TFailingModule::TFailingModule(TComponent* owner) : TDataModule(owner) {
  New<TTestItem>(this);
  New<TTestItem>(this);
}

// By now the constructor has completed and two children are counted, so the whole module has to be
// destroyed to bring the count back.
void TFailingModule::AfterConstruction() { throw EComponentError("second phase failed"); }

WEX_DEFINE_CLASS(TAbstractItem, TComponent) {}

TScopedForms::TScopedForms(std::vector<std::pair<std::string, std::string>> forms) : forms_(std::move(forms)) {
  std::vector<TResourceEntry> entries;
  // The entries point into the strings of forms_, which live as long as this object; the parameter
  // has already been moved from.
  for (const auto& [name, text] : forms_)
    entries.push_back({name.c_str(), reinterpret_cast<const unsigned char*>(text.data()), text.size()});
  RegisterResources("vcltest", "", entries.data(), entries.size());
}

TScopedForms::~TScopedForms() { UnregisterResources("vcltest"); }
