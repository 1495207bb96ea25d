#pragma once
// Reading the units that wexhost opens, and replacing files atomically.

#include <cstddef>
#include <string>
#include <string_view>

/// Files above this size are refused: the editor buffer counts offsets in
/// 32 bits, and a buffer with CR LF line ends can be twice the file's size.
constexpr std::size_t kMaxTextFileSize = std::size_t{512} << 20;

/// The bytes of the text file at `path`. Raises EUserError naming the path
/// when it is missing, is not a regular file (a folder, a device), cannot be
/// read, is larger than kMaxTextFileSize, or is not text. A NUL byte marks a
/// file as not text: Pascal source has none, and the editor's zero-terminated
/// writes could not carry it back. Other bytes are taken as they are.
std::string ReadTextFile(const std::string& path);

/// Replaces the file at `path` (following symbolic links) by `bytes`: the
/// bytes go to a new file in the same folder, which gets the old file's mode
/// (and owner, where allowed) and is flushed, then renamed over the target,
/// so the target is either the old file or the new one, never half written.
/// A missing target is created with the default mode. Raises EUserError
/// naming the path and the reason; the target is then untouched and the
/// temporary file removed.
void SaveFileAtomically(const std::string& path, std::string_view bytes);
