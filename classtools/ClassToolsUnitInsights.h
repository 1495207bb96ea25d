#pragma once
// ClassTools's unit check and outline (ota/UnitInsightIntf.h), read through
// the module's TUnitReads as its editor commands' checks are, so that the
// findings and the offers on one text cost one read.
//
// The check finds, each with the editor commands that fix it:
//   - the reader's error where it cannot follow the unit (an error, no fix);
//   - a method that takes a body and has none (a warning; CompleteMethod,
//     then CompleteClass);
//   - a method body `TFoo.Baz` of a type declared in the unit that declares no
//     such method (a warning; DeclareMethod, then RemoveMethod);
//   - a property whose read, write or stored member the type does not declare
//     (a warning; CompleteProperty).
// The outline gives the unit's types with their members, nested types inside
// their types, then its routines with their local routines. An include file
// (EditorLinesInIncludeFile) has neither: it reads only inside its unit.

#include "classtools/UnitReads.h"

/// Declares the check and the outline, reading through `reads`, which must
/// outlive them (the module's: the host releases them before the module goes).
void DeclareClassToolsUnitInsights(TUnitReads& reads);
