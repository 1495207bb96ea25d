/*
 * Runs a script against one session, a line at a time, until a line fails or the lines run out.
 * RunScript trims and counts the lines, RunLine splits off the command word and finds it in a
 * table, and the table's function acts on the session and its current file. Failures travel as
 * exceptions up to RunScript, which adds the position; a raised click travels as a status instead.
 * The one state kept between lines besides the session is the record of files that clicks changed,
 * filled by click and used up by save.
 */
#include "wexhost/ScriptCommand.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "wexhost/ChangedFiles.h"
#include "wexhost/Errors.h"
#include "wexhost/InputText.h"
#include "wexhost/Listings.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
  const char* blanks = " \t\f\v";
  std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Takes off one surrounding pair only and knows no escapes: quotes further inside stay, and so
// does a lone quote, which is too short to be a pair.
std::string Unquoted(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// Plain decimal only: "+14", "0x0e" and "-1" are no line numbers.
int ParseNumber(std::string_view word, const char* what) {
  const std::optional<int> value = PlainDecimal(word, 0, INT_MAX);
  if (!value) throw EUserError(std::string(what) + " '" + std::string(word) + "' is not a number");
  return *value;
}

// The words are views into the caller's text, so that text must outlive them. Runs of blanks count
// as one separator because the rest is trimmed again on each round: "14   5" gives "14" and "5".
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  while (!(s = TrimBlanks(s)).empty()) {
    std::size_t end = s.find_first_of(" \t\f\v");
    words.push_back(s.substr(0, end));
    s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
  }
  return words;
}

// Lives for one RunScript call and is handed to every command; it refers to the session and the
// stream without owning them.
struct TScriptContext {
  THostSession& Session;
  std::ostream& Out;
  // Per file (full name), the other files that clicks on it changed, which
  // its `save` saves with it.
  std::map<std::string, std::vector<std::string>> ChangedWith;
};

// One command: what it takes after its name, and what it does.
enum class TArgument { None, Required, Optional };
struct TScriptCommand {
  std::string_view Name;
  TArgument Argument;
  // Answers exRan or exRaised; other failures leave as exceptions. All commands share this
  // signature, so those without an argument ignore the second parameter.
  int (*Run)(TScriptContext& c, const std::string& argument);
};

int Open(TScriptContext& c, const std::string& file) {
  c.Session.Host().OpenFile(file);
  return exRan;
}

int Cursor(TScriptContext& c, const std::string& argument) {
  const std::vector<std::string_view> words = Words(argument);
  // A quoted blank argument leaves no word at all.
  if (words.empty() || words.size() > 2) throw EUserError("cursor takes LINE [COL]");
  const int line = ParseNumber(words[0], "line");
  const int column = words.size() == 2 ? ParseNumber(words[1], "column") : 1;
  c.Session.Host().PlaceCursor(c.Session.Current(), line, column);
  return exRan;
}

int Click(TScriptContext& c, const std::string& item) {
  // Taken before the click, since the changes must be filed under the file that was current when
  // the command ran, even if the click makes another one current. It may be empty, and then
  // nothing is recorded.
  const std::string current = c.Session.Host().CurrentFile();
  const TClickResult click = c.Session.Click(item);
  if (!current.empty()) {
    std::vector<std::string>& with = c.ChangedWith[current];
    // Recorded before the status is answered, so a click that raised is covered too. The search
    // keeps a file from being listed twice when several clicks change it.
    for (const std::string& file : OtherChangedFiles(c.Session.Host(), click, current))
      if (std::find(with.begin(), with.end(), file) == with.end()) with.push_back(file);
  }
  return click.Raised ? exRaised : exRan;
}

int Undo(TScriptContext& c, const std::string&) {
  if (!c.Session.Host().Undo(c.Session.Current())) throw EUserError("nothing to undo");
  return exRan;
}

int Redo(TScriptContext& c, const std::string&) {
  if (!c.Session.Host().Redo(c.Session.Current())) throw EUserError("nothing to redo");
  return exRan;
}

int Print(TScriptContext& c, const std::string&) {
  std::string scratch;
  // The view may point into scratch, so scratch has to stay alive until the bytes are written.
  const std::string_view bytes = c.Session.Host().SavedBytes(c.Session.Current(), scratch);
  c.Out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return exRan;
}

// `save` also saves the files that clicks on the current file changed and
// that are still open and modified, all checked before any is written.
int Save(TScriptContext& c, const std::string& file) {
  TIdeHost& host = c.Session.Host();
  const std::string current = c.Session.Current();
  // With a name given, only the current file is written; the other changed files are neither saved
  // nor forgotten, and a later plain save still finds them.
  if (!file.empty()) {
    host.SaveFileAs(current, file);
    return exRan;
  }
  // The current file goes first and is included whether or not it is modified; the others must
  // pass the check below.
  std::vector<std::string> files{current}, shown{current};
  const auto with = c.ChangedWith.find(current);
  if (with != c.ChangedWith.end())
    for (const std::string& other : with->second)
      if (host.IsOpen(other) && host.Modified(other)) {
        files.push_back(other);
        shown.push_back(other);
      }
  if (files.size() == 1)
    host.SaveFile(current);
  else
    SaveTogether(host, files, shown);
  // Reached only when the save did not throw. The iterator is still valid here because nothing has
  // touched the map since the lookup.
  if (with != c.ChangedWith.end()) c.ChangedWith.erase(with);
  return exRan;
}

int Close(TScriptContext& c, const std::string&) {
  c.Session.Host().Close(c.Session.Current());
  return exRan;
}

int Menu(TScriptContext& c, const std::string&) {
  c.Out << MenuListing(c.Session.Host().MainMenu());
  return exRan;
}

int Experts(TScriptContext& c, const std::string&) {
  c.Out << ExpertListing(c.Session.Host().Experts());
  return exRan;
}

// RunLine checks the argument against this table before the call, so a Required command can count
// on a text that is not empty. Save alone is Optional and tells its two forms apart by the empty
// text.
constexpr TScriptCommand kCommands[] = {
    {"open", TArgument::Required, Open},     {"cursor", TArgument::Required, Cursor},
    {"click", TArgument::Required, Click},   {"undo", TArgument::None, Undo},
    {"redo", TArgument::None, Redo},         {"print", TArgument::None, Print},
    {"save", TArgument::Optional, Save},     {"close", TArgument::None, Close},
    {"menu", TArgument::None, Menu},         {"experts", TArgument::None, Experts},
};

// Expects a line that is already trimmed and not empty; a leading blank would make the command
// word empty. For "cursor 14 5" the first blank is at 6, which gives the word "cursor" and the
// argument "14 5".
int RunLine(TScriptContext& c, std::string_view line) {
  const std::size_t end = line.find_first_of(" \t\f\v");
  const std::string_view word = line.substr(0, end);
  const std::string argument =
      Unquoted(TrimBlanks(end == std::string_view::npos ? std::string_view{} : line.substr(end)));
  for (const TScriptCommand& command : kCommands) {
    if (command.Name != word) continue;
    // The test sees the argument after its quotes are gone, so undo "" is accepted as no argument,
    // while open "" is refused below.
    if (command.Argument == TArgument::None && !argument.empty())
      throw EUserError(std::string(word) + " takes no argument");
    if (command.Argument == TArgument::Required && argument.empty())
      throw EUserError(std::string(word) + " needs an argument");
    return command.Run(c, argument);
  }
  throw EUserError("unknown command '" + std::string(word) + "'");
}

}  // namespace

int RunScript(THostSession& session, TScriptLines& lines, const std::string& name, std::ostream& out,
              std::ostream& err) {
  TScriptContext context{session, out, {}};
  int number = 0;
  for (std::string line; lines.Next(line);) {
    // A view into line, valid until the next line is read into it.
    const std::string_view text = TrimBlanks(line);
    // Counted before blank lines and comments are skipped, so that messages give the position in
    // the script as its author sees it.
    ++number;
    if (text.empty() || text.front() == '#') continue;

    const std::string where = "wexhost: " + name + ":" + std::to_string(number) + ": " + std::string(text) + ": ";
    int status;
    try {
      status = RunLine(context, text);
    } catch (const Exception& e) {
      // Earlier output goes out before the message, which keeps the two in order when both streams
      // end up in the same place.
      out.flush();
      err << EscapeControls(where + e.Message()) << '\n';
      return exFailed;
    }
    if (status == exRaised) {
      out.flush();
      err << EscapeControls(where) << "the clicked command raised an exception\n";
      return exRaised;
    }
    out.flush();   // whoever feeds the script through a pipe sees each command's output
  }
  return exRan;
}
