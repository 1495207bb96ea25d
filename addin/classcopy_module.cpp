/*
 * Connects a module's click handlers to the class-editing commands. The class definition registers
 * fields and handlers under string names, and Register passes the global module pointer to
 * CreateAndRegister. A property click looks up its own handler in a table to get the accessor
 * kinds, then runs RunAddProperty with them; the copy click calls its command directly.
 */
#include "addin/classcopy.h"
#include "addin/classcopy_commands.h"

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

  cls.Method("CopyMethodClick", &TWexAddClass::CopyMethodClick);
  cls.Method("PropertyReadWriteClick", &TWexAddClass::PropertyReadWriteClick);
  cls.Method("Property_readWriteClick", &TWexAddClass::Property_readWriteClick);
  cls.Method("PropertyReadClick", &TWexAddClass::PropertyReadClick);
  cls.Method("Property_read_writeClick", &TWexAddClass::Property_read_writeClick);
  cls.Method("Property_readClick", &TWexAddClass::Property_readClick);
}

TWexAddClass* WexAddClass = nullptr;

namespace {

using TPropertyHandler = void (TWexAddClass::*)(TObject*);

// Each property handler and the access it asks for. In the captions a
// capital "Read"/"Write" goes through a getter/setter, a lower-case
// "read"/"write" uses the field directly.
struct TPropertyCommand {
  TPropertyHandler Handler;
  TAddPropertySet Kinds;
};

// Lookup is by handler, so row order is free, but each handler needs one row because the first
// match wins. For example, Property_readWriteClick selects proWrite with proFRead: writing through
// a setter, reading straight from the field.
const TPropertyCommand kPropertyCommands[] = {
    {&TWexAddClass::PropertyReadWriteClick, {proWrite, ProRead}},
    {&TWexAddClass::Property_readWriteClick, {proWrite, proFRead}},
    {&TWexAddClass::PropertyReadClick, {ProRead}},
    {&TWexAddClass::Property_read_writeClick, {proFRead, proFWrite}},
    {&TWexAddClass::Property_readClick, {proFRead}},
};

// The handler pointer serves only as a search key and is never called, so a handler can pass its
// own address without recursing. Keep the handlers non-virtual: C++ leaves equality of pointers to
// virtual members unspecified.
void RunPropertyCommand(TPropertyHandler handler) {
  for (const TPropertyCommand& command : kPropertyCommands)
    if (command.Handler == handler) return RunAddProperty(command.Kinds);
  throw Exception("No property command for this handler");  // a handler missing from the table
}

}  // namespace

TWexAddClass::TWexAddClass(TComponent* AOwner) : TWexModule(AOwner) {}

// The comparison keeps the global intact when some other instance is destroyed.
TWexAddClass::~TWexAddClass() {
  // The module is destroyed by the expert's adapter; the global must not dangle.
  if (WexAddClass == this) WexAddClass = nullptr;
}

void TWexAddClass::CopyMethodClick(TObject*) { RunCopyMethod(); }
void TWexAddClass::PropertyReadWriteClick(TObject*) { RunPropertyCommand(&TWexAddClass::PropertyReadWriteClick); }
void TWexAddClass::Property_readWriteClick(TObject*) { RunPropertyCommand(&TWexAddClass::Property_readWriteClick); }
void TWexAddClass::PropertyReadClick(TObject*) { RunPropertyCommand(&TWexAddClass::PropertyReadClick); }
void TWexAddClass::Property_read_writeClick(TObject*) { RunPropertyCommand(&TWexAddClass::Property_read_writeClick); }
void TWexAddClass::Property_readClick(TObject*) { RunPropertyCommand(&TWexAddClass::Property_readClick); }

void Register() { TWexModule::CreateAndRegister(WexAddClass); }
