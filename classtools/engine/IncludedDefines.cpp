#include "classtools/engine/IncludedDefines.h"

#include <vector>

#include "pascal/Reader.h"
#include "pascal/Tokens.h"

namespace classtools {

namespace {

// Stops at the first character that cannot be in an identifier, so "Foo bar" gives "FOO" and an
// argument that starts with another character gives "".
std::string UpperWord(std::string_view argument) {
  std::string word;
  for (char c : argument) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) break;
    word += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return word;
}

// X of "defined(X)" and "defined X" as the whole expression, else "".
std::string DefinedSymbol(std::string_view argument) {
  std::string lower;
  for (char c : argument)
    if (c != ' ' && c != '\t') lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (!lower.starts_with("defined(") || !lower.ends_with(")")) return "";
  // Cuts off the 8 characters of "defined(" and the closing parenthesis: "Defined( Foo )" becomes
  // "defined(foo)", 12 long, and the 3 characters from index 8 are "foo".
  const std::string inner = lower.substr(8, lower.size() - 9);
  const std::string word = UpperWord(inner);
  // In "defined(a) and defined(b)" the word ends at the first parenthesis and is shorter than the
  // inner text, so a compound expression gives "".
  return word.size() == inner.size() ? word : "";
}

// Symbols the compiler sets for other targets, compilers or builds, and
// debugging switches: an include file of a unit does not define them.
bool IsTargetSymbol(const std::string& s) {
  static const std::set<std::string> kTargets = {
      "WINDOWS", "MSWINDOWS", "WIN32", "WIN64", "WINCE", "DARWIN", "MACOS", "MACOSX", "IOS", "BSD", "FREEBSD",
      "NETBSD", "OPENBSD", "DRAGONFLY", "SOLARIS", "SUNOS", "AIX", "HAIKU", "BEOS", "ANDROID", "GO32V2", "MSDOS",
      "DOS", "OS2", "EMX", "AMIGA", "MORPHOS", "AROS", "ATARI", "NETWARE", "NETWLIBC", "WII", "NDS", "GBA",
      "EMBEDDED", "WASI", "WASM", "JVM", "MSXDOS", "SYMBIAN", "QNX", "HASAMIGA", "DEBUG", "FPC_DEBUG", "CPU32",
      "CPU16", "CPU8", "CPUI386", "CPU386", "CPUARM", "CPUAARCH64", "CPUPOWERPC", "CPUPOWERPC64", "CPUSPARC",
      "CPUMIPS", "CPUM68K", "CPUAVR", "CPUI8086", "ENDIAN_BIG", "FPC_BIG_ENDIAN", "VER1", "VER2", "DELPHI",
      "FPC_REQUIRES_PROPER_ALIGNMENT"};
  // Comparisons are exact, so `s` must be in upper case, as UpperWord leaves it. The prefixes take
  // in versions and processors that the table does not list.
  return kTargets.count(s) != 0 || s.starts_with("VER") || s.starts_with("CPU") || s.starts_with("WIN") ||
         s.find("DEBUG") != std::string::npos;
}

}  // namespace

bool MayIncludeFiles(std::string_view text) {
  // "{$i" or "(*$i" followed by a blank or by "nclude", in any letter case.
  for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
    const bool opens = (at >= 1 && text[at - 1] == '{') || (at >= 2 && text[at - 1] == '*' && text[at - 2] == '(');
    if (!opens || at + 2 >= text.size() || (text[at + 1] != 'i' && text[at + 1] != 'I')) continue;
    const char next = text[at + 2];
    // Only the "n" is checked, so "{$INLINE ON}" answers true as well. That costs no more than a
    // token walk, which compares whole directive names.
    if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == 'n' || next == 'N') return true;
  }
  return false;
}

std::set<std::string> IncludedDefinesAround(const std::vector<pascal::Token>& tokens, int first, int last) {
  bool includes = false;
  std::set<std::string> named;      // by the unit's own {$define}/{$undef}
  std::vector<std::string> frames;  // per open block: its symbol while in its first branch, else ""
  std::vector<std::string> around;  // the blocks open at `first`
  std::set<std::string> inside;      // the symbols of blocks opening on the lines up to `last`
  for (const pascal::Token& t : tokens) {
    if (t.kind != pascal::TokenKind::Directive) continue;
    const std::string name = pascal::DirectiveName(t);
    const std::string_view argument = pascal::DirectiveArgument(t);
    // A sign after the short form, as in {$I+}, switches I/O checking and includes no file.
    if ((name == "i" || name == "include") && !argument.empty() && argument.front() != '+' &&
        argument.front() != '-') {
      includes = true;
    } else if (name == "define" || name == "undef") {
      named.insert(UpperWord(argument));
    } else if (name == "ifdef" || name == "if") {
      // A block is pushed even when its symbol is "", so that its closing directive pops the right
      // frame.
      frames.push_back(name == "if" ? DefinedSymbol(argument) : UpperWord(argument));
      // Blocks that open on line `first` or earlier are left to `around`, which drops those
      // already closed.
      if (t.range.begin.line > first && t.range.begin.line <= last) inside.insert(frames.back());
    } else if (name == "ifndef" || name == "ifopt" || name == "ifc") {
      // Defining the symbol of an {$ifndef} would close the block rather than open it, so none is
      // recorded.
      frames.push_back("");
    } else if (name == "else" || name == "elseif" || name == "elifdef" || name == "elifndef" || name == "elsec" ||
               name == "elifc") {
      // From here on the first branch's symbol would hide these lines, but the block itself stays
      // open until its end.
      if (!frames.empty()) frames.back().clear();
    } else if (name == "endif" || name == "ifend" || name == "endc") {
      if (!frames.empty()) frames.pop_back();
    }
    if (t.range.begin.line <= first) around = frames;
  }
  std::set<std::string> symbols;
  if (!includes) return symbols;
  inside.insert(around.begin(), around.end());
  const std::set<std::string> defaults = pascal::DefaultDefines();
  for (const std::string& s : inside)
    if (!s.empty() && !defaults.count(s) && !named.count(s) && !IsTargetSymbol(s)) symbols.insert(s);
  return symbols;
}

}  // namespace classtools
