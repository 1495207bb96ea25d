// TWexModuleCreator: has the IDE create a unit from the unit template.
#include "toolkit/WexCreators.h"

#include "toolkit/WexStrings.h"

WEX_DEFINE_CLASS(TWexModuleCreator, TComponent) {
  cls.Property("Existing", &TWexModuleCreator::Existing, &TWexModuleCreator::SetExisting);
  cls.Property("AncestorName", &TWexModuleCreator::AncestorName, &TWexModuleCreator::SetAncestorName);
  cls.Property("FileName", &TWexModuleCreator::FileName, &TWexModuleCreator::SetFileName);
  cls.Property("FileSystem", &TWexModuleCreator::FileSystem, &TWexModuleCreator::SetFileSystem);
  cls.Property("Flags", &TWexModuleCreator::Flags, &TWexModuleCreator::SetFlags)
      .Default(TCreateModuleFlags::FromBits(TWexModuleCreator::kDefaultFlags));
  cls.Property("FormName", &TWexModuleCreator::FormName, &TWexModuleCreator::SetFormName);
  // Recorded even when empty, so that an emptied template does not come back
  // as the built-in one when the form is read.
  cls.Property("NewModuleSource", &TWexModuleCreator::NewModuleSource, &TWexModuleCreator::SetNewModuleSource)
      .AlwaysStored();
  cls.Property("OnFormCreated", &TWexModuleCreator::OnFormCreated, &TWexModuleCreator::OnFormCreated);
  cls.Property("OnModuleCreated", &TWexModuleCreator::OnModuleCreated, &TWexModuleCreator::OnModuleCreated);
}

TWexModuleCreator::TWexModuleCreator(TComponent* owner)
    : TComponent(owner), FNewModuleSource(std::make_unique<TStringList>()) {
  FNewModuleSource->SetText(WexResString(SUnitTemplate));
}

TWexModuleCreator::~TWexModuleCreator() = default;

void TWexModuleCreator::SetNewModuleSource(const TStrings& value) { FNewModuleSource->Assign(value); }

void TWexModuleCreator::DoFormCreated(TIFormInterface* form) {
  if (OnFormCreated) OnFormCreated(this, form);
}

void TWexModuleCreator::DoModuleCreated(TIModuleInterface* module) {
  if (OnModuleCreated) OnModuleCreated(this, module);
}

void TWexModuleCreator::ModuleCreate() {
  // Outside the IDE there is nobody to create the module for us; say so
  // rather than dereference the absent services.
  if (!ToolServices) throw Exception("Cannot create a module: the IDE's tool services are not available");
  // Declared before `module`, so released after it: the module first, then
  // the adapter, whichever way this scope is left.
  auto adapter = Ref<THelperModuleCreator>::Adopt(new THelperModuleCreator(this));
  auto module = Ref<TIModuleInterface>::Adopt(ToolServices->ModuleCreate(adapter.get(), FFlags));
  DoModuleCreated(module.get());
}

THelperModuleCreator::THelperModuleCreator(TWexModuleCreator* creator) : FCreator(creator) {}

bool THelperModuleCreator::Existing() { return FCreator->Existing(); }
std::string THelperModuleCreator::GetAncestorName() { return FCreator->AncestorName(); }
std::string THelperModuleCreator::GetFileName() { return FCreator->FileName(); }
std::string THelperModuleCreator::GetFileSystem() { return FCreator->FileSystem(); }
std::string THelperModuleCreator::GetFormName() { return FCreator->FormName(); }

std::string THelperModuleCreator::NewModuleSource(const std::string& unitIdent, const std::string& formIdent,
                                                  const std::string& ancestorIdent) {
  const std::string args[] = {unitIdent, formIdent, ancestorIdent};
  return FormatCreatorTemplate(*FCreator->NewModuleSource(), args);
}

void THelperModuleCreator::FormCreated(TIFormInterface* form) {
  // The IDE hands over its reference; it goes back even when the handler raises.
  auto held = Ref<TIFormInterface>::Adopt(form);
  FCreator->DoFormCreated(held.get());
}
