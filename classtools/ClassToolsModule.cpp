/*
 * Connects the menu items of the ClassTools module to the commands that edit a unit. The class
 * table pairs names with item fields and click handlers, and each handler passes one TCommand
 * value and the module's FReads to RunEditorCommand, so the editing itself happens outside the
 * module. Register fills the global ClassTools, which RegisterWithEditorCommands reads right
 * afterwards to declare the same items as editor commands. The destructor clears that global
 * again.
 */
#include "classtools/ClassToolsModule.h"

#include "classtools/EditorCommand.h"

// The compiler checks the member pointers here but not the strings, so renaming a member means
// changing its string by hand. A new command needs an item field, a click method and its handler
// below, plus a Declare line in RegisterWithEditorCommands to be offered as an editor command.
WEX_DEFINE_CLASS(TClassToolsModule, TWexModule) {
  cls.Field("ClassToolsMenu", &TClassToolsModule::ClassToolsMenu);
  cls.Field("CompleteMethod", &TClassToolsModule::CompleteMethod);
  cls.Field("CompleteClass", &TClassToolsModule::CompleteClass);
  cls.Field("CompleteProperty", &TClassToolsModule::CompleteProperty);
  cls.Field("CompleteUnit", &TClassToolsModule::CompleteUnit);
  cls.Field("SyncSignature", &TClassToolsModule::SyncSignature);
  cls.Field("DeclareMethod", &TClassToolsModule::DeclareMethod);
  cls.Field("RemoveMethod", &TClassToolsModule::RemoveMethod);
  cls.Field("RemoveProperty", &TClassToolsModule::RemoveProperty);
  cls.Field("OverrideMethods", &TClassToolsModule::OverrideMethods);
  cls.Field("ImplementInterfaces", &TClassToolsModule::ImplementInterfaces);
  cls.Field("ReorderBodies", &TClassToolsModule::ReorderBodies);
  cls.Field("PropertyGetSet", &TClassToolsModule::PropertyGetSet);
  cls.Field("PropertyFieldSetter", &TClassToolsModule::PropertyFieldSetter);
  cls.Field("PropertyGetter", &TClassToolsModule::PropertyGetter);
  cls.Field("PropertyField", &TClassToolsModule::PropertyField);
  cls.Field("PropertyFieldReadOnly", &TClassToolsModule::PropertyFieldReadOnly);

  // Handler names are the item names with "Click" added: CompleteMethod goes with
  // CompleteMethodClick.
  cls.Method("CompleteMethodClick", &TClassToolsModule::CompleteMethodClick);
  cls.Method("CompleteClassClick", &TClassToolsModule::CompleteClassClick);
  cls.Method("CompletePropertyClick", &TClassToolsModule::CompletePropertyClick);
  cls.Method("CompleteUnitClick", &TClassToolsModule::CompleteUnitClick);
  cls.Method("SyncSignatureClick", &TClassToolsModule::SyncSignatureClick);
  cls.Method("DeclareMethodClick", &TClassToolsModule::DeclareMethodClick);
  cls.Method("RemoveMethodClick", &TClassToolsModule::RemoveMethodClick);
  cls.Method("RemovePropertyClick", &TClassToolsModule::RemovePropertyClick);
  cls.Method("OverrideMethodsClick", &TClassToolsModule::OverrideMethodsClick);
  cls.Method("ImplementInterfacesClick", &TClassToolsModule::ImplementInterfacesClick);
  cls.Method("ReorderBodiesClick", &TClassToolsModule::ReorderBodiesClick);
  cls.Method("PropertyGetSetClick", &TClassToolsModule::PropertyGetSetClick);
  cls.Method("PropertyFieldSetterClick", &TClassToolsModule::PropertyFieldSetterClick);
  cls.Method("PropertyGetterClick", &TClassToolsModule::PropertyGetterClick);
  cls.Method("PropertyFieldClick", &TClassToolsModule::PropertyFieldClick);
  cls.Method("PropertyFieldReadOnlyClick", &TClassToolsModule::PropertyFieldReadOnlyClick);
}

// Null until Register has run and again once the module it points to is destroyed, so readers test
// it first, as RegisterWithEditorCommands does.
TClassToolsModule* ClassTools = nullptr;

// Leaves ClassTools alone: constructing a module does not by itself make it the global one.
TClassToolsModule::TClassToolsModule(TComponent* AOwner) : TWexModule(AOwner) {}

// The comparison matters when a second instance exists: destroying that one leaves ClassTools
// pointing at the registered module.
TClassToolsModule::~TClassToolsModule() {
  // The module is destroyed by the expert's adapter; the global must not dangle.
  if (ClassTools == this) ClassTools = nullptr;
}

using classtools::TCommand;

// The sender is ignored, so the handler alone decides the command. Its TCommand value must match
// the one declared for the same item in RegisterWithEditorCommands, or the check would report on a
// different command than the click runs.
void TClassToolsModule::CompleteMethodClick(TObject*) { RunEditorCommand(TCommand::CompleteMethod, FReads); }
void TClassToolsModule::CompleteClassClick(TObject*) { RunEditorCommand(TCommand::CompleteClass, FReads); }
void TClassToolsModule::CompletePropertyClick(TObject*) { RunEditorCommand(TCommand::CompleteProperty, FReads); }
void TClassToolsModule::CompleteUnitClick(TObject*) { RunEditorCommand(TCommand::CompleteUnit, FReads); }
void TClassToolsModule::SyncSignatureClick(TObject*) { RunEditorCommand(TCommand::SyncSignature, FReads); }
void TClassToolsModule::DeclareMethodClick(TObject*) { RunEditorCommand(TCommand::DeclareMethod, FReads); }
void TClassToolsModule::RemoveMethodClick(TObject*) { RunEditorCommand(TCommand::RemoveMethod, FReads); }
void TClassToolsModule::RemovePropertyClick(TObject*) { RunEditorCommand(TCommand::RemoveProperty, FReads); }
void TClassToolsModule::OverrideMethodsClick(TObject*) { RunEditorCommand(TCommand::OverrideMethods, FReads); }
void TClassToolsModule::ImplementInterfacesClick(TObject*) { RunEditorCommand(TCommand::ImplementInterfaces, FReads); }
void TClassToolsModule::ReorderBodiesClick(TObject*) { RunEditorCommand(TCommand::ReorderBodies, FReads); }
void TClassToolsModule::PropertyGetSetClick(TObject*) { RunEditorCommand(TCommand::PropertyGetSet, FReads); }
void TClassToolsModule::PropertyFieldSetterClick(TObject*) { RunEditorCommand(TCommand::PropertyFieldSetter, FReads); }
void TClassToolsModule::PropertyGetterClick(TObject*) { RunEditorCommand(TCommand::PropertyGetter, FReads); }
void TClassToolsModule::PropertyFieldClick(TObject*) { RunEditorCommand(TCommand::PropertyField, FReads); }
void TClassToolsModule::PropertyFieldReadOnlyClick(TObject*) { RunEditorCommand(TCommand::PropertyFieldReadOnly, FReads); }

// Passes the global itself, which RegisterWithEditorCommands tests straight after this call; if it
// is still null, no editor commands are declared.
void Register() { TWexModule::CreateAndRegister(ClassTools); }
