#include "toolkit/WexModule.h"

#include <cassert>
#include <stdexcept>

#include "ota/ToolServices.h"
#include "toolkit/WexDefaultAuthor.h"
#include "vcl/Consts.h"
#include "vcl/Format.h"
#include "vcl/Streaming.h"
#include "vcl/SysUtils.h"

WEX_DEFINE_CLASS(TWexModule, TDataModule) {
  cls.Property("Author", &TWexModule::Author, &TWexModule::SetAuthor);
  cls.Property("Comment", &TWexModule::Comment, &TWexModule::SetComment);
  cls.Property("ExpertName", &TWexModule::ExpertName, &TWexModule::SetExpertName);
  cls.Property("Icon", &TWexModule::Icon, &TWexModule::SetIcon);
  cls.Property("IDString", &TWexModule::IDString, &TWexModule::SetIDString);
  cls.Property("MenuState", &TWexModule::GetMenuState, &TWexModule::SetMenuState);
  cls.Property("MenuText", &TWexModule::GetMenuText, &TWexModule::SetMenuText);
  cls.Property("Page", &TWexModule::Page, &TWexModule::SetPage);
  cls.Property("Style", &TWexModule::Style, &TWexModule::SetStyle);
  cls.Property("OnExecute", &TWexModule::OnExecute, &TWexModule::OnExecute);
  cls.Property("OnMenuState", &TWexModule::OnMenuState, &TWexModule::OnMenuState);
  cls.Property("OnMenuText", &TWexModule::OnMenuText, &TWexModule::OnMenuText);
}

std::string TWexModule::Composite(const std::string& author, const std::string& name) {
  return author.empty() ? name : author + "." + name;
}

TWexModule::TWexModule(TComponent* owner)
    : TDataModule(owner), FIcon(std::make_unique<TIcon>()) {
  FAdapterRef = Ref<THelperExpert>::Adopt(new THelperExpert(this));
  FAdapter = FAdapterRef.get();
  FMenuState = TExpertState{};
  try {
    FAuthor = ReadDefaultAuthor();
  } catch (...) {
    // The destructor will not run: detach the adapter before the member
    // holder gives its reference back, so that it does not destroy us.
    FAdapter->FModule = nullptr;
    throw;
  }
}

TWexModule::~TWexModule() {
  FAdapter->FModule = nullptr;
  FAdapterRef.Reset();  // a module never registered gives back the adapter's only reference
  FIcon.reset();
}

void TWexModule::AfterConstruction() {
  // Not TDataModule's second phase: the module reads only the forms of its
  // classes below TWexModule and calls OnCreate itself.
  TComponent::AfterConstruction();
  if (ClassType() == TWexModule::StaticClass() || ComponentState().Contains(csDesigning)) return;
  if (!InitInheritedComponent(this, TWexModule::StaticClass()))
    throw EResNotFound(Format(SResNotFound, {ClassName()}));
  DoCreate();  // OnCreate; its exception goes to Application->HandleException
}

void TWexModule::SetName(const std::string& newName) {
  const std::string oldName = Name();
  const bool expertNameFollows = FExpertName == oldName;
  const bool menuTextFollows = GetMenuText() == oldName;
  const bool idStringFollows = FIDString == Composite(FAuthor, oldName);
  inherited::SetName(newName);
  if (expertNameFollows) FExpertName = newName;
  if (menuTextFollows) FMenuText = newName;
  if (idStringFollows) FIDString = Composite(FAuthor, newName);
}

void TWexModule::SetAuthor(const std::string& value) {
  const bool idStringFollows = FIDString == Composite(FAuthor, Name());
  FAuthor = value;
  WriteDefaultAuthor(FAuthor);
  if (idStringFollows) FIDString = Composite(FAuthor, Name());
}

void TWexModule::SetIcon(const TIcon* value) {
  if (value != nullptr) FIcon->Assign(*value);
}

TExpertState TWexModule::GetMenuState() {
  TExpertState state = FMenuState;
  DoMenuState(state);
  return state;
}

std::string TWexModule::GetMenuText() {
  std::string caption = FMenuText;
  DoMenuText(caption);
  return caption;
}

void TWexModule::DoExecute() {
  if (OnExecute) OnExecute(this);
}

void TWexModule::DoMenuState(TExpertState& state) {
  if (OnMenuState) OnMenuState(this, state);
}

void TWexModule::DoMenuText(std::string& caption) {
  if (OnMenuText) OnMenuText(this, caption);
}

void TWexModule::CreateAndRegister(TClass cls, TWexModule*& ref) {
  assert(cls != nullptr && cls->InheritsFrom(TWexModule::StaticClass()));
  if (cls == nullptr || !cls->InheritsFrom(TWexModule::StaticClass()))
    throw std::invalid_argument("CreateAndRegister needs a class derived from TWexModule");
  // CreateInstance destroys the module itself when its second phase raises.
  auto* module = static_cast<TWexModule*>(cls->CreateInstance(nullptr));
  TWexModule* const previous = ref;
  ref = module;
  if (!module->Register()) {
    ref = previous;
    delete module;
  }
}

bool TWexModule::Register() {
  if (FRegistered) return true;
  // Hold one more reference across the call: a refusing IDE releases the one
  // it was handed, which must not destroy the adapter and with it this module.
  Ref<THelperExpert> keep = Ref<THelperExpert>::Retain(FAdapter);
  if (!RegisterLibraryExpert(FAdapterRef.Detach())) {
    FAdapterRef = std::move(keep);
    return false;
  }
  FRegistered = true;
  return true;
}

// ---------------------------------------------------------------- THelperExpert

THelperExpert::~THelperExpert() {
  // Clear the reference first, so that the module's destructor finds us detached.
  if (TWexModule* module = std::exchange(FModule, nullptr)) delete module;
}

std::string THelperExpert::GetName() { return FModule ? FModule->ExpertName() : std::string(); }
std::string THelperExpert::GetAuthor() { return FModule ? FModule->Author() : std::string(); }
std::string THelperExpert::GetComment() { return FModule ? FModule->Comment() : std::string(); }
std::string THelperExpert::GetPage() { return FModule ? FModule->Page() : std::string(); }

HICON THelperExpert::GetGlyph() {
  if (!FModule) return 0;
  TIcon* icon = FModule->Icon();
  HICON handle = icon->GetHandle();
  icon->ReleaseHandle();
  return handle;
}

TExpertStyle THelperExpert::GetStyle() { return FModule ? FModule->Style() : esStandard; }
TExpertState THelperExpert::GetState() { return FModule ? FModule->GetMenuState() : TExpertState{}; }
std::string THelperExpert::GetIDString() { return FModule ? FModule->IDString() : std::string(); }
std::string THelperExpert::GetMenuText() { return FModule ? FModule->GetMenuText() : std::string(); }

void THelperExpert::Execute() {
  if (FModule) FModule->DoExecute();
}
