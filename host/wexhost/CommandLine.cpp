/*
 * Builds the CLI11 parser of wexhost and turns the parsed words into the values that the commands
 * run on. The constructor binds options to members of TCommandLine; AddCommand gives each command
 * its help footer, and AddSourcePathOptions adds the same search options to those whose packages
 * look for sources. Numbers pass through the parse as checked words, which Finish converts, so it
 * must run after a successful parse and before the requests or session options are used.
 */
#include "wexhost/CommandLine.h"

#include "wexhost/InputText.h"

#ifndef WEX_VERSION
// Used when the build defines no version; --version then prints "wexhost 0".
#define WEX_VERSION "0"
#endif

namespace {

// Where every command looks for its settings and packages.
constexpr const char* kFiles = R"(
Settings (the default author, the source paths) live in the file given by --registry, else
$WEX_REGISTRY, else $XDG_CONFIG_HOME/wex/registry.ini, else ~/.config/wex/registry.ini.
The null device as the store (--registry /dev/null) keeps nothing: no setting is
read and none is written. Where the store cannot be written (a missing or
read-only home), commands run so, with the defaults, and say it once.

Default packages: the libraries that the file wex-packages lists (one per line, in
load order), in the first of <wexhost's folder>/../lib (a build tree) and
<wexhost's folder>/../<libdir>/wex (an install) that holds the list and every package
it names; --package loads more after them.)";

// Where the packages of the commands that run them look for the sources a unit names.
constexpr const char* kSourcePaths = R"(

Source paths: the packages look for the units a unit uses and the files it
includes in the unit's own folder, then in each --unit-path (--include-path) DIR
in order, then in the folders of the setting unit-path (include-path) of section
Wexhost of the settings, separated by ';'; a relative DIR is taken from the
working folder. The Free Pascal sources are --fpc-source DIR, else the setting
fpc-source, else the newest /usr/share/fpcsrc/VERSION that holds rtl/; "" from
either means none. Free Pascal sources that are not a folder give status 2.)";

// Status 2 for a request that cannot start, as every command that loads the packages has it.
const std::string kCannotStart =
    "  2  a usage error, a package that cannot be loaded, a settings store that is not a\n"
    "     regular file (or is too large) or that another process keeps locked, standard\n"
    "     output that cannot be written";

// `lines` must end with a line end: kFiles starts with another, and together they make the blank
// line before "Settings". kSourcePaths starts with two because kFiles ends without one.
std::string ExitStatus(const std::string& lines) { return "Exit status:\n" + lines + kFiles; }

// kCannotStart stops in mid-sentence, so each footer that uses it adds its own ending and line
// end. These strings are initialized in the order they are defined, so kCannotStart has to stay
// above them.
const std::string kProgramFooter = ExitStatus(
    "  0  the command ran (whether or not it changed anything)\n"
    "  1  a clicked command raised (run, script), or the language server ended without\n"
    "     a shutdown request (lsp)\n"
    + kCannotStart + ", or\n"
    "     what the command could not do (each command's --help says which)\n"
    "Run 'wexhost COMMAND --help' for a command's options and exit status.\n");

const std::string kRunFooter = ExitStatus(
    "  0  the command ran (whether or not it changed anything); unless --stdout or\n"
    "     --diff, one line on standard output says what it did to the file, and one\n"
    "     more for each other file it changed, which is saved with it\n"
    "  1  the clicked command raised; its message is on standard error, the file untouched\n"
    + kCannotStart + ", an\n"
    "     unknown, ambiguous, disabled or hidden item, a line past the end of the file,\n"
    "     a file that cannot be read or saved, a file that changed on disk since it was\n"
    "     read or is read-only or whose attributes cannot be kept (see --force), a file\n"
    "     that another process keeps locked\n") + kSourcePaths;

const std::string kJumpFooter = ExitStatus(
    "  0  the place was written: FILE:LINE:COL, from 1\n"
    "  1  the line holds no declaration or body with a counterpart; standard error says why\n"
    + kCannotStart + ", a\n"
    "     file that cannot be read, a line past its end\n") + kSourcePaths;

// Shared by menu and experts, which get no source path options; that is why kSourcePaths is not
// added here.
const std::string kListingFooter = ExitStatus(
    "  0  the listing was written\n"
    + kCannotStart + "\n");

const std::string kScriptFooter = ExitStatus(
    "  0  every line ran\n"
    "  1  a clicked command raised; the script stops there, its message on standard error\n"
    + kCannotStart + ", a\n"
    "     script that cannot be read, a line that failed (an unknown command or item, a\n"
    "     bad argument, a file that cannot be read or saved); the script stops there and\n"
    "     standard error names its line\n") + kSourcePaths;

const std::string kLspFooter = ExitStatus(
    "  0  the client asked for shutdown, then sent exit\n"
    "  1  the input ended, exit came without shutdown, or SIGTERM or SIGINT stopped it\n"
    "  2  a usage error, standard output that cannot be set up\n") + kSourcePaths;

// A number option that takes plain decimal only (CLI11 itself also takes
// "0x0e", "+14" and " 14"): kept as its word, checked here, converted after parsing.
CLI::Validator PlainDecimalFrom(int min, int max) {
  // CLI11 takes an empty answer as acceptance and any other text as the error to report. For
  // --line, "+14" gives "'+14' is not a plain decimal number from 1 to 2147483647". The empty
  // description adds nothing to the type shown in the help.
  return CLI::Validator(
      [min, max](std::string& word) -> std::string {
        if (PlainDecimal(word, min, max)) return {};
        return "'" + word + "' is not a plain decimal number from " + std::to_string(min) + " to " +
               std::to_string(max);
      },
      "");
}

// A command's help: its own options, then the program's (which it takes
// too), then its exit statuses.
CLI::App* AddCommand(CLI::App& program, const std::string& name, const std::string& what,
                     const std::string& footer) {
  CLI::App* command = program.add_subcommand(name, what);
  command->footer(footer);
  // CLI11 prints the callback's text before the fixed footer, so the program's options stand above
  // the exit statuses. The callback runs only when help is asked for, and it holds `program` by
  // reference, so the parser must still be where it was made.
  command->footer([&program] {
    const CLI::Formatter format;   // the layout every help of CLI11 has
    std::string text = "Options of wexhost (before or after the command):\n";
    for (const CLI::Option* option : ProgramOptions(program)) text += format.make_option(option, false);
    return text;
  });
  return command;
}

}  // namespace

std::vector<const CLI::Option*> ProgramOptions(const CLI::App& program) {
  // Compared by pointer, so --version stays in the list and only the help flag drops out.
  return program.get_options([&program](const CLI::Option* option) { return option != program.get_help_ptr(); });
}

TCommandLine::TCommandLine()
    : App("wexhost: the IDE host; loads the Wex packages and runs their menu commands on files", "wexhost") {
  App.footer(kProgramFooter);
  App.set_version_flag("--version", std::string("wexhost ") + WEX_VERSION);
  // Exactly one command per call. Finish and the options that several commands share rely on this,
  // as they write to the same members.
  App.require_subcommand(1, 1);
  App.fallthrough();

  // A vector option would otherwise take several words at once. With extra arguments off, each
  // --package takes one PATH and leaves the words after it for the command.
  App.add_option("--package", Session.Packages, "Also load the package library PATH (repeatable)")
      ->type_name("PATH")
      ->allow_extra_args(false);
  App.add_option("--registry", Session.Registry, "The settings store (default: $WEX_REGISTRY, ...)")
      ->type_name("FILE");
  App.add_flag("--force", Session.Force,
               "Also save files without write permission (else refused as read-only), and files whose "
               "extended attributes cannot all be kept");

  Run = AddCommand(App, "run", "Open FILE, put the cursor on a line, click a menu item, save", kRunFooter);
  Run->add_option("FILE", Request.File, "The unit to edit")->required()->type_name("");
  // Bound to a string so that the check sees the word as typed. Finish converts it with the same
  // bounds, so change both places together.
  Run->add_option("--line", LineWord, "Cursor line, from 1")
      ->required()
      ->type_name("N")
      ->check(PlainDecimalFrom(1, 2147483647));
  // Optional, unlike --line: ColumnWord starts as "1", so Finish has a valid word to convert when
  // --col is left out.
  Run->add_option("--col", ColumnWord, "Cursor screen column, from 1 to 32767 (default 1)")
      ->type_name("C")
      ->check(PlainDecimalFrom(1, 32767));
  Run->add_option("--click", Request.Item,
                  "Menu item: name, caption (with or without its '&' markers), or path (Stavik/Copy Method)")
      ->required()
      ->type_name("ITEM");
  CLI::Option* toStdout =
      Run->add_flag("--stdout", WantStdout, "Write the resulting text to standard output, do not save");
  CLI::Option* toDiff = Run->add_flag("--diff", WantDiff, "Write a unified diff to standard output, do not save");
  // Giving both is a parse error, so Finish never has to choose between the two outputs.
  toStdout->excludes(toDiff);

  Jump = AddCommand(App, "jump",
                    "Print FILE:LINE:COL of the body of the declaration on a line, or of the declaration of the body",
                    kJumpFooter);
  Jump->add_option("FILE", JumpTo.File, "The unit")->required()->type_name("");
  // Has a word of its own, apart from run's --line, and goes to JumpTo.Line in Finish.
  Jump->add_option("--line", JumpLineWord, "The declaration's or body heading's line, from 1")
      ->required()
      ->type_name("N")
      ->check(PlainDecimalFrom(1, 2147483647));

  Menu = AddCommand(App, "menu", "List the main menu as a tree", kListingFooter);
  Experts = AddCommand(App, "experts", "List the registered experts", kListingFooter);
  Script = AddCommand(App, "script", "Run a session of commands from FILE ('-': standard input)", kScriptFooter);
  Script->add_option("FILE", ScriptName, "The script; one command a line")->required()->type_name("");
  Lsp = AddCommand(App, "lsp",
                   "Serve the editor commands of the loaded packages as code actions over the Language Server "
                   "Protocol (standard input and output)",
                   kLspFooter);
  // The same four commands set GiveSourcePaths in Finish; a command added to one list belongs in
  // the other, or its options would be parsed and then not used.
  for (CLI::App* command : {Run, Jump, Script, Lsp}) AddSourcePathOptions(command);
}

// The folders a command's packages search for the units and include files a
// unit names; the stored settings come after them.
void TCommandLine::AddSourcePathOptions(CLI::App* command) {
  // Every command binds these options to the same Session.Sources lists, which is harmless because
  // one command runs per call. Folders are kept in the order given, which is the search order.
  command->add_option("--unit-path", Session.Sources.UnitPath,
                      "Also look for used units in DIR (repeatable; before the setting unit-path)")
      ->type_name("DIR")
      ->allow_extra_args(false);
  command->add_option("--include-path", Session.Sources.IncludePath,
                      "Also look for include files in DIR (repeatable; before the setting include-path)")
      ->type_name("DIR")
      ->allow_extra_args(false);
  // All the --fpc-source options write to FpcSourceWord, but each command has its own option
  // object, so each pointer is kept for Finish to ask for its count.
  fpcSourceOptions_.push_back(
      command->add_option("--fpc-source", FpcSourceWord,
                          "The Free Pascal sources (default: the setting fpc-source, else the newest "
                          "/usr/share/fpcsrc/VERSION with rtl/; \"\" for none)")
          ->type_name("DIR"));
}

// The optionals are dereferenced without a test: a command that was parsed has its required
// --line, and the parser has already checked each word against these bounds. After a failed parse
// a word may be empty or malformed, so Finish must not be called then.
void TCommandLine::Finish() {
  if (*Run) {
    Request.Line = *PlainDecimal(LineWord, 1, 2147483647);
    Request.Column = *PlainDecimal(ColumnWord, 1, 32767);
  }
  if (*Jump) JumpTo.Line = *PlainDecimal(JumpLineWord, 1, 2147483647);
  // The count, not the word, decides: --fpc-source "" counts 1 and passes the empty word on, while
  // leaving the option out counts 0 and keeps FpcSource as it was.
  for (const CLI::Option* option : fpcSourceOptions_)
    if (option->count() > 0) Session.Sources.FpcSource = FpcSourceWord;
  // Stays false for menu and experts, so THostSession does not resolve source paths for them.
  Session.GiveSourcePaths = *Run || *Jump || *Script || *Lsp;
  // With neither flag, Output keeps the default that TRunRequest gives it.
  if (WantStdout) Request.Output = TRunRequest::Stdout;
  if (WantDiff) Request.Output = TRunRequest::Diff;
}
