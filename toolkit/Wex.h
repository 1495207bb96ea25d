#pragma once
// Unit Wex of package WexRun10: everything the toolkit exports for the
// authors of experts.
//
//   TWexModule, THelperExpert   an expert built as a data module   (toolkit/WexModule.h)
//   TWexMenuItem, TMenuBreak    a command in the IDE's main menu   (toolkit/WexMenuItem.h)
//   TInsertAction, FindMenuItem, InsertMenuItem                   (toolkit/WexMenu.h)
//   the event types                                                (toolkit/WexEvents.h)
//   the toolkit's string table                                     (toolkit/WexStrings.h)
//   the module and project creators                                (toolkit/WexCreators.h)

#include "toolkit/WexEvents.h"
#include "toolkit/WexMenu.h"
#include "toolkit/WexMenuItem.h"
#include "toolkit/WexModule.h"
#include "toolkit/WexStrings.h"

#if __has_include("toolkit/WexCreators.h")
#include "toolkit/WexCreators.h"
#endif
