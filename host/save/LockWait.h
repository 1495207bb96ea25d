#pragma once
// Lock waits with a limit. Anyone who can open a file (or a folder) can hold
// its flock, and a writer stopped with Ctrl-Z keeps its lock: a wait without
// a limit would hang every later writer without a word.

/// How long a writer waits for a lock: five seconds.
int LockWaitMilliseconds();

/// Takes the exclusive flock of `fd`, trying again until the limit is past;
/// answers false when another process held it all that time. Raises
/// ESaveError when the lock cannot be taken at all.
bool LockWithin(int fd);
