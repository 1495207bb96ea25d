#pragma once
// Replacing a file as a whole, so that a reader sees the old file or the new
// one and never a part, and a writer killed at any moment leaves the old file
// whole:
//
//   TAtomicSave save(path, {"." + name + ".wex-", "", true});
//   save.Write(bytes, TReplaced::Of(old, evenLosing));   // raises ESaveError
//   ... lock, check ...
//   save.Replace();
//
// Write puts the bytes in a new file in the target's folder that has no name
// (O_TMPFILE) where the file system allows, with the target's owner (where
// allowed), extended attributes and access control list and exactly its
// mode, and flushes it. Replace gives it its temporary name, renames it over
// the target (only SIGKILL stops the process between the two) and flushes
// the folder. Until Replace is done, a named new file goes again when the
// save goes. What a killed writer left under its temporary name the next
// writer removes (RemoveLeftovers) once that writer is gone.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "save/Descriptor.h"

/// How a writer names its new file: Prefix, its process id, Tail; with
/// Unique, then "-" and a number that no other file of the folder has (else
/// the name is the writer's only one, and a file left under it is removed).
struct TTempNaming {
  std::string Prefix;
  std::string Tail;
  bool Unique = false;
};

/// What the new file takes over from the file it replaces.
struct TReplaced {
  bool Exists = false;              // false: a new file, with Mode and nothing else
  mode_t Mode = 0;                  // the permission bits (07777), given exactly
  uid_t Owner = 0;
  gid_t Group = 0;
  bool EvenLosingAttributes = false;   // attributes (and a group) that cannot be kept are left off
  /// The file `st` describes.
  static TReplaced Of(const struct stat& st, bool evenLosingAttributes);
  /// A file that does not exist yet.
  static TReplaced New(mode_t mode);
};

class TAtomicSave {
 public:
  /// For replacing `path` (symbolic links already followed); opens its folder.
  TAtomicSave(const std::string& path, TTempNaming naming);
  /// A named new file that was not renamed is removed.
  ~TAtomicSave();
  TAtomicSave(const TAtomicSave&) = delete;
  TAtomicSave& operator=(const TAtomicSave&) = delete;

  /// The target's folder, open for reading (a lock, a listing).
  int Folder() const { return folder_.Get(); }
  /// The new file, once written.
  int File() const { return file_.Get(); }

  /// Writes the new file as the top of this file says. `bytes` must live
  /// until Replace is done.
  void Write(std::string_view bytes, const TReplaced& like);
  /// Names the new file and renames it over the target; flushes the folder.
  void Replace();

 private:
  void CreateNamed();
  void Fill();
  void Name();
  std::string TempName() const;

  std::string path_, folderName_, name_;
  TTempNaming naming_;
  TDescriptor folder_, file_;
  std::string temp_;          // the new file's name in the folder, once it has one
  bool named_ = false;        // it has a name that must go on failure
  std::string_view bytes_;
  TReplaced like_;
};

/// Removes from `folder` the files named by `naming` whose writers are gone
/// (and, for a writer's only name, its own left by an earlier process with
/// its process id). Run under the lock its writers take, so that no live
/// writer is between naming its file and the rename.
void RemoveLeftovers(int folder, const TTempNaming& naming);
