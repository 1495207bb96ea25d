#pragma once
// ClassTools's navigation provider: the counterpart, declaration and body of
// the routine at a position of a Pascal source file, as the engine pairs them
// (classtools/engine/Counterpart.h).

class TUnitReads;

/// Registers the provider with the host; it reads the unit through `reads`
/// (the module's), which outlives every call the host makes of it.
void RegisterClassToolsNavigation(TUnitReads& reads);
