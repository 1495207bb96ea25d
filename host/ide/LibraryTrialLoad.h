#pragma once
// Loads a package library once in a child process before the host loads it.
// The file check refuses the damage the dynamic loader cannot survive in its
// tables; what it cannot see (an initialiser's address moved to other code, a
// table the loader trusts in a way no check mirrors) would end the host in
// dlopen. In a child, that ends the child: the host refuses the library.

#include <string>

/// Why the library at `path` must not be loaded into this process, or "":
/// loaded (and unloaded) in a copy of this process made by fork, so that it
/// binds to what this process has loaded, it ended the copy with a signal or
/// a status of its own (the loader's exit on an inconsistency) or ran past
/// a deadline. A library that dlopen refuses with an error passes: the host's
/// own dlopen reports that error. A library this process has mapped already
/// passes untried (dlopen does not read it again). When no child can be made
/// or its status is lost, "" too: the file check stands alone.
std::string TrialLoadFault(const std::string& path);
