#pragma once
// Small value types shared by the component library and the IDE's interfaces.
#include <cstdint>

/// An icon handle; 0 is none. Handles are made and freed by TIcon and DestroyIcon.
using HICON = std::uintptr_t;

/// A menu shortcut code (key and shift state); 0 is none.
using TShortCut = std::uint16_t;
