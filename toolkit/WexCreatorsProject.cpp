// TWexProjectCreator: has the IDE create a project from the program template.
#include "toolkit/WexCreators.h"

#include "toolkit/WexStrings.h"

WEX_DEFINE_CLASS(TWexProjectCreator, TComponent) {
  cls.Property("Existing", &TWexProjectCreator::Existing, &TWexProjectCreator::SetExisting);
  cls.Property("FileName", &TWexProjectCreator::FileName, &TWexProjectCreator::SetFileName);
  cls.Property("FileSystem", &TWexProjectCreator::FileSystem, &TWexProjectCreator::SetFileSystem);
  // No declared default: a stored creator always records its Flags, the empty set included.
  cls.Property("Flags", &TWexProjectCreator::Flags, &TWexProjectCreator::SetFlags).AlwaysStored();
  // Recorded even when empty, so that an emptied template does not come back
  // as the built-in one when the form is read.
  cls.Property("NewProjectSource", &TWexProjectCreator::NewProjectSource, &TWexProjectCreator::SetNewProjectSource)
      .AlwaysStored();
  cls.Property("OnProjectResource", &TWexProjectCreator::OnProjectResource, &TWexProjectCreator::OnProjectResource);
  cls.Property("OnDefaultModule", &TWexProjectCreator::OnDefaultModule, &TWexProjectCreator::OnDefaultModule);
  cls.Property("OnModuleCreated", &TWexProjectCreator::OnModuleCreated, &TWexProjectCreator::OnModuleCreated);
}

namespace {

const TCreateProjectFlags kProjectKinds{cpCustom, cpApplication, cpLibrary};

}  // namespace

TWexProjectCreator::TWexProjectCreator(TComponent* owner)
    : TComponent(owner), FNewProjectSource(std::make_unique<TStringList>()) {
  FNewProjectSource->SetText(WexResString(SProgramTemplate));
}

TWexProjectCreator::~TWexProjectCreator() = default;

void TWexProjectCreator::SetNewProjectSource(const TStrings& value) { FNewProjectSource->Assign(value); }

bool TWexProjectCreator::UsesCreator() const {
  return (FFlags * kProjectKinds).Empty() || !FFileName.empty() || !FFileSystem.empty() || FExisting;
}

void TWexProjectCreator::DoProjectResource(TIModuleInterface* module) {
  if (OnProjectResource) OnProjectResource(this, module);
}

void TWexProjectCreator::DoDefaultModule() {
  if (OnDefaultModule) OnDefaultModule(this);
}

void TWexProjectCreator::DoModuleCreated(TIModuleInterface* module) {
  if (OnModuleCreated) OnModuleCreated(this, module);
}

void TWexProjectCreator::ProjectCreate() {
  if (!ToolServices) throw Exception("Cannot create a project: the IDE's tool services are not available");
  // The path is chosen once, before the IDE runs: a handler that changes the
  // settings meanwhile does not switch it halfway.
  const bool withCreator = UsesCreator();
  const bool custom = !withCreator && (FFlags * kProjectKinds) == TCreateProjectFlags{cpCustom};
  // Declared before `module`, so released after it, on every way out.
  Ref<THelperProjectCreator> adapter;
  if (withCreator) adapter = Ref<THelperProjectCreator>::Adopt(new THelperProjectCreator(this));
  auto module = Ref<TIModuleInterface>::Adopt(ToolServices->ProjectCreate(adapter.get(), FFlags));
  if (custom && FNewProjectSource->Count() > 0) CustomSource(module.get());
  DoModuleCreated(module.get());
}

void TWexProjectCreator::CustomSource(TIModuleInterface* module) {
  if (!module) return;
  auto editor = Ref<TIEditorInterface>::Adopt(module->GetEditorInterface());
  if (!editor) return;
  const std::string projectName = ProjectNameOfFile(editor->FileName());
  // Declared after `editor`, so the writer is released first; releasing it
  // completes the edit.
  auto writer = Ref<TIEditWriter>::Adopt(editor->CreateWriter());
  if (!writer) return;
  const std::string args[] = {projectName};
  const std::string text = FormatCreatorTemplate(*FNewProjectSource, args);
  // A new writer stands at offset 0: the text goes to the beginning of the buffer.
  writer->Insert(text.c_str());
}

THelperProjectCreator::THelperProjectCreator(TWexProjectCreator* creator) : FCreator(creator) {}

bool THelperProjectCreator::Existing() { return FCreator->Existing(); }
std::string THelperProjectCreator::GetFileName() { return FCreator->FileName(); }
std::string THelperProjectCreator::GetFileSystem() { return FCreator->FileSystem(); }

std::string THelperProjectCreator::NewProjectSource(const std::string& projectName) {
  const std::string args[] = {projectName};
  return FormatCreatorTemplate(*FCreator->NewProjectSource(), args);
}

void THelperProjectCreator::NewDefaultModule() { FCreator->DoDefaultModule(); }

void THelperProjectCreator::NewProjectResource(TIModuleInterface* module) {
  auto held = Ref<TIModuleInterface>::Adopt(module);
  FCreator->DoProjectResource(held.get());
}
