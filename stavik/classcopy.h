#pragma once
// Unit classcopy: the Stavik expert.
//
// TWexAddClass is the expert module. Its stored form (the resource
// "TWEXADDCLASS") names it WexAddClass, holds its expert properties and ten
// menu items, and binds six of them to the handlers below. Loading the form
// puts "S&tavik" right after the IDE's Help menu with nine items under it:
//
//   &Copy Method, &Delete Method, &Property Read Write, Property read &Write,
//   Property &Read, Property read wri&te, Property r&ead, Property De&lete, Rena&me
//
// "&Delete Method", "Property De&lete" and "Rena&me" have no handler and do
// nothing. The others edit the active editor buffer through a snapshot
// (TEditorItems): Copy Method adds the empty implementation of the method
// declared on the cursor line; the property items turn the field on the
// cursor line into a property with the access the caption names ("Read" /
// "Write" through a getter / setter, "read" / "write" the field directly).
// Each edit is one undo step. An error (the engine's messages, a failed
// write) passes out to the IDE, which shows it; the buffer keeps its text.

#include "stavik/EditorItems.h"
#include "toolkit/Wex.h"

class TWexAddClass : public TWexModule {
  WEX_CLASS(TWexAddClass, TWexModule)

  explicit TWexAddClass(TComponent* AOwner);
  /// Clears the global WexAddClass when it refers to this module.
  ~TWexAddClass() override;

  // Published fields, in declaration order; created from the stored form and
  // owned by the module.
  TWexMenuItem* StavikMenu = nullptr;
  TWexMenuItem* CopyMethod = nullptr;
  TWexMenuItem* DeleteMethod = nullptr;
  TWexMenuItem* PropertyReadWrite = nullptr;
  TWexMenuItem* Property_readWrite = nullptr;
  TWexMenuItem* PropertyRead = nullptr;
  TWexMenuItem* Property_read_write = nullptr;
  TWexMenuItem* Property_read = nullptr;
  TWexMenuItem* PropertyDelete = nullptr;
  TWexMenuItem* Rename = nullptr;

  // Published click handlers, in declaration order. Each ignores its sender.
  void CopyMethodClick(TObject* Sender);          ///< Copy Method
  void PropertyReadWriteClick(TObject* Sender);   ///< getter and setter
  void Property_readWriteClick(TObject* Sender);  ///< read the field, setter
  void PropertyReadClick(TObject* Sender);        ///< getter only
  void Property_read_writeClick(TObject* Sender); ///< read and write the field
  void Property_readClick(TObject* Sender);       ///< read the field only
};

/// The one module, set by Register; its life ends with the registered expert.
extern TWexAddClass* WexAddClass;

/// Called by the IDE once the package is loaded: creates TWexAddClass from its
/// stored form into WexAddClass and registers it as an expert.
void Register();
