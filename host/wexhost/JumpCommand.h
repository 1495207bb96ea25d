#pragma once
// wexhost jump FILE --line N

#include <iosfwd>
#include <string>

#include "wexhost/HostSession.h"

struct TJumpRequest {
  std::string File;
  int Line = 1;  ///< from 1
};

/// Opens the file and asks the host's navigation providers for the
/// counterpart of the declaration or body on line `Line` (TIdeHost::Locate):
/// writes "FILE:LINE:COL" (from 1; FILE as given when it is the file itself)
/// and a line end to `out` and answers exRan, or writes the providers' reason
/// to `err` and answers exRaised when there is none. Raises EUserError or
/// the host's errors for a file that cannot be read or a line past its end.
int JumpCommand(THostSession& session, const TJumpRequest& request, std::ostream& out, std::ostream& err);
