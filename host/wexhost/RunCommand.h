#pragma once
// wexhost run FILE --line N [--col C] --click ITEM [--stdout | --diff] [--force]

#include <iosfwd>
#include <string>

#include "wexhost/HostSession.h"

struct TRunRequest {
  std::string File;
  int Line = 1;
  int Column = 1;
  std::string Item;
  enum TOutput { Save, Stdout, Diff } Output = Save;
};

/// Opens the file, places the cursor, clicks the item (each a TIdeHost call);
/// then saves the file (TIdeHost::SaveFile: when the buffer changed, refused
/// when the file changed on disk or is read-only) and writes one line to
/// `out` of what the command did ("Stacks.pas: Copy Method changed 8 lines
/// (+8 -0)", or "... changed nothing; the file is left as it was"), or writes the resulting
/// bytes (--stdout) or a unified diff against the file (--diff) to `out` and
/// leaves the file alone. Answers exRan, or exRaised when the clicked command
/// raised (nothing is written then). Raises EUserError or the host's
/// EIdeError for anything that stops it earlier.
///
/// A command may change other files too (an include file of the unit). They
/// are saved with the file, every one checked before any is written, each
/// with its own line after the file's; --diff writes a diff of each after
/// the file's; --stdout writes the file's text only, and one line to `err`
/// for each other file changed, which is not saved.
int RunCommand(THostSession& session, const TRunRequest& request, std::ostream& out, std::ostream& err);
