#pragma once
// The language server of `wexhost lsp`: the editor commands that the loaded
// packages declare, as code actions on the cursor line of Object Pascal
// sources (.pas .pp .dpr .lpr .inc), and what their unit checks and outlines
// say (diagnostics with quick fixes, document and workspace symbols, folding
// ranges), served over the Language Server Protocol on a pair of streams.
//
//   LanguageServerOptions options;
//   options.Packages = TIdeHost::FindDefaultPackages(libDir);
//   return RunLanguageServer(std::cin, std::cout, options);
//
// Only protocol messages reach `out`; while the server runs, whatever is
// written to std::cout goes to the log instead, and so do the messages that
// the host's Application reports. See LspSession.h for the protocol choices.

#include <iosfwd>
#include <string>
#include <vector>

#include "ota/SourcePathsIntf.h"

struct LanguageServerOptions {
  /// Package libraries, loaded in this order when the client initializes
  /// (a package after those it requires). None loaded: the server offers no command.
  std::vector<std::string> Packages;
  /// The settings store for this run; "" keeps the current one.
  std::string RegistryFile;
  /// Diagnostics; nullptr writes them to standard error.
  std::ostream* Log = nullptr;
  /// Where the packages look for the sources a unit names; the client's
  /// initializationOptions {"unitPath": [...], "includePath": [...],
  /// "fpcSource": "..."} add folders after these (relative ones taken from the
  /// server's working folder), and its fpcSource replaces FpcSource unless
  /// FpcSourceFixed.
  TSourcePaths Sources;
  bool FpcSourceFixed = false;
};

/// Serves one session: reads requests from `in` until `exit` or the end of the
/// input, answers on `out`. Answers the process exit code: 0 when the client
/// shut the server down and then sent exit, 1 otherwise.
int RunLanguageServer(std::istream& in, std::ostream& out, const LanguageServerOptions& options);

/// The same on a file descriptor (standard input for `wexhost lsp`), and
/// SIGTERM and SIGINT end the session as the end of the input does: the
/// server stops between two messages, unloads its packages and answers 1, and
/// the log says which signal stopped it. A signal the caller ignores stays
/// ignored; the handlers are the caller's again on the way out.
int RunLanguageServerOnDescriptor(int inFd, std::ostream& out, const LanguageServerOptions& options);
