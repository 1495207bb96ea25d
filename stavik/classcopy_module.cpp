/*
 * Binds the expert's menu module to the source-text engine. The class table publishes the menu
 * items and click handlers under string names, and each handler only picks the operation: one
 * copies a method, the other five pass a set of access kinds to the same routine. Register passes
 * the global module pointer to the call that creates the module, and the destructor clears it.
 */
#include "stavik/classcopy.h"
#include "stavik/classcopy_commands.h"

WEX_DEFINE_CLASS(TWexAddClass, TWexModule) {
  cls.Field("StavikMenu", &TWexAddClass::StavikMenu);
  cls.Field("CopyMethod", &TWexAddClass::CopyMethod);
  cls.Field("DeleteMethod", &TWexAddClass::DeleteMethod);
  cls.Field("PropertyReadWrite", &TWexAddClass::PropertyReadWrite);
  cls.Field("Property_readWrite", &TWexAddClass::Property_readWrite);
  cls.Field("PropertyRead", &TWexAddClass::PropertyRead);
  cls.Field("Property_read_write", &TWexAddClass::Property_read_write);
  cls.Field("Property_read", &TWexAddClass::Property_read);
  cls.Field("PropertyDelete", &TWexAddClass::PropertyDelete);
  cls.Field("Rename", &TWexAddClass::Rename);

  // The string is the lookup name, so renaming a handler means changing both the text and the
  // member pointer.
  cls.Method("CopyMethodClick", &TWexAddClass::CopyMethodClick);
  cls.Method("PropertyReadWriteClick", &TWexAddClass::PropertyReadWriteClick);
  cls.Method("Property_readWriteClick", &TWexAddClass::Property_readWriteClick);
  cls.Method("PropertyReadClick", &TWexAddClass::PropertyReadClick);
  cls.Method("Property_read_writeClick", &TWexAddClass::Property_read_writeClick);
  cls.Method("Property_readClick", &TWexAddClass::Property_readClick);
}

TWexAddClass* WexAddClass = nullptr;

TWexAddClass::TWexAddClass(TComponent* AOwner) : TWexModule(AOwner) {}

// The comparison leaves the global alone when a different instance is destroyed.
TWexAddClass::~TWexAddClass() {
  // The module is destroyed by the expert's adapter; the global must not dangle.
  if (WexAddClass == this) WexAddClass = nullptr;
}

void TWexAddClass::CopyMethodClick(TObject*) { RunCopyMethod(); }

// In the captions a capital "Read"/"Write" goes through a getter/setter, a
// lower-case "read"/"write" uses the field directly.
void TWexAddClass::PropertyReadWriteClick(TObject*) { RunAddProperty({proWrite, ProRead}); }
// For "FCount : Integer;" the engine writes "property Count : Integer read FCount write
// SetCount;", read first whatever the order here.
void TWexAddClass::Property_readWriteClick(TObject*) { RunAddProperty({proWrite, proFRead}); }
void TWexAddClass::PropertyReadClick(TObject*) { RunAddProperty({ProRead}); }
// Field access on both sides, so no Get or Set method is generated.
void TWexAddClass::Property_read_writeClick(TObject*) { RunAddProperty({proFRead, proFWrite}); }
void TWexAddClass::Property_readClick(TObject*) { RunAddProperty({proFRead}); }

void Register() { TWexModule::CreateAndRegister(WexAddClass); }
