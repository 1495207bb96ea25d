#pragma once
// Module and project creators of unit Wex: components with which an expert
// has the IDE create new units, forms and projects whose source text comes
// from templates that the components hold.
//
//   TWexModuleCreator* unit = New<TWexModuleCreator>(module);   // owned by the expert module
//   unit->SetFormName("About");
//   unit->OnModuleCreated = TModuleCreatedEvent(this, &TMyExpert::UnitCreated);
//   unit->ModuleCreate();   // the IDE calls back the creator; the new unit's text is the unit template
//
// Every IDE object that the creators receive is released before the call that
// received it returns, also when an exception passes; a handler may use the
// object it is given only during the call, unless it takes a reference of its
// own with AddRef.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "ota/ToolsAPI.h"
#include "toolkit/WexEvents.h"
#include "vcl/Classes.h"

/// The text of a creator's template formatted with `args`: the lines of
/// `source`, each followed by CR LF, formatted by FormatBuf into a buffer of
/// the text's length plus 1024 characters. Output that would be longer is cut
/// at that capacity without error; a directive the arguments cannot meet
/// raises the formatter's EConvertError.
/// Example: ({"program %s;"}, {"Demo"}) -> "program Demo;\r\n"
std::string FormatCreatorTemplate(const TStrings& source, std::span<const std::string> args);

/// The project name of a project file: the name part after the last '\\', '/'
/// or drive ':', without its extension from the last '.'.
/// Example: "C:\\work\\Demo.dpr" -> "Demo"; "Demo" -> "Demo"
std::string ProjectNameOfFile(const std::string& fileName);

/// Has the IDE create a unit (with or without a form) or open an existing
/// module. Its settings answer the IDE's questions through THelperModuleCreator.
class TWexModuleCreator : public TComponent {
  WEX_CLASS(TWexModuleCreator, TComponent)

  /// cmAddToProject, cmShowSource, cmShowForm, cmUnNamed, cmMarkModified:
  /// the initial and declared default value of Flags (143).
  static constexpr std::uint32_t kDefaultFlags = 143;

  /// Starts with the toolkit's unit template (string 65523) and Flags 143.
  explicit TWexModuleCreator(TComponent* owner);
  ~TWexModuleCreator() override;

  /// Asks ToolServices to create the module; the IDE calls back an adapter of
  /// this component meanwhile (so OnFormCreated fires inside), then
  /// DoModuleCreated runs with the module it returned (possibly none). The
  /// module and the adapter are released on every path. Raises Exception when
  /// there are no tool services (outside the IDE); exceptions of the IDE, the
  /// formatter or a handler pass on after the releases.
  virtual void ModuleCreate();

  /// Calls OnFormCreated(this, form) when assigned.
  virtual void DoFormCreated(TIFormInterface* form);
  /// Calls OnModuleCreated(this, module) when assigned; `module` may be none.
  virtual void DoModuleCreated(TIModuleInterface* module);

  bool Existing() const { return FExisting; }
  void SetExisting(bool value) { FExisting = value; }
  const std::string& AncestorName() const { return FAncestorName; }
  void SetAncestorName(const std::string& value) { FAncestorName = value; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& value) { FFileName = value; }
  const std::string& FileSystem() const { return FFileSystem; }
  void SetFileSystem(const std::string& value) { FFileSystem = value; }
  TCreateModuleFlags Flags() const { return FFlags; }
  void SetFlags(TCreateModuleFlags value) { FFlags = value; }
  const std::string& FormName() const { return FFormName; }
  void SetFormName(const std::string& value) { FFormName = value; }

  /// The template of the new unit's source; owned by the component.
  /// %0:s is the unit identifier, %1:s the form's, %2:s the ancestor's.
  TStrings* NewModuleSource() const { return FNewModuleSource.get(); }
  /// Copies the lines of `value`; the component never keeps `value`.
  void SetNewModuleSource(const TStrings& value);

  TFormCreatedEvent OnFormCreated;
  TModuleCreatedEvent OnModuleCreated;

 private:
  bool FExisting = false;
  std::string FAncestorName;
  std::string FFileName;
  std::string FFileSystem;
  TCreateModuleFlags FFlags = TCreateModuleFlags::FromBits(kDefaultFlags);
  std::string FFormName;
  std::unique_ptr<TStringList> FNewModuleSource;
};

/// The IDE's view of a TWexModuleCreator during one ModuleCreate: answers
/// every question from the component at the moment it is asked. It holds a
/// plain reference to the component, never owns it, and is not referenced by it.
class THelperModuleCreator : public TIModuleCreator {
 public:
  explicit THelperModuleCreator(TWexModuleCreator* creator);

  bool Existing() override;
  std::string GetAncestorName() override;
  std::string GetFileName() override;
  std::string GetFileSystem() override;
  std::string GetFormName() override;
  /// The component's template formatted with the three identifiers, in this order.
  std::string NewModuleSource(const std::string& unitIdent, const std::string& formIdent,
                              const std::string& ancestorIdent) override;
  /// Calls the component's DoFormCreated, then releases `form`, also when the handler raises.
  void FormCreated(TIFormInterface* form) override;

 private:
  TWexModuleCreator* FCreator;
};

/// Has the IDE create a project: with a creator (THelperProjectCreator) that
/// answers from the component, or, for a project kind named in Flags and no
/// names set, without one; a custom project made without a creator gets the
/// program template written into its source buffer.
class TWexProjectCreator : public TComponent {
  WEX_CLASS(TWexProjectCreator, TComponent)

  /// Starts with the toolkit's program template (string 65524) and empty Flags.
  explicit TWexProjectCreator(TComponent* owner);
  ~TWexProjectCreator() override;

  /// True when ProjectCreate hands the IDE a creator: Flags names no project
  /// kind (cpCustom, cpApplication, cpLibrary), or FileName or FileSystem is
  /// not empty, or Existing is True.
  bool UsesCreator() const;

  /// Asks ToolServices to create the project, with an adapter when
  /// UsesCreator(), else with none. Without a creator and with cpCustom as the
  /// only project kind, a non-empty template is written by CustomSource into
  /// the module the IDE returned. Then DoModuleCreated runs with that module
  /// (possibly none). The module and the adapter are released on every path.
  /// Raises Exception when there are no tool services; exceptions of the IDE,
  /// the formatter or a handler pass on after the releases.
  virtual void ProjectCreate();

  /// Inserts the template, formatted with the project name of the module's
  /// file, at the beginning of the module's source buffer. Does nothing for
  /// no module, a module without an editor, or an editor without a writer.
  /// `module` stays the caller's.
  void CustomSource(TIModuleInterface* module);

  /// Calls OnProjectResource(this, module) when assigned.
  virtual void DoProjectResource(TIModuleInterface* module);
  /// Calls OnDefaultModule(this) when assigned.
  virtual void DoDefaultModule();
  /// Calls OnModuleCreated(this, module) when assigned; `module` may be none.
  virtual void DoModuleCreated(TIModuleInterface* module);

  bool Existing() const { return FExisting; }
  void SetExisting(bool value) { FExisting = value; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& value) { FFileName = value; }
  const std::string& FileSystem() const { return FFileSystem; }
  void SetFileSystem(const std::string& value) { FFileSystem = value; }
  TCreateProjectFlags Flags() const { return FFlags; }
  void SetFlags(TCreateProjectFlags value) { FFlags = value; }

  /// The template of the project's main source; owned by the component.
  /// %s is the project name.
  TStrings* NewProjectSource() const { return FNewProjectSource.get(); }
  /// Copies the lines of `value`; the component never keeps `value`.
  void SetNewProjectSource(const TStrings& value);

  TModuleCreatedEvent OnProjectResource;
  TNotifyEvent OnDefaultModule;
  TModuleCreatedEvent OnModuleCreated;

 private:
  bool FExisting = false;
  std::string FFileName;
  std::string FFileSystem;
  TCreateProjectFlags FFlags;
  std::unique_ptr<TStringList> FNewProjectSource;
};

/// The IDE's view of a TWexProjectCreator during one ProjectCreate; built
/// like THelperModuleCreator.
class THelperProjectCreator : public TIProjectCreator {
 public:
  explicit THelperProjectCreator(TWexProjectCreator* creator);

  bool Existing() override;
  std::string GetFileName() override;
  std::string GetFileSystem() override;
  /// The component's template formatted with the project name.
  std::string NewProjectSource(const std::string& projectName) override;
  /// Calls the component's DoDefaultModule.
  void NewDefaultModule() override;
  /// Calls the component's DoProjectResource, then releases `module`, also when the handler raises.
  void NewProjectResource(TIModuleInterface* module) override;

 private:
  TWexProjectCreator* FCreator;
};
