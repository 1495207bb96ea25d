#pragma once
// The ClassTools expert: class completion and field-to-property commands that
// read the unit as Object Pascal (through the pascal reader) rather than as
// lines of text.
//
// TClassToolsModule is the expert module. Its stored form (the resource
// "TCLASSTOOLSMODULE") names it ClassTools, holds its expert properties and
// its menu items: "C&lass" right after Stavik's menu, and the commands
// under it, from top to bottom:
//
//   Complete &Method, Complete &Class, Complete &Property, Complete &Unit,
//   &Sync Signature, &Declare Method, Re&move Method, Remove P&roperty,
//   &Override Abstract Methods, &Implement Interfaces, &Reorder Bodies,
//   Property with &Getter and Setter,
//   Property with &Setter, Property with Getter, &Read Only,
//   Property on the &Field, Property on the Field, Read &Only
//
// Each command reads the active editor buffer, lets the engine
// (classtools/engine) compute an edit of the lines it changes, and writes that
// edit through one undoable writer. A refusal or a failed write raises
// Exception with its message; the buffer then keeps its text. The module
// keeps the last unit read (TUnitReads) for the next command on the same
// text, so that what is kept goes with the module when the package unloads.

#include "classtools/UnitReads.h"
#include "toolkit/Wex.h"

class TClassToolsModule : public TWexModule {
  WEX_CLASS(TClassToolsModule, TWexModule)

  explicit TClassToolsModule(TComponent* AOwner);
  /// Clears the global ClassTools when it refers to this module.
  ~TClassToolsModule() override;

  // Published fields; created from the stored form and owned by the module.
  TWexMenuItem* ClassToolsMenu = nullptr;
  TWexMenuItem* CompleteMethod = nullptr;
  TWexMenuItem* CompleteClass = nullptr;
  TWexMenuItem* CompleteProperty = nullptr;
  TWexMenuItem* CompleteUnit = nullptr;
  TWexMenuItem* SyncSignature = nullptr;
  TWexMenuItem* DeclareMethod = nullptr;
  TWexMenuItem* RemoveMethod = nullptr;
  TWexMenuItem* RemoveProperty = nullptr;
  TWexMenuItem* OverrideMethods = nullptr;
  TWexMenuItem* ImplementInterfaces = nullptr;
  TWexMenuItem* ReorderBodies = nullptr;
  TWexMenuItem* PropertyGetSet = nullptr;
  TWexMenuItem* PropertyFieldSetter = nullptr;
  TWexMenuItem* PropertyGetter = nullptr;
  TWexMenuItem* PropertyField = nullptr;
  TWexMenuItem* PropertyFieldReadOnly = nullptr;

  // Published click handlers. Each ignores its sender.
  void CompleteMethodClick(TObject* Sender);
  void CompleteClassClick(TObject* Sender);
  void CompletePropertyClick(TObject* Sender);
  void CompleteUnitClick(TObject* Sender);
  void SyncSignatureClick(TObject* Sender);
  void DeclareMethodClick(TObject* Sender);
  void RemoveMethodClick(TObject* Sender);
  void RemovePropertyClick(TObject* Sender);
  void OverrideMethodsClick(TObject* Sender);
  void ImplementInterfacesClick(TObject* Sender);
  void ReorderBodiesClick(TObject* Sender);
  void PropertyGetSetClick(TObject* Sender);
  void PropertyFieldSetterClick(TObject* Sender);
  void PropertyGetterClick(TObject* Sender);
  void PropertyFieldClick(TObject* Sender);
  void PropertyFieldReadOnlyClick(TObject* Sender);

  /// The last unit read, kept for the next command on the same text; the
  /// clicks and the editor commands' checks read through it.
  TUnitReads& Reads() { return FReads; }

 private:
  TUnitReads FReads;
};

/// The one module, set by Register; its life ends with the registered expert.
extern TClassToolsModule* ClassTools;

/// Called by the host once the package is loaded: creates TClassToolsModule
/// from its stored form into ClassTools and registers it as an expert.
void Register();
