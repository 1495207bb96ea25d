#pragma once
// `wexhost lsp`: the language server on standard input and output.

#include "wexhost/HostSession.h"

/// Runs the language server with the default packages and `options`' extra
/// ones. Standard output carries protocol messages only: anything else that
/// writes to file descriptor 1 while the server runs lands on standard error.
/// Answers the process's exit status (0 after shutdown and exit).
int RunLspCommand(const TSessionOptions& options);
