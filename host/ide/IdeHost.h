#pragma once
// TIdeHost: the small, real IDE that packages run in, seen from the program
// (wexhost), the language server and tests. It owns the open modules with
// their editor buffers, the main menu, the registered experts and the loaded
// packages, and it serves them to packages through the IDE's interfaces
// (ota/ToolsAPI.h) while it runs. It is the one owner of files: reading one
// with its checks, the buffer's line-end style, "modified" and "saved", the
// atomic save that never overwrites a change made on disk since the read,
// and the errors (EFileError) that say why; wexhost only calls it.
//
//   TIdeHost host;
//   host.Start();                                  // ToolServices present from here
//   host.LoadDefaultPackages(libDir);              // the packages libDir/wex-packages names
//   host.OpenFile("demo.pas");                     // now the current file; EFileError when unreadable
//   host.PlaceCursor("demo.pas", 12, 5);           // EIdeError for a line past the end
//   TClickResult r = host.Click("Tools/Format Unit");    // a package's item, by caption path
//   if (r.Raised) show(r.Message);
//   host.SaveFile("demo.pas");                     // when modified; EFileError when refused
//   host.Stop();                                   // experts released, packages unloaded
//
// Only one host runs at a time (ToolServices is a global). Every operation
// below except Start, Running and the static lookups of the default
// packages needs a running host and raises EIdeError otherwise. File names given to the host are made
// absolute and normal (lexically) first; the host reports them that way.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ide/HostTypes.h"
#include "ide/NavigationProviders.h"
#include "ota/Types.h"
#include "ota/UnitInsightIntf.h"
#include "vcl/Strings.h"

/// A caption as the menu shows it: each & marker dropped, "&&" read as "&".
/// Example: "Save && &Close" -> "Save & Close"
std::string CaptionWithoutMarkers(std::string_view caption);

class TIdeHost {
 public:
  TIdeHost();
  ~TIdeHost();   // stops the host when it runs
  TIdeHost(const TIdeHost&) = delete;
  TIdeHost& operator=(const TIdeHost&) = delete;

  /// Starts: builds the main menu, installs ToolServices and the expert
  /// registrar. Raises EIdeError when a host already runs.
  void Start(const THostOptions& options = {});
  /// Stops: releases every expert (newest first), unloads the packages (newest
  /// first), closes every module, removes ToolServices. Nothing when not running.
  void Stop();
  bool Running() const;

  // --- Packages -------------------------------------------------------------
  /// Loads a package library by path: its required packages first (found
  /// beside it as lib<Name>.so unless already loaded), then its resources, then
  /// its Register. Loading a package that is loaded answers it again. Raises
  /// EPackageError with a clear message when the library is not a package, a
  /// requirement is missing, or Register raises; nothing of it stays loaded.
  TPackageSummary LoadPackage(const std::string& path);
  /// The file in a package folder that names its default packages: one
  /// library file name per line (e.g. libWexRun10.so), in load order; blank
  /// lines and lines starting with '#' are skipped. The build writes it.
  static constexpr const char* kDefaultPackageList = "wex-packages";
  /// Full names of the default packages that `dir`'s list names, in its
  /// order. Raises EPackageError when the list cannot be read or names
  /// something that is not a plain file name in `dir`.
  static std::vector<std::string> DefaultPackages(const std::string& dir);
  /// The default packages of `dir` that are present, in load order; none
  /// when `dir` has no readable list.
  static std::vector<std::string> FindDefaultPackages(const std::string& dir);
  /// True when `dir` has a readable list and every package it names is there.
  static bool HasDefaultPackages(const std::string& dir);
  /// Loads the default packages of `dir` in the list's order; raises
  /// EPackageError when the list is missing or bad, or a package is missing or refused.
  void LoadDefaultPackages(const std::string& dir);
  /// Releases the package's experts, unregisters its resources, closes its
  /// library. Raises EPackageError when it is not loaded or another loaded package requires it.
  void UnloadPackage(const std::string& name);
  std::vector<TPackageSummary> Packages() const;

  // --- Files and editor buffers ----------------------------------------------
  /// Opens a file into a module and editor buffer and makes it the current
  /// file; answers its full name. The file is read once; every CR LF, lone CR
  /// and lone LF becomes CR LF in the buffer; the file's first line end (LF
  /// when none) is kept for saving; other bytes are kept as they are. An open
  /// file is only made current. Raises EFileError naming `path` as given when
  /// it is missing, not a regular file, larger than 512 MiB, holds a NUL byte,
  /// or cannot be read (ide/FileStore.h).
  std::string OpenFile(const std::string& path);
  /// Opens a buffer from `text`, which never came from a file (a language
  /// server's document), under the file name `name` (made absolute like a
  /// path), and makes it current; answers its full name. Line ends are taken
  /// as OpenFile takes them; the buffer is unmodified. Nothing is read from or
  /// written to disk until it is saved; saving creates or replaces the file
  /// without comparing it (nothing of it was read). Every byte is taken, a NUL
  /// too (the writers refuse such text). Raises EIdeError when a module of
  /// that name is open.
  std::string OpenText(const std::string& name, std::string_view text);
  /// Full names of the open modules, in the order they were opened or created.
  std::vector<std::string> OpenFiles() const;
  bool IsOpen(const std::string& path) const;
  /// The file that GetCurrentFile answers ("" when none).
  std::string CurrentFile() const;
  /// Makes an open module current. Raises EIdeError when it is not open.
  void SetCurrentFile(const std::string& path);
  /// Cursor of the module's first view: line from 1, screen column from 1.
  void SetCursor(const std::string& path, int line, int column);
  /// SetCursor for a line and column a user named: raises EIdeError when the
  /// line is not one of the file's lines ("line 21 is past the end of U.pas
  /// (20 lines)"; an empty file has none, the empty rest after a final line end
  /// is none) or the column is outside 1 to 32767.
  void PlaceCursor(const std::string& path, int line, int column);
  TEditPos Cursor(const std::string& path) const;
  /// The editor's block, in character positions.
  void SetBlock(const std::string& path, TCharPos start, TCharPos after);
  /// The buffer's text (CR LF line ends).
  std::string BufferText(const std::string& path) const;
  /// The same without a copy: valid until the buffer changes or is closed.
  std::string_view BufferView(const std::string& path) const;
  /// The buffer's number of lines, as the editor counts them (a text that
  /// ends with a line end has an empty last line; an empty one has one line).
  int LineCount(const std::string& path) const;
  bool Modified(const std::string& path) const;
  TLineEndStyle LineEndStyle(const std::string& path) const;
  bool CanUndo(const std::string& path) const;
  bool CanRedo(const std::string& path) const;
  /// One undo step back / forward; false when there is none.
  bool Undo(const std::string& path);
  bool Redo(const std::string& path);
  /// The bytes that saving writes (the buffer in its file's line-end style):
  /// the buffer's own text when it is in that style (valid until the buffer
  /// changes), else `scratch` filled with the converted text.
  std::string_view SavedBytes(const std::string& path, std::string& scratch) const;
  /// The file's bytes on disk, which are still as they were read or last
  /// saved; raises EFileError when they cannot be read or changed since.
  std::string FileBytes(const std::string& path) const;
  /// Writes the buffer to its file in its line-end style, atomically and
  /// durably (ide/FileStore.h: a file beside it with its mode and owner,
  /// flushed, renamed over it, the folder flushed), when it is modified and
  /// its bytes differ from the file's; then it is unmodified. Answers whether
  /// it wrote. Raises EFileError and writes nothing when the file changed on
  /// disk since it was read ("U.pas changed on disk since it was read"), is
  /// read-only (without SaveReadOnly) or cannot be written; the buffer stays
  /// modified. File|Save raises the same errors.
  bool SaveFile(const std::string& path);
  /// SaveFile for several files together (a command's edits of a unit and
  /// of a file it includes): each is checked, and its new bytes written beside
  /// it, before any is replaced, so that a file that refuses (changed on
  /// disk, read-only, locked by another process) leaves every file as it
  /// was. `written` gets the full names of the files written, in order; when
  /// it raises EFileError (naming the file that failed), those written before
  /// the failure, which are none unless renaming a file failed.
  void SaveFiles(const std::vector<std::string>& paths, std::vector<std::string>& written);
  /// Writes the buffer's saved bytes to `target` (created or replaced as
  /// SaveFile replaces, the name as given in messages), whatever changed.
  /// When `target` is the module's own file this is SaveFile writing even an
  /// unmodified buffer.
  void SaveFileAs(const std::string& path, const std::string& target);
  /// SaveFile answering false instead of raising; with `force` an unmodified
  /// buffer is written too (the interfaces' Save(forceSave)).
  bool Save(const std::string& path, bool force = false);
  /// Closes the module without saving. Raises EIdeError when it is not open.
  void Close(const std::string& path);

  // --- Main menu ------------------------------------------------------------
  /// The menu bar (name "MainMenu1") with its top menus (FileMenu ...
  /// HelpMenu, and those that packages inserted) and their items.
  TMenuNodeInfo MainMenu() const;
  /// Finds the one item that `spec` names (ide/MenuLookup.h: a name, a caption
  /// with or without its & markers, or a path of them from a top menu joined by
  /// '/' or '|': "FileSaveItem", "Save", "&Save", "File/Save", "File|Save";
  /// case counts only while something matches exactly) and clicks
  /// that item. Nothing is clicked, and Message says why, for a spec that
  /// names no item or several, or an item that is disabled or hidden. A
  /// handler's exception is caught here.
  TClickResult Click(const std::string& spec);

  // --- Experts --------------------------------------------------------------
  std::vector<TExpertInfo> Experts() const;

  // --- Editor commands --------------------------------------------------------
  /// The editor commands that the loaded packages declared and whose items are
  /// in the main menu, in the menu's order (depth first).
  std::vector<TEditorCommandInfo> EditorCommands() const;
  /// What clicking the editor command `itemName` would do with the cursor at
  /// the start of line-list index `line` of `lines` (a buffer's lines, from
  /// 0), as the declaring package's check says; `lines` stay as they are. A
  /// check that raises gives coFails with its message. Raises EIdeError when
  /// `itemName` is no declared command.
  TEditorCommandCheck CheckEditorCommand(const std::string& itemName, const TStrings& lines, int line) const;

  // --- Navigation -------------------------------------------------------------
  /// Where `target` of the position (`line`, `column`, from 0) of `text`, the
  /// text of file `file`, is, as the first navigation provider that finds it
  /// says (ota/NavigationIntf.h); else Message says why there is none.
  TNavigationAnswer Locate(TNavigationTarget target, const std::string& file, std::string_view text, int line,
                           int column) const;
  // --- Unit checks and outlines (ota/UnitInsightIntf.h) ---------------------
  /// What every declared check finds in `lines`, checks in declaration order.
  /// A check that raises gives one error finding that names it instead.
  std::vector<TUnitFinding> UnitFindings(const TStrings& lines) const;
  /// The declarations every declared outline gives for `lines`, outlines in
  /// declaration order; one that raises gives nothing.
  std::vector<TUnitSymbol> UnitOutline(const TStrings& lines) const;

  class TState;   // the running host's state (host/ide internals)

 private:
  std::unique_ptr<TState> state_;
  TState& Need() const;   // the running state, or raises EIdeError
};
