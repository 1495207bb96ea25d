#pragma once
// How wexhost ends, and the one error that turns into its usage status.

#include "vcl/SysUtils.h"

/// Exit statuses: the command ran (changed or not), the clicked command
/// raised, or the request could not be carried out (usage, unknown item, a
/// file or package that cannot be read or loaded, a file that cannot be saved).
enum TExitStatus : int { exRan = 0, exRaised = 1, exFailed = 2 };

/// A request that cannot be carried out; the message names what was wrong.
/// main reports it as "wexhost: <message>" and exits with exFailed.
WEX_DECLARE_EXCEPTION(EUserError, Exception);
