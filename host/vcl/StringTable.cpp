/*
 * Turns a string table's text into a map, taking lexer tokens in threes (number, '=', string)
 * until the text ends.
 */
#include "vcl/StringTable.h"

#include <limits>

#include "vcl/FormLexer.h"
#include "vcl/Format.h"

std::map<int, std::string> ParseStringTable(std::string_view text, std::string_view sourceName) {
  TFormLexer lexer(text, sourceName, /*hashComments=*/true);
  std::map<int, std::string> table;
  for (;;) {
    TFormToken id = lexer.Next();
    if (id.Kind == TFormTokenKind::End) return table;
    if (id.Kind != TFormTokenKind::Integer) lexer.Fail(id.Line, "String number expected");
    // Checked before the cast to int below, which would turn 4294967297 into key 1.
    if (id.Integer < std::numeric_limits<int>::min() || id.Integer > std::numeric_limits<int>::max())
      lexer.Fail(id.Line, "String number out of range");
    TFormToken eq = lexer.Next();
    if (eq.Kind != TFormTokenKind::Symbol || eq.Symbol != '=') lexer.Fail(eq.Line, "'=' expected");
    TFormToken value = lexer.Next();
    if (value.Kind != TFormTokenKind::String) lexer.Fail(value.Line, "String expected");
    // emplace keeps the first entry and answers false for a repeated number, which is how
    // duplicates are noticed.
    if (!table.emplace(static_cast<int>(id.Integer), std::move(value.Text)).second)
      lexer.Fail(id.Line, Format("String %s defined twice", {std::to_string(id.Integer)}));
  }
}
