// What the reader cannot follow: a ReadError whose message names the place
// (1-based line and column) and which carries it 0-based.
#include <gtest/gtest.h>

#include "Describe.h"

namespace {

using namespace pascal;
using pascal_test::ErrorOf;

TEST(Errors, MessageNamesLineAndColumn) {
  const struct {
    const char* name;
    const char* text;
    // The full message, "no error" for a text the reader accepts, or empty where any error will
    // do.
    const char* message;
  } cases[] = {
      {"empty text", "", "line 1, column 1: expected 'end' but found end of text"},
      {"missing interface", "unit U;\nimplementation end.", "line 2, column 1: expected 'interface' but found 'implementation'"},
      {"class without end", "unit U; interface type\n  TFoo = class\n    A: Integer;\nimplementation end.",
       "line 4, column 1: unexpected 'implementation' in the declaration of TFoo, expected 'end'"},
      {"field without type", "unit U; interface type TFoo = class\n  A;\nend; implementation end.",
       "line 2, column 3: unexpected 'A' in the declaration of TFoo, expected 'end'"},
      {"body without end", "unit U; interface implementation\nprocedure P;\nbegin\n  if X then begin\n",
       "line 5, column 1: expected 'end' but found end of text"},
      {"unterminated comment", "unit U; interface\n  { open\nimplementation end.", "line 2, column 3: unterminated comment"},
      {"unterminated string", "unit U; interface const S = 'abc;\nimplementation end.",
       "line 1, column 29: unterminated string"},
      {"if without endif", "unit U; interface\n{$ifdef UNIX}\nimplementation end.",
       "line 2, column 1: {$if} without {$endif}"},
      {"endif without if", "unit U; interface\n  {$endif}\nimplementation end.", "line 2, column 3: {$endif} without {$if}"},
      {"if left open after the end is not read", "unit U; interface implementation end.\n{$ifdef A} notes", "no error"},
      {"an endif right after the end closes its if", "{$ifdef UNIX} unit U; interface implementation end.\n{$endif}\n",
       "no error"},
      {"an if closed only after further text is open",
       "unit U; interface implementation {$ifdef UNIX} end. x {$endif}", "line 1, column 34: {$if} without {$endif}"},
      {"nor is a comment left open", "unit U; interface implementation end.\n{ notes", "no error"},
      {"else twice", "unit U; {$ifdef A}{$else}{$else}{$endif} interface implementation end.",
       "line 1, column 26: {$else} without {$if}"},
      {"missing final dot", "unit U; interface implementation end", "line 1, column 37: expected '.' but found end of text"},
      {"heading without semicolon", "unit U; interface type TFoo = class procedure Run end2; end; implementation end.",
       "line 1, column 51: expected ';' but found 'end2'"},
      {"bad parameter", "unit U; interface procedure P(const: Integer); implementation end.",
       "line 1, column 36: expected a name but found ':'"},
      {"routine without begin", "unit U; interface implementation procedure P; X := 1; end; end.",
       "line 1, column 47: expected 'begin' but found 'X'"},
      {"deep nesting", "unit U; interface type T = record case Byte of 0: (", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = ErrorOf(c.text);
    // An empty expectation asks only that some error is raised and leaves its wording and place
    // open.
    if (*c.message == '\0') {
      EXPECT_NE(message, "no error");
    } else {
      EXPECT_EQ(message, c.message);
    }
  }
}

// The error is at X, where the third line has 17 characters before it. The two lines above take 9
// and 11 bytes with their CR LF, so the offset is 9 + 11 + 17 = 37. The place in where counts from
// 0, while line(), column() and the message count from 1, hence 2 and 17 against 3 and 18.
TEST(Errors, CarriesThePlaceZeroBased) {
  try {
    ReadUnit("unit U;\r\ninterface\r\n  type T = class X end;\r\nimplementation end.");
    // FAIL returns from the test and does not throw a ReadError, so the handler below cannot
    // swallow it.
    FAIL() << "no error";
  } catch (const ReadError& e) {
    EXPECT_EQ(e.where.line, 2);
    EXPECT_EQ(e.where.column, 17);
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.column(), 18);
    EXPECT_EQ(e.where.offset, 37u);
    // rfind with start position 0 can match only at the beginning, which makes this a test for a
    // prefix.
    EXPECT_EQ(std::string(e.what()).rfind("line 3, column 18: ", 0), 0u);
    EXPECT_FALSE(e.reason.empty());
  }
}

TEST(Errors, MacrosThatMultiplyAreAnErrorNotAHang) {
  // Each level multiplies by 8: expanding A would give 8^8 tokens.
  std::string text = "unit U; interface\n";
  const char* names = "ABCDEFGHI";
  // Defines A to H, each as eight uses of the next letter. The last letter, I, is never defined
  // and ends the chain as a plain name.
  for (int level = 0; level < 8; ++level) {
    text += std::string("{$define ") + names[level] + " :=";
    for (int k = 0; k < 8; ++k) text += std::string(" ") + names[level + 1];
    text += "}\n";
  }
  text += "type T = A;\nimplementation end.";
  EXPECT_EQ(ErrorOf(text), "line 10, column 10: macro expansion too large");
}

// Each repetition opens a record inside the field type of the one before, 5000 levels deep. A
// reader that recursed without a limit could use up the stack and end the whole test process, so
// getting any ReadError back is what counts here.
TEST(Errors, NestingTooDeepIsAnErrorNotACrash) {
  std::string text = "unit U; interface type T = ";
  for (int i = 0; i < 5000; ++i) text += "record A: ";
  EXPECT_NE(ErrorOf(text), "no error");
  // The same depth through another path of the reader: variant parts nested inside variant parts,
  // within a single record.
  std::string cases = "unit U; interface type T = record case Byte of ";
  for (int i = 0; i < 5000; ++i) cases += "0: (case Byte of ";
  EXPECT_NE(ErrorOf(cases), "no error");
}

}  // namespace
