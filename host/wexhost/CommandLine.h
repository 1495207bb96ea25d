#pragma once
// wexhost's command line: the parser (CLI11) with every command and option,
// the help each command shows, and the values the parse fills in.

#include <string>

#include <CLI/CLI.hpp>

#include "wexhost/HostSession.h"
#include "wexhost/JumpCommand.h"
#include "wexhost/RunCommand.h"

/// The parser and what it fills in. Its options are bound to the members, so
/// it stays where it was made.
///
/// The options of wexhost itself (--package, --registry, --force, --version)
/// may stand before or after the command; each command's help lists them
/// after its own options, and ends with its own exit statuses.
struct TCommandLine {
  TCommandLine();
  TCommandLine(const TCommandLine&) = delete;
  TCommandLine& operator=(const TCommandLine&) = delete;

  CLI::App App;
  CLI::App* Run = nullptr;
  CLI::App* Jump = nullptr;
  CLI::App* Menu = nullptr;
  CLI::App* Experts = nullptr;
  CLI::App* Script = nullptr;
  CLI::App* Lsp = nullptr;

  TSessionOptions Session;
  TRunRequest Request;       // run's FILE and --click; Line, Column and Output after Finish
  std::string LineWord;      // --line and --col as given (plain decimal, checked by the parser)
  std::string ColumnWord = "1";
  bool WantStdout = false, WantDiff = false;
  std::string ScriptName;
  TJumpRequest JumpTo;       // jump's FILE; Line after Finish
  std::string JumpLineWord;
  std::string FpcSourceWord;  // --fpc-source as given; Session.Sources.FpcSource after Finish

  /// After a parse: run's and jump's lines, run's column and output from
  /// their words; the Free Pascal sources when a command was given them.
  void Finish();

 private:
  // Each command's --fpc-source, to tell "not given" from "given as empty".
  std::vector<const CLI::Option*> fpcSourceOptions_;
  void AddSourcePathOptions(CLI::App* command);
};

/// The options of wexhost itself that a command's help lists beside its own:
/// every option of the program but --help (each command has its own).
std::vector<const CLI::Option*> ProgramOptions(const CLI::App& program);
