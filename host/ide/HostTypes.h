#pragma once
// The values that TIdeHost's operations take and answer, and its errors
// (ide/IdeHost.h). The parts of the host build on these without seeing the
// host itself.

#include <functional>
#include <string>
#include <vector>

#include "ota/EditorCommandIntf.h"
#include "ota/Package.h"
#include "ota/Types.h"
#include "vcl/SysUtils.h"

WEX_DECLARE_EXCEPTION(EIdeError, Exception);      // misuse of the host, or a request it refuses (a line past the end)
/// A file that cannot be read or saved; the message names it as its opener
/// did and says why ("cannot open 'U.pas': is a directory", "U.pas is read-only").
WEX_DECLARE_EXCEPTION(EFileError, EIdeError);
WEX_DECLARE_EXCEPTION(EPackageError, Exception);  // a package refused; the message says why

/// The line-end style of a file as it was opened; used when it is saved.
enum class TLineEndStyle { CRLF, LF, CR };

/// One item of the main menu, with its submenu.
struct TMenuNodeInfo {
  std::string Name;
  std::string Caption;   // with its & markers
  std::string Hint;
  TIMenuFlags Flags;
  TShortCut ShortCut = 0;
  int GroupIndex = 0;
  bool FromPackage = false;  // inserted through the interfaces (a package's item)
  bool NoHandler = false;    // not a submenu's item, and its package says a click runs nothing
  std::vector<TMenuNodeInfo> Children;
};

/// What a click did. A handler's exception is caught at the click and also
/// reported through Application->HandleException.
struct TClickResult {
  bool Found = false;    // an item matched and was clicked
  bool Raised = false;   // its handler raised
  std::string Message;   // the exception's message when Raised; why nothing was clicked when !Found
  std::string Caption;   // the clicked item's caption, with its & markers, when Found
  std::string Package;   // the package that inserted the clicked item; "" for the IDE's own
  bool Unhandled = false;  // a plain item whose package said the click had no handler to run
  /// Full names of the files whose buffer text the click changed, in the
  /// order their modules were opened: files open before it, and those it
  /// opened from disk (TIToolServices::OpenModule); not a module it created.
  std::vector<std::string> ChangedFiles;
  /// Full names of the files the click read from disk into new modules
  /// (TIToolServices::OpenModule, OpenFile), changed or not, in that order.
  std::vector<std::string> OpenedFiles;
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
  std::string ItemName;  // the menu item that runs it, e.g. "FormatLineItem"
  std::string Caption;   // the item's caption, with its & markers
  bool Enabled = true;   // the item's mfEnabled flag
  bool Visible = true;   // the item's mfVisible flag (a click refuses a hidden item)
  std::string Package;   // the package whose Register declared it; "" otherwise
};

/// What an editor command's check says it would do at a line.
struct TEditorCommandCheck {
  TEditorCommandOutlook Outlook = coNoChange;
  std::string Message;   // what the command would show, when coFails (or coNotHere)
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
  /// Saves also replace files without write permission (wexhost --force);
  /// otherwise such a save fails with "FILE is read-only".
  bool SaveReadOnly = false;
  /// Where the packages' notices (ShowNotice) go; dropped when empty.
  std::function<void(const std::string&)> OnNotice = nullptr;
};
