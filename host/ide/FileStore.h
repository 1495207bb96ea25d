#pragma once
// Unit files on disk: reading one with the checks every caller relies on, and
// replacing it atomically without overwriting what another program wrote to
// it since it was read.
//
//   TFileText read = ReadTextFile(path, "Stacks.pas");      // raises EFileError
//   ...
//   read.Stamp = SaveTextFile({path, "Stacks.pas", &read.Stamp}, newBytes);
//
// A save writes the bytes to a file without a name in the target's folder
// (O_TMPFILE; a named ".NAME.wex-PID-XXXXXX" where the file system has none),
// with the target's owner, extended attributes and access control list and
// exactly its mode, flushes it, and gives it a temporary name; then, holding
// an advisory lock on the folder that every saving wexhost takes (waiting for
// it a few seconds at most), it removes temporary files of writers that are
// gone, checks that the target is still the file that was read, renames over
// it and flushes the folder (save/AtomicSave.h). A failure leaves the target
// as it was and no temporary file behind.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ide/HostTypes.h"
#include "vcl/LineBreaks.h"

/// Files above this size are refused: the editor buffer counts offsets in 32
/// bits, and a buffer with CR LF line ends can be twice the file's size.
constexpr std::size_t kMaxTextFileSize = std::size_t{512} << 20;

/// What a read or a save saw of a file, to tell later whether the file on disk
/// is still that one.
struct TFileStamp {
  bool Known = false;   // false: nothing was read (a new module, a text buffer)
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};  // with nanoseconds; a change of mode or owner (ctime) is no change
  // When the file was modified so shortly before it was read that another
  // write could have left its size and times as they were (the file system
  // keeps times in ticks), the hash of its bytes tells.
  bool Hashed = false;
  std::uint64_t Hash = 0;
};

struct TFileText {
  std::string Bytes;
  TFileStamp Stamp;
  TLineBreakCount Breaks;  ///< of Bytes, counted while reading
  /// When every line end of Bytes is CR LF: the offset of each line's first
  /// character (from 0), found while reading; otherwise empty.
  std::vector<int> LineStarts;
};

/// Reads the text file at `path` in one read into storage of its size.
/// Raises EFileError "cannot open 'SHOWN': why" when it is missing, is not a
/// regular file (a folder, a device, a FIFO: never waited for), cannot be read,
/// is larger than kMaxTextFileSize, or holds a NUL byte (Pascal source has
/// none, and the editor's zero-terminated writes could not carry it back).
/// Every other byte is taken as it is.
TFileText ReadTextFile(const std::string& path, std::string_view shown);

/// Whether the file at `path` holds exactly `bytes` (false when it cannot be read).
bool FileHolds(const std::string& path, std::string_view bytes);

/// Whether `now`, the file read again, is still the one `was` describes: the
/// same device, inode, size and modification time, and, where those cannot
/// tell (a file modified just before it was read), the same bytes.
bool StillAsRead(const TFileText& now, const TFileStamp& was);

struct TSaveTarget {
  std::string Path;                     // the file replaced; a symbolic link is followed
  std::string Shown;                    // its name in messages
  const TFileStamp* Expected = nullptr; // the file as read; none or !Known: not compared
  bool EvenReadOnly = false;            // also replace a file without write permission
  bool EvenLosingAttributes = false;    // also when an extended attribute cannot be kept (then without it)
};

/// Replaces the target's content by `bytes` as the top of this file says and
/// answers the new file's stamp. A missing target is created (0666 less the
/// umask); a target that is gone since it was read is created again, as
/// nothing on disk is lost by that. Raises EFileError, having written
/// nothing: "SHOWN changed on disk since it was read" (another size, times,
/// inode or, where those cannot tell, bytes), "SHOWN is read-only" (unless
/// EvenReadOnly), "SHOWN is locked by another process" (another process held
/// the folder's lock for the whole lock-wait limit), "cannot save 'SHOWN':
/// its extended attribute NAME cannot be kept: why" (unless
/// EvenLosingAttributes), "cannot save 'SHOWN': why" for anything else.
TFileStamp SaveTextFile(const TSaveTarget& target, std::string_view bytes);

/// Saves several files together, so that where it can be told beforehand none
/// is replaced unless every one can be: each target is checked and its new
/// file written as SaveTextFile does, then every target's folder is locked
/// (once per folder), every target checked again, and only then is each
/// renamed over its target, in order. `saved` gets the new stamp of each
/// target replaced, in order. Raises EFileError as SaveTextFile does, naming
/// the target that failed; `saved` then holds the stamps of the targets
/// replaced before it, none unless a rename itself failed.
/// Precondition: `bytes` has a text for each target.
void SaveTextFiles(std::span<const TSaveTarget> targets, std::span<const std::string_view> bytes,
                   std::vector<TFileStamp>& saved);
