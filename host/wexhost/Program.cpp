// wexhost: the IDE host as a program. Parses the command line and hands each
// command to its own file; every failure ends here as a message and a status.
// Built as libwexhost_main.so, which the small wexhost executable (main.cpp)
// loads for every request it does not answer itself.

#include <malloc.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "ide/FileStore.h"
#include "wexhost/CommandLine.h"
#include "wexhost/Errors.h"
#include "wexhost/HostSession.h"
#include "wexhost/InputText.h"
#include "wexhost/JumpCommand.h"
#include "wexhost/Listings.h"
#include "wexhost/LspCommand.h"
#include "wexhost/RunCommand.h"
#include "wexhost/ScriptCommand.h"
#include "wexhost/SettingsStore.h"

namespace {

// A script file is read whole before the session starts, so that a missing
// one fails at once; standard input is read line by line as the session runs.
TScriptLines OpenScript(const std::string& name) {
  if (name == "-") return TScriptLines::OfDescriptor(STDIN_FILENO);
  try {
    return TScriptLines::OfText(ReadTextFile(name, name).Bytes);
  } catch (const EFileError& e) {
    throw EUserError("script: " + e.Message());
  }
}

// Writes a message of wexhost's own, with what it echoes of its input escaped.
void Report(const std::string& message) { std::cerr << "wexhost: " << EscapeControls(message) << '\n'; }

// Standard output could not take what was written (a full disk, a closed descriptor).
int WriteFailed() {
  Report("cannot write to standard output");
  return exFailed;
}

// A command works on a unit in blocks of its size (the read text, the
// editor's snapshot, the rewritten text) that live one after another. Taken
// from the heap rather than mapped one by one, and kept when freed, a later
// block reuses the pages of an earlier one instead of having the kernel fault
// in and zero new ones. Blocks over 32 MiB are still mapped, and more than
// 64 MiB free at the top of the heap is given back.
void TuneAllocatorForUnits() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int WexHostMain(int argc, char** argv) {
  TuneAllocatorForUnits();
  TCommandLine line;
  CLI::App& app = line.App;
  TSessionOptions& options = line.Session;
  TRunRequest& run = line.Request;

  // The help and the version are output too: one that cannot be written is a failure.
  auto shown = [&app](const CLI::Error& e) {
    const int status = app.exit(e);
    return std::cout.flush() ? status : WriteFailed();
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return shown(e);
  } catch (const CLI::CallForAllHelp& e) {
    return shown(e);
  } catch (const CLI::CallForVersion& e) {
    return shown(e);
  } catch (const CLI::ParseError& e) {
    // A word that is no command shows up as "a subcommand is required"; name the word instead.
    const std::vector<std::string> left = app.remaining();
    std::string message = e.what();
    if (app.get_subcommands().empty() && !left.empty() && left.front().rfind("-", 0) != 0)
      message = "unknown command '" + left.front() + "'";
    else if (app.get_subcommands().empty() && left.empty())
      message = "a command is required: run, jump, menu, experts, script or lsp";
    Report(message);
    std::cerr << "Run 'wexhost --help' for more information.\n";
    return exFailed;
  }
  line.Finish();

  int status = exRan;
  if (const std::string unkept = OpenSettingsStore(options); !unkept.empty()) Report(unkept);
  try {
    // The language server loads its packages itself, at initialize.
    if (*line.Lsp) return RunLspCommand(options);
    std::optional<TScriptLines> script;
    if (*line.Script) script = OpenScript(line.ScriptName);
    THostSession session(options);
    if (*line.Run) {
      status = RunCommand(session, run, std::cout, std::cerr);
    } else if (*line.Jump) {
      status = JumpCommand(session, line.JumpTo, std::cout, std::cerr);
    } else if (script) {
      status = RunScript(session, *script, line.ScriptName == "-" ? "<stdin>" : line.ScriptName, std::cout, std::cerr);
    } else if (*line.Menu) {
      std::cout << MenuListing(session.Host().MainMenu());
    } else if (*line.Experts) {
      std::cout << ExpertListing(session.Host().Experts());
    }
  } catch (const Exception& e) {
    std::cout.flush();
    Report(e.Message());
    return exFailed;
  } catch (const std::exception& e) {
    std::cout.flush();
    Report(e.what());
    return exFailed;
  }
  if (!std::cout.flush()) return WriteFailed();
  return status;
}
