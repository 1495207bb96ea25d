#pragma once
// Seams for tests, declared weak: a test program that defines one of these
// functions (tests/support/save_seams.cpp) has it called at that step; the
// shipped programs define none, and then none is called. This header is not
// installed: the SDK knows nothing of them.

#include <string>

enum class TSaveStep {
  StoreWrite,    // each settings-store write, after its names are checked, before the store is read
  BeforeRename,  // the new file complete, flushed and named, just before the rename (its path)
};

namespace save_seams {

/// Called at `step` with the file concerned; raising abandons the write.
void At(TSaveStep step, const std::string& file) __attribute__((weak));

/// The lock-wait limit in milliseconds, in place of the shipped one (0: that one).
int LockWaitMilliseconds() __attribute__((weak));

/// Called before the extended attribute `name` is set on a new file: an
/// errno refuses it as a file system would, 0 lets it be set.
int RefuseAttribute(const std::string& name) __attribute__((weak));

}  // namespace save_seams
