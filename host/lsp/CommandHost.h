#pragma once
// The in-process IDE host as the language server uses it: the packages
// loaded, one editor buffer per open document, the editor commands that the
// packages declare (ota/EditorCommandIntf.h), and a command run exactly as a
// click on its menu item runs it.
//
// A buffer is opened from the document's text and never touches the disk. A
// document that is a file has the file's name, so that a command finds the
// files beside it (an include file) as it would in the IDE; another one has a
// name in a numbered folder that does not exist, which only keeps buffers
// apart. A command may read other files from disk into buffers for its run;
// they are closed after it, and nothing is ever saved.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/IdeHost.h"
#include "vcl/Strings.h"

/// Another buffer that a command changed.
struct TOtherFileRun {
  std::string File;       ///< the buffer's name
  std::string Text;       ///< the buffer afterwards (CR LF line ends)
  /// For a file the command read from disk for the run: its bytes there, which
  /// the buffer held with CR LF line ends; nullopt for a buffer open before.
  std::optional<std::string> Original;
};

/// What running a command gave.
struct TCommandRun {
  bool Raised = false;   ///< the command raised, or could not be run; the buffer keeps its text
  std::string Message;   ///< what the user is shown when Raised
  std::string Text;      ///< the buffer afterwards (CR LF line ends)
  std::vector<TOtherFileRun> Others;   ///< the other buffers it changed, when it did not raise
};

class TCommandHost {
 public:
  /// Starts the host and loads the package libraries in order. Raises
  /// EPackageError or EIdeError with the host's message; nothing stays running.
  explicit TCommandHost(const std::vector<std::string>& packages);
  ~TCommandHost();   // closes the buffers and stops the host
  TCommandHost(const TCommandHost&) = delete;
  TCommandHost& operator=(const TCommandHost&) = delete;

  /// A new buffer holding `text` (any line ends), whose file name ends in
  /// `baseName`; answers the host's name for it. Raises Exception when the
  /// text holds a NUL character, which the commands' writers cannot carry.
  std::string OpenBuffer(std::string_view baseName, std::string_view text);
  /// The same under the file name `path` (absolute) of the document's own
  /// file; a buffer in a numbered folder when a module of that name is open.
  std::string OpenFileBuffer(const std::string& path, std::string_view text);
  void CloseBuffer(const std::string& file);
  /// Replaces the buffer's text with `text` (already in CR LF line ends) in one
  /// plain write. Raises Exception when the host refuses the write or the text
  /// holds a NUL character, which the writer cannot carry.
  void SetBufferText(const std::string& file, const std::string& text);
  std::string BufferText(const std::string& file) const;

  /// The editor commands that the loaded packages declare, in menu order.
  std::vector<TEditorCommandInfo> Commands() const { return host_.EditorCommands(); }
  /// The declaring package's check of `itemName` on `lines` at line-list index `line`.
  TEditorCommandCheck Check(const std::string& itemName, const TStrings& lines, int line) const {
    return host_.CheckEditorCommand(itemName, lines, line);
  }
  /// What the packages' unit checks find in `lines`, and their outlines of them.
  std::vector<TUnitFinding> Findings(const TStrings& lines) const { return host_.UnitFindings(lines); }
  std::vector<TUnitSymbol> Outline(const TStrings& lines) const { return host_.UnitOutline(lines); }
  /// What the packages' navigation providers answer for a position (line and
  /// byte column from 0) of `text`, the whole text of a file named `file`.
  TNavigationAnswer Locate(TNavigationTarget target, const std::string& file, std::string_view text, int line,
                           int column) const {
    return host_.Locate(target, file, text, line, column);
  }

  /// Makes the buffer current, puts the cursor at the start of `line` (from
  /// 0), clicks the menu item `itemName` and answers the buffer's text after
  /// it. The change is then undone, so the buffer keeps the document's text;
  /// answers false in `restored` when undo could not give it back exactly.
  /// The other buffers the command changed come in Others, undone with it
  /// (one undo step); the files it read from disk are closed again.
  /// `expected` is the text the caller put in the buffer: when the buffer
  /// holds it, it stands for the text before the click instead of a copy.
  TCommandRun Run(const std::string& file, int line, const std::string& itemName, std::string_view expected,
                  bool& restored);

  TIdeHost& Host() { return host_; }

 private:
  TIdeHost host_;
  int buffers_ = 0;
};
