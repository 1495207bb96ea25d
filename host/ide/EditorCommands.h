#pragma once
// The editor commands that packages declared (ota/EditorCommandIntf.h). The
// registry holds the one reference that RegisterEditorCommand handed over and
// gives it back when the declaring package unloads or the host stops, before
// the package's code goes away.

#include <memory>
#include <string>
#include <vector>

#include "ide/HostTypes.h"
#include "ide/MainMenu.h"
#include "ota/EditorCommandIntf.h"

class TEditorCommandRegistry {
 public:
  explicit TEditorCommandRegistry(const TMainMenu& menu) : menu_(menu) {}
  ~TEditorCommandRegistry() { ReleaseAll(); }
  TEditorCommandRegistry(const TEditorCommandRegistry&) = delete;
  TEditorCommandRegistry& operator=(const TEditorCommandRegistry&) = delete;

  /// Takes over `command`'s reference. An empty item name, or one declared
  /// already, is refused: the command is released and false answered.
  bool Register(const std::string& itemName, TIEditorCommand* command, const std::string& package);
  /// Releases the commands that `package` declared, newest first.
  void ReleasePackage(const std::string& package);
  void ReleaseAll();

  /// See TIdeHost::EditorCommands.
  std::vector<TEditorCommandInfo> List() const;
  /// See TIdeHost::CheckEditorCommand.
  TEditorCommandCheck Check(const std::string& itemName, const TStrings& lines, int line) const;

 private:
  struct TEntry {
    std::string ItemName;
    std::string Package;
    Ref<TIEditorCommand> Command;
  };
  const TEntry* Find(const std::string& itemName) const;

  const TMainMenu& menu_;
  std::vector<std::unique_ptr<TEntry>> entries_;   // in declaration order
};
