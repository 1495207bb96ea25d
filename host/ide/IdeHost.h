#pragma once
// TIdeHost: the small, real IDE that packages run in, seen from the program
// (wexhost) and from tests. It owns the open modules with their editor
// buffers, the main menu, the registered experts and the loaded packages, and
// it serves them to packages through the IDE's interfaces (ota/ToolsAPI.h)
// while it runs.
//
//   TIdeHost host;
//   host.Start();                                  // ToolServices present from here
//   host.LoadDefaultPackages(libDir);              // the packages libDir/wex-packages names
//   host.OpenFile("demo.pas");                     // now the current file
//   host.SetCursor("demo.pas", 12, 5);
//   TClickResult r = host.Click("Tools/Format Unit");    // a package's item, by caption path
//   if (r.Raised) show(r.Message);
//   host.Save("demo.pas");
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

#include "ota/EditorCommandIntf.h"
#include "ota/Package.h"
#include "ota/Types.h"
#include "vcl/SysUtils.h"

WEX_DECLARE_EXCEPTION(EIdeError, Exception);      // misuse of the host or a file it cannot read
WEX_DECLARE_EXCEPTION(EPackageError, Exception);  // a package refused; the message says why

/// The line-end style of a file as it was opened; used when it is saved.
enum class TLineEndStyle { CRLF, LF, CR };

/// A caption as the menu shows it: each & marker dropped, "&&" read as "&".
/// Example: "Save && &Close" -> "Save & Close"
std::string CaptionWithoutMarkers(std::string_view caption);

/// One item of the main menu, with its submenu.
struct TMenuNodeInfo {
  std::string Name;
  std::string Caption;   // with its & markers
  std::string Hint;
  TIMenuFlags Flags;
  TShortCut ShortCut = 0;
  int GroupIndex = 0;
  bool FromPackage = false;  // inserted through the interfaces (a package's item)
  std::vector<TMenuNodeInfo> Children;
};

/// What a click did. A handler's exception is caught at the click and also
/// reported through Application->HandleException.
struct TClickResult {
  bool Found = false;    // an item matched and was clicked
  bool Raised = false;   // its handler raised
  std::string Message;   // the exception's message when Raised; why nothing was clicked when !Found
};

/// A registered expert as the host learned it at registration.
struct TExpertInfo {
  std::string Name, Author, Comment, Page;
  TExpertStyle Style = esStandard;
  TExpertState State;
  std::string IDString, MenuText;
  std::string Package;   // the package whose Register registered it; "" otherwise
  std::string MenuItemName;  // its item under the Help menu (standard experts), else ""
};

/// An editor command that a package declared (ota/EditorCommandIntf.h), as
/// its menu item shows it now.
struct TEditorCommandInfo {
  std::string ItemName;  // the menu item that runs it, e.g. "CopyMethod"
  std::string Caption;   // the item's caption, with its & markers
  bool Enabled = true;   // the item's mfEnabled flag
  std::string Package;   // the package whose Register declared it; "" otherwise
};

/// What an editor command's check says it would do at a line.
struct TEditorCommandCheck {
  TEditorCommandOutlook Outlook = coNoChange;
  std::string Message;   // what the command would show, when coFails
};

/// A loaded package.
struct TPackageSummary {
  std::string Name, Description, Path;
  TPackageKind Kind = TPackageKind::RunOnly;
  std::vector<std::string> Requires;
};

struct THostOptions {
  /// Where the host puts modules and projects that it names itself (Unit1.pas,
  /// Project1.dpr); "" for the current directory.
  std::string WorkDirectory;
};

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
  /// file; answers its full name. Every CR LF, lone CR and lone LF becomes
  /// CR LF in the buffer; the file's first line end (LF when none) is kept for
  /// saving; other bytes are kept as they are. An open file is only made
  /// current. Raises EIdeError when the file cannot be read.
  std::string OpenFile(const std::string& path);
  /// The same with `bytes` as the file's content, as the caller read it (for
  /// a caller that checks or keeps the bytes itself); the file is not read
  /// again. An open file is only made current and keeps its buffer.
  std::string OpenFile(const std::string& path, std::string_view bytes);
  /// Opens a buffer from `text`, which never came from a file (a language
  /// server's document), under the file name `name` (made absolute like a
  /// path), and makes it current; answers its full name. Line ends are taken
  /// as OpenFile takes them; the buffer is unmodified. Nothing is read from or
  /// written to disk until it is saved. Raises EIdeError when a module of that
  /// name is open, or when `text` holds a NUL byte (no file could carry it).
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
  /// Writes the buffer to its file in its line-end style, atomically (a
  /// temporary file beside it, then a rename; the file's mode is kept). An
  /// unmodified buffer is not written unless `force`. False when writing failed.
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

  class TState;   // the running host's state (host/ide internals)

 private:
  std::unique_ptr<TState> state_;
  TState& Need() const;   // the running state, or raises EIdeError
};
