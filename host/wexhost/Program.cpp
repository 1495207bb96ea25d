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
#include "wexhost/Errors.h"
#include "wexhost/HostSession.h"
#include "wexhost/InputText.h"
#include "wexhost/Listings.h"
#include "wexhost/LspCommand.h"
#include "wexhost/RunCommand.h"
#include "wexhost/ScriptCommand.h"
#include "wexhost/SettingsStore.h"

#ifndef WEX_VERSION
#define WEX_VERSION "0"
#endif

namespace {

constexpr const char* kFooter = R"(Exit status:
  0  the command ran (whether or not it changed anything)
  1  the clicked command raised; its message is on standard error, the file untouched
  2  a usage error, an unknown, ambiguous, disabled or hidden item, a line past the
     end of the file, a file that cannot be read or saved, a file that changed on
     disk since it was read or is read-only (see --force), a package that cannot be
     loaded, a settings store that is not a regular file (or is too large), a
     file or a settings store that another process keeps locked

Settings (the default author) live in the file given by --registry, else
$WEX_REGISTRY, else $XDG_CONFIG_HOME/wex/registry.ini, else ~/.config/wex/registry.ini.
The null device as the store (--registry /dev/null) keeps nothing: no setting is
read and none is written. Where the store cannot be written (a missing or
read-only home), commands run so, with the defaults, and say it once.

Default packages: the libraries that the file wex-packages lists (one per line, in
load order), in the first of <wexhost's folder>/../lib (a build tree) and
<wexhost's folder>/../<libdir>/wex (an install) that holds the list and every package
it names; --package loads more after them.)";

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

// A number option that takes plain decimal only (CLI11 itself also takes
// "0x0e", "+14" and " 14"): kept as its word, checked here, converted after parsing.
CLI::Validator PlainDecimalFrom(int min, int max) {
  return CLI::Validator(
      [min, max](std::string& word) -> std::string {
        if (PlainDecimal(word, min, max)) return {};
        return "'" + word + "' is not a plain decimal number from " + std::to_string(min) + " to " +
               std::to_string(max);
      },
      "");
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
  CLI::App app{"wexhost: the IDE host; loads the Wex packages and runs their menu commands on files", "wexhost"};
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("wexhost ") + WEX_VERSION);
  app.require_subcommand(1, 1);
  app.fallthrough();

  TSessionOptions options;
  app.add_option("--package", options.Packages, "Also load the package library PATH (repeatable)")
      ->type_name("PATH")
      ->allow_extra_args(false);
  app.add_option("--registry", options.Registry, "The settings store (default: $WEX_REGISTRY, ...)")
      ->type_name("FILE");
  app.add_flag("--force", options.Force,
               "Also save files without write permission (else refused as read-only), and files whose "
               "extended attributes cannot all be kept");

  TRunRequest run;
  CLI::App* runCmd = app.add_subcommand("run", "Open FILE, put the cursor on a line, click a menu item, save");
  runCmd->add_option("FILE", run.File, "The unit to edit")->required()->type_name("");
  std::string lineWord, columnWord = "1";
  runCmd->add_option("--line", lineWord, "Cursor line, from 1")
      ->required()
      ->type_name("N")
      ->check(PlainDecimalFrom(1, 2147483647));
  runCmd->add_option("--col", columnWord, "Cursor screen column, from 1 to 32767 (default 1)")
      ->type_name("C")
      ->check(PlainDecimalFrom(1, 32767));
  runCmd->add_option("--click", run.Item, "Menu item: name, caption (with or without its '&' markers), or path (Stavik/Copy Method)")
      ->required()
      ->type_name("ITEM");
  bool wantStdout = false, wantDiff = false;
  CLI::Option* toStdout =
      runCmd->add_flag("--stdout", wantStdout, "Write the resulting text to standard output, do not save");
  CLI::Option* toDiff = runCmd->add_flag("--diff", wantDiff, "Write a unified diff to standard output, do not save");
  toStdout->excludes(toDiff);

  app.add_subcommand("menu", "List the main menu as a tree");
  app.add_subcommand("experts", "List the registered experts");
  std::string scriptName;
  CLI::App* scriptCmd = app.add_subcommand("script", "Run a session of commands from FILE ('-': standard input)");
  scriptCmd->add_option("FILE", scriptName, "The script; one command a line")->required()->type_name("");
  CLI::App* lspCmd = app.add_subcommand("lsp", "Serve the editor commands of the loaded packages as code actions over the Language Server Protocol (standard input and output)");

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
      message = "a command is required: run, menu, experts, script or lsp";
    Report(message);
    std::cerr << "Run 'wexhost --help' for more information.\n";
    return exFailed;
  }
  if (*runCmd) {
    run.Line = *PlainDecimal(lineWord, 1, 2147483647);
    run.Column = *PlainDecimal(columnWord, 1, 32767);
  }
  if (wantStdout) run.Output = TRunRequest::Stdout;
  if (wantDiff) run.Output = TRunRequest::Diff;

  int status = exRan;
  if (const std::string unkept = OpenSettingsStore(options); !unkept.empty()) Report(unkept);
  try {
    // The language server loads its packages itself, at initialize.
    if (*lspCmd) return RunLspCommand(options);
    std::optional<TScriptLines> script;
    if (*scriptCmd) script = OpenScript(scriptName);
    THostSession session(options);
    if (*runCmd) {
      status = RunCommand(session, run, std::cout);
    } else if (script) {
      status = RunScript(session, *script, scriptName == "-" ? "<stdin>" : scriptName, std::cout, std::cerr);
    } else if (app.got_subcommand("menu")) {
      std::cout << MenuListing(session.Host().MainMenu());
    } else if (app.got_subcommand("experts")) {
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
