#pragma once
// The in-process IDE host as the language server uses it: the packages
// loaded, one editor buffer per open document, and a command run exactly as
// a menu click runs it.
//
// Buffers are modules of empty files in a private scratch directory (removed
// when the host goes); their text is set through a writer, so no document's
// text is ever written to disk and no user file is touched.

#include <string>
#include <string_view>
#include <vector>

#include "ide/IdeHost.h"

/// One item of the Stavik menu as the host shows it.
struct TStavikMenuItem {
  std::string Name;     ///< e.g. "CopyMethod"
  std::string Caption;  ///< with its & markers, e.g. "&Copy Method"
  bool Enabled = true;
};

/// What running a command gave.
struct TStavikRun {
  bool Raised = false;   ///< the command raised, or could not be run; the buffer keeps its text
  std::string Message;   ///< what the user is shown when Raised
  std::string Text;      ///< the buffer afterwards (CR LF line ends)
};

class TStavikHost {
 public:
  /// Starts the host and loads the package libraries in order. Raises
  /// EPackageError or EIdeError with the host's message; nothing stays running.
  explicit TStavikHost(const std::vector<std::string>& packages);
  ~TStavikHost();   // closes the buffers, stops the host, removes the scratch directory
  TStavikHost(const TStavikHost&) = delete;
  TStavikHost& operator=(const TStavikHost&) = delete;

  /// A new, empty buffer whose file name ends in `baseName`; answers the host's
  /// name for it.
  std::string OpenBuffer(std::string_view baseName);
  void CloseBuffer(const std::string& file);
  /// Replaces the buffer's text with `text` (already in CR LF line ends) in one
  /// plain write. Raises Exception when the host refuses the write or the text
  /// holds a NUL character, which the writer cannot carry.
  void SetBufferText(const std::string& file, std::string_view text);
  std::string BufferText(const std::string& file) const;

  /// The items of the "S&tavik" menu, top to bottom; none when it is absent.
  std::vector<TStavikMenuItem> StavikMenu() const;

  /// Makes the buffer current, puts the cursor at the start of `line` (from
  /// 0), clicks the menu item `itemName` and answers the buffer's text after
  /// it. The change is then undone, so the buffer keeps the document's text;
  /// answers false in `restored` when undo could not give it back exactly.
  TStavikRun Run(const std::string& file, int line, const std::string& itemName, bool& restored);

  TIdeHost& Host() { return host_; }

 private:
  TIdeHost host_;
  std::string scratch_;
  int buffers_ = 0;
};
