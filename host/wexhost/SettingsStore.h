#pragma once
// The settings store wexhost runs with. No command of wexhost's has the job
// of storing a setting: the default author is stored as a package loads. So
// where settings cannot be kept (a home that is missing or read-only: a
// service account, a sandbox, CI), every command runs with the defaults, the
// null device as the store, and says so once.

#include <string>

#include "wexhost/HostSession.h"

/// Where the store that `options` names (--registry, else the store's own
/// default) cannot be written, points `options.Registry` at the null device
/// and answers "settings are not kept: FILE: why"; else answers "" and
/// leaves the store as it is. A store that is not a regular file is left to
/// the store's own checks.
std::string OpenSettingsStore(TSessionOptions& options);
