#pragma once
// A running host as wexhost uses it: packages loaded, files opened by the
// user's names, items clicked by name or caption, buffers saved atomically.

#include <map>
#include <string>
#include <vector>

#include "ide/IdeHost.h"

struct TSessionOptions {
  std::vector<std::string> Packages;   // --package, loaded after the default packages
  std::string Registry;                // --registry; "" keeps the store's own default
};

/// Starts the host and loads WexRun10 and Stavik (FindDefaultPackageFolder),
/// then each of `Packages`; stops the host when it goes. Every failure raises
/// EUserError naming what was wrong.
class THostSession {
 public:
  explicit THostSession(const TSessionOptions& options);
  ~THostSession();
  THostSession(const THostSession&) = delete;
  THostSession& operator=(const THostSession&) = delete;

  TIdeHost& Host() { return host_; }

  /// Opens a text file (ReadTextFile's checks) and makes it current; answers
  /// the host's full name of it. Opening an open file makes it current.
  std::string Open(const std::string& path);
  /// The current file's full name; raises when no file is open.
  std::string Current() const;
  /// Puts the current file's cursor on `line` (from 1, at most the buffer's
  /// last line) and screen column `column` (from 1).
  void SetCursor(int line, int column);
  /// Clicks the item that `spec` names (TIdeHost::Click). Raises for an
  /// unknown, ambiguous, disabled or hidden item; a handler that raises is
  /// answered as Raised (Application->HandleException has shown its message).
  TClickResult Click(const std::string& spec);

  /// The bytes that saving `file` would write (its line-end style).
  std::string SavedText(const std::string& file) const;
  /// The bytes of `file` on disk as opened or last saved.
  const std::string& DiskText(const std::string& file) const;
  /// Writes `file` atomically when SavedText differs from DiskText; answers
  /// whether it wrote. Raises naming the file when the write fails.
  bool Save(const std::string& file);
  /// Writes SavedText(file) to `path` atomically, whatever changed; `file`
  /// stays the buffer's own file.
  void SaveAs(const std::string& file, const std::string& path);
  /// Closes `file` without saving.
  void Close(const std::string& file);

 private:
  struct TOpenFile {
    std::string DiskText;   // the bytes on disk as opened or last saved
    std::string Shown;      // the name the user gave, for messages
  };
  TIdeHost host_;
  std::map<std::string, TOpenFile> files_;   // by the host's full name
  const TOpenFile& Known(const std::string& file) const;
};
