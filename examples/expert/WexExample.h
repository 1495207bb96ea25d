#pragma once
// The example expert: a module built only with the toolkit's public interface.
//
// Its stored form (WexExample.dfm, the resource "TWEXEXAMPLE") names it
// WexExample and puts two commands into the IDE's File menu, after its first
// item "&New":
//
//   New Wex &Unit     has the IDE create a new unit and form whose source is
//                     the toolkit's unit template (UnitCreator)
//   New Wex &Project  has the IDE create a new custom project whose main
//                     source is the toolkit's program template (ProjectCreator)
//
// The creators' templates are not in the form, so they are the toolkit's own
// (which a language module of the toolkit may replace); a form that stores
// NewModuleSource or NewProjectSource lines gives new modules that text instead.

#include "toolkit/Wex.h"

class TWexExample : public TWexModule {
  WEX_CLASS(TWexExample, TWexModule)

  explicit TWexExample(TComponent* AOwner);
  /// Clears the global WexExample when it refers to this module.
  ~TWexExample() override;

  // Published fields: created from the stored form, owned by the module.
  TWexMenuItem* NewWexUnit = nullptr;
  TWexMenuItem* NewWexProject = nullptr;
  TWexModuleCreator* UnitCreator = nullptr;
  TWexProjectCreator* ProjectCreator = nullptr;

  // Published handlers, bound by the stored form.
  void NewWexUnitClick(TObject* Sender);     ///< UnitCreator->ModuleCreate()
  void NewWexProjectClick(TObject* Sender);  ///< ProjectCreator->ProjectCreate()
  /// Both creators' OnModuleCreated: remembers the new module's file name.
  /// `Module` may be none, and is valid only during the call.
  void CreatorModuleCreated(TObject* Sender, TIModuleInterface* Module);

  /// The file name of the last module a creator made ("" before the first).
  const std::string& LastCreated() const { return FLastCreated; }

 private:
  std::string FLastCreated;
};

/// The one module, set by Register; its life ends with the registered expert.
extern TWexExample* WexExample;

/// Called by the IDE once the package is loaded: creates TWexExample from its
/// stored form into WexExample and registers it as an expert.
void Register();
