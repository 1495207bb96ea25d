#include "WexExample.h"

WEX_DEFINE_CLASS(TWexExample, TWexModule) {
  cls.Field("NewWexUnit", &TWexExample::NewWexUnit);
  cls.Field("NewWexProject", &TWexExample::NewWexProject);
  cls.Field("UnitCreator", &TWexExample::UnitCreator);
  cls.Field("ProjectCreator", &TWexExample::ProjectCreator);

  cls.Method("NewWexUnitClick", &TWexExample::NewWexUnitClick);
  cls.Method("NewWexProjectClick", &TWexExample::NewWexProjectClick);
  cls.Method("CreatorModuleCreated", &TWexExample::CreatorModuleCreated);
}

TWexExample* WexExample = nullptr;

TWexExample::TWexExample(TComponent* AOwner) : TWexModule(AOwner) {}

TWexExample::~TWexExample() {
  if (WexExample == this) WexExample = nullptr;
}

// The IDE asks the creators back while they run and shows any exception that
// comes out of a click, so the handlers need no error handling of their own.
void TWexExample::NewWexUnitClick(TObject*) { UnitCreator->ModuleCreate(); }

void TWexExample::NewWexProjectClick(TObject*) { ProjectCreator->ProjectCreate(); }

void TWexExample::CreatorModuleCreated(TObject*, TIModuleInterface* Module) {
  FLastCreated = Module ? Module->FileName() : std::string();
}

void Register() { TWexModule::CreateAndRegister(WexExample); }
