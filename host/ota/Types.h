#pragma once
// Positions in editor buffers and the flag sets of the IDE's interfaces.
//
// Lines count from 1. A buffer offset counts characters from 0.

#include <cstdint>

#include "vcl/Sets.h"
#include "vcl/TypeInfo.h"
#include "vcl/Types.h"

/// A place on the screen: `Col` is the screen column from 1 (a tab advances to
/// the next multiple of 8, plus 1), `Line` the line from 1.
struct TEditPos {
  std::int16_t Col;
  std::int32_t Line;
  friend bool operator==(const TEditPos&, const TEditPos&) = default;
};

/// A place in a line's characters: `CharIndex` from 0, `Line` from 1.
struct TCharPos {
  std::int16_t CharIndex;
  std::int32_t Line;
  friend bool operator==(const TCharPos&, const TCharPos&) = default;
};

/// The kinds of expert. A standard expert gets an item under the Help menu.
enum TExpertStyle { esStandard, esForm, esProject, esAddIn };

enum TExpertStateFlag { esEnabled, esChecked };
using TExpertState = TSet<TExpertStateFlag, 2>;

/// Menu item flags (bit n is member n).
enum TIMenuFlag { mfInvalid, mfEnabled, mfVisible, mfChecked, mfBreak, mfBarBreak, mfRadioItem };
using TIMenuFlags = TSet<TIMenuFlag, 7>;

/// What ModuleCreate is asked to make (bit n is member n; 16-bit set).
enum TCreateModuleFlag {
  cmAddToProject,
  cmShowSource,
  cmShowForm,
  cmUnNamed,
  cmNewUnit,
  cmNewForm,
  cmMainForm,
  cmMarkModified,
  cmNewFile,
  cmExisting
};
using TCreateModuleFlags = TSet<TCreateModuleFlag, 10>;

/// What ProjectCreate is asked to make; cpCustom, cpApplication and cpLibrary
/// name the kind of project (bit n is member n; 8-bit set).
enum TCreateProjectFlag { cpCustom, cpApplication, cpLibrary, cpCanShowSource, cpExisting, cpConsole };
using TCreateProjectFlags = TSet<TCreateProjectFlag, 6>;

// The stored names of each enumeration, for stored forms and listings.
WEX_ENUM_NAMES(TExpertStyle, "esStandard", "esForm", "esProject", "esAddIn");
WEX_ENUM_NAMES(TExpertStateFlag, "esEnabled", "esChecked");
WEX_ENUM_NAMES(TIMenuFlag, "mfInvalid", "mfEnabled", "mfVisible", "mfChecked", "mfBreak", "mfBarBreak",
               "mfRadioItem");
WEX_ENUM_NAMES(TCreateModuleFlag, "cmAddToProject", "cmShowSource", "cmShowForm", "cmUnNamed", "cmNewUnit",
               "cmNewForm", "cmMainForm", "cmMarkModified", "cmNewFile", "cmExisting");
WEX_ENUM_NAMES(TCreateProjectFlag, "cpCustom", "cpApplication", "cpLibrary", "cpCanShowSource", "cpExisting",
               "cpConsole");
