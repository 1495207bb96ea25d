/*
 * Judges a field type by its text alone: whether a property can have it, and whether a name is a
 * reserved word. A scan takes the leading dotted name off the text; that name, in lower case, is
 * checked against the file types and the reserved words, and what follows it must be empty or one
 * bracketed argument list. No declaration is looked up, so an alias of a file type passes.
 */
#include "classtools/engine/PropertyType.h"

#include <array>

#include "classtools/engine/UnitSource.h"

namespace classtools {

namespace {

bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// Reads a dotted name at `at`; false when there is none.
bool DottedName(std::string_view s, std::size_t& at) {
  // The ampersand stays in the name the caller cuts out, so `&end` is not taken for the reserved
  // word `end`.
  if (at < s.size() && s[at] == '&') ++at;
  if (at >= s.size() || !IsIdentStart(s[at])) return false;
  while (true) {
    while (at < s.size() && IsIdentChar(s[at])) ++at;
    // A dot with no name after it ends the scan, and the caller then refuses the text because the
    // rest is neither empty nor starts with `<`.
    if (at + 1 < s.size() && s[at] == '.' && IsIdentStart(s[at + 1])) {
      ++at;
      continue;
    }
    return true;
  }
}

constexpr std::array<std::string_view, 6> kFileTypes = {"file", "text", "textfile", "system.text", "system.textfile",
                                                        "typedfile"};

}  // namespace

bool CanBePropertyType(std::string_view type) {
  std::string_view s = type;
  if (s.rfind("specialize ", 0) == 0) s.remove_prefix(11);
  std::size_t at = 0;
  if (!DottedName(s, at)) return false;
  const std::string name = LowerCase(s.substr(0, at));
  for (std::string_view f : kFileTypes)
    if (name == f) return false;
  // `string` is reserved yet names a type; `string[20]` gets past this check and fails below,
  // where `[` is not `<`.
  if (IsReservedWord(name) && name != "string") return false;
  if (at == s.size()) return true;
  // A specialisation: balanced angle brackets to the end.
  if (s[at] != '<' || s.back() != '>') return false;
  int depth = 0;
  for (std::size_t i = at; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '<') ++depth;
    // Depth may return to zero at the last character alone: `TMap<A,TList<B>>` goes 1, 2, 1, 0 and
    // ends there, while `TList<A>.TItem<B>` is refused at its first `>`.
    if (c == '>' && --depth == 0 && i + 1 != s.size()) return false;
    if (c == ';' || c == '[' || c == '(' || c == '^') return false;
  }
  return depth == 0;
}

bool IsReservedWord(std::string_view name) {
  static constexpr std::array<std::string_view, 64> kWords = {
      "and",       "array",      "as",          "asm",        "begin",       "case",       "class",
      "const",     "constructor", "destructor", "dispinterface", "div",      "do",         "downto",
      "else",      "end",        "except",      "exports",    "file",        "finalization", "finally",
      "for",       "function",   "goto",        "if",         "implementation", "in",     "inherited",
      "initialization", "inline", "interface",  "is",         "label",       "library",    "mod",
      "nil",       "not",        "object",      "of",         "operator",    "or",         "packed",
      "procedure", "program",    "property",    "raise",      "record",      "repeat",     "resourcestring",
      "set",       "shl",        "shr",         "string",     "then",        "threadvar",  "to",
      "try",       "type",       "unit",        "until",      "uses",        "var",        "while",
      "with",
  };
  const std::string lower = LowerCase(name);
  for (std::string_view w : kWords)
    if (lower == w) return true;
  return lower == "xor" || lower == "specialize" || lower == "generic" || lower == "self";
}

}  // namespace classtools
