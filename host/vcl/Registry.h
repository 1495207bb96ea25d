#pragma once
// The current user's settings store, in the shape of the platform's
// registry ini-file class: values by key path, section and name.
//
// The store is one text file per user: by default
// $XDG_CONFIG_HOME/wex/registry.ini, else ~/.config/wex/registry.ini; the
// environment variable WEX_REGISTRY or SetRegistryFile (the host's option)
// point it elsewhere. File format, one entry per line:
//   [\Software\Vantrel Software\Plovik]
//   Author='x@y.z'
// (the key path and the section joined by '\'; values as stored-form string
// literals). Writes are atomic: the new store is written beside it (as a
// file without a name where the file system allows), flushed and renamed over
// it, with the old store's mode (a new store is readable by its user only).
// A write locks the store (flock), reads it again and applies its one value,
// so concurrent writers of different values all land; a lock that another
// process holds longer than a few seconds raises "FILE is locked by another
// process". The new store keeps the old one's owner (where allowed),
// extended attributes and access control list. A symbolic link is
// followed: its target is rewritten, the link stays.
// Only a regular file (of at most 4 MiB) is ever read or replaced. The null
// device, under any name, keeps nothing: reads answer the default and writes
// are dropped. Any other store that is not a regular file (a device, a FIFO,
// a socket, a folder) raises before it is opened for reading or writing.
// A store that cannot be read or written, or is corrupt, raises
// ERegistryException naming the file; a corrupt store is never replaced.

#include <string>

class TRegIniFile {
 public:
  /// Opens `keyPath` (e.g. "\\Software\\Vantrel Software") of the current
  /// user's store. Nothing is read until a value is asked for.
  explicit TRegIniFile(const std::string& keyPath);
  ~TRegIniFile();
  TRegIniFile(const TRegIniFile&) = delete;
  TRegIniFile& operator=(const TRegIniFile&) = delete;

  const std::string& KeyPath() const { return keyPath_; }

  /// The value, or `def` when the store, the section or the value is missing.
  std::string ReadString(const std::string& section, const std::string& ident, const std::string& def);
  /// Stores the value, creating the store, the section and the value as needed.
  /// When the value is already stored the file is left as it is (not
  /// rewritten); the store is still read, so a corrupt or unreadable one raises.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);

 private:
  std::string keyPath_;
};

/// Points the store at `path`; "" goes back to the default.
void SetRegistryFile(std::string path);
/// The store's file: the one set, else $WEX_REGISTRY, else the user's default.
std::string RegistryFile();
