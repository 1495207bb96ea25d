#pragma once
// Reading and writing whole files as bytes.

#include <string>

/// The file's bytes; false when it cannot be opened or read (a folder included).
bool ReadFileBytes(const std::string& path, std::string& bytes);

/// Replaces the file's content atomically: the bytes go to a temporary file
/// beside it, which is flushed and then renamed over it, so a failure leaves
/// the old file whole. An existing file's permission bits are kept; a new file
/// gets 0666 less the umask. False (and no temporary left) on any failure.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
