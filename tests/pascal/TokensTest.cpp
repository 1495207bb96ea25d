// The tokenizer: token kinds and texts, positions over the three line ends,
// and the errors it raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Describe.h"
#include "pascal/ReadError.h"
#include "pascal/Tokens.h"
#include "pascal/TokensFrom.h"

namespace {

using namespace pascal;

// Writes each token as a letter for its kind and its exact text in parentheses, separated by
// spaces, so that a whole token list compares as one string. An identifier escaped with & gets E
// instead of I, and its text keeps the &.
std::string Kinds(const std::string& text) {
  std::string out;
  for (const Token& t : Tokenize(text)) {
    const char* kind = "?";
    switch (t.kind) {
      case TokenKind::Identifier: kind = t.escaped ? "E" : "I"; break;
      case TokenKind::Number: kind = "N"; break;
      case TokenKind::String: kind = "S"; break;
      case TokenKind::Symbol: kind = "Y"; break;
      case TokenKind::Comment: kind = "C"; break;
      case TokenKind::Directive: kind = "D"; break;
    }
    out += (out.empty() ? "" : " ") + std::string(kind) + "(" + std::string(t.text) + ")";
  }
  return out;
}

struct TokenCase {
  const char* name;
  const char* text;
  const char* tokens;
};

// Several cases depend on what stands next to a character. ^M joins a string when a quoted piece
// or a character code adjoins it, but alone it is a symbol and an identifier. "1..10" ends its
// first number before the dots. ">>" stays two tokens although "><" is one, so that nested generic
// arguments can close one by one. A mode directive in the text changes how the comments after it
// nest.
TEST(Tokens, KindsAndTexts) {
  const TokenCase cases[] = {
      {"identifiers keep their case", "Foo _bar x1", "I(Foo) I(_bar) I(x1)"},
      {"escaped identifier", "&begin &End", "E(&begin) E(&End)"},
      {"doubled quote", "'it''s'", "S('it''s')"},
      {"empty string", "''", "S('')"},
      {"character codes join pieces", "'a'#13#10'b' #$0D", "S('a'#13#10'b') S(#$0D)"},
      {"control characters next to a piece", "'a'^M^J ^M#10", "S('a'^M^J) S(^M#10)"},
      {"a lone caret is a symbol", "p^ ^Integer ^M", "I(p) Y(^) Y(^) I(Integer) Y(^) I(M)"},
      {"numbers", "12 1.5e-3 $FF %101 &17 1e5", "N(12) N(1.5e-3) N($FF) N(%101) N(&17) N(1e5)"},
      {"a range is not a real", "1..10", "N(1) Y(..) N(10)"},
      {"two-character symbols", ":= <> <= >= .. ** += ><", "Y(:=) Y(<>) Y(<=) Y(>=) Y(..) Y(**) Y(+=) Y(><)"},
      {"shift-like pairs stay apart for generics", "A<B<C>>", "I(A) Y(<) I(B) Y(<) I(C) Y(>) Y(>)"},
      {"three comment forms", "{a} (*b*) // c\nx", "C({a}) C((*b*)) C(// c) I(x)"},
      {"directives", "{$mode objfpc}(*$H+*)", "D({$mode objfpc}) D((*$H+*))"},
      {"comments nest by default", "{ a { b } c } x", "C({ a { b } c }) I(x)"},
      {"not in Delphi mode", "{$mode delphi}{ a { b } c", "D({$mode delphi}) C({ a { b }) I(c)"},
      {"(* nests in FPC mode", "(* a (* b *) c *) x", "C((* a (* b *) c *)) I(x)"},
      {"a brace inside (* does not count", "(* { *) x", "C((* { *)) I(x)"},
      {"any other byte is a symbol", "a \xC3\xA9 ?", "I(a) Y(\xC3) Y(\xA9) Y(?)"},
      {"byte order mark is skipped", "\xEF\xBB\xBFunit", "I(unit)"},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Kinds(c.text), c.tokens);
  }
}

// A // comment's end is searched for in windows of the text: comments of
// every length around a window's size, ended by each line end or by none.
TEST(Tokens, LineCommentEndsAtItsLineEndWhateverItsLength) {
  for (const std::size_t length : {0u, 1u, 250u, 253u, 254u, 255u, 256u, 600u}) {
    for (const std::string end : {"\r", "\n", "\r\n", ""}) {
      const std::string comment = "//" + std::string(length, '-');
      const std::string text = comment + end + "x\ry";
      const std::vector<Token> tokens = Tokenize(text);
      SCOPED_TRACE(std::to_string(length) + " bytes, end " + std::to_string(end.size()));
      ASSERT_EQ(tokens.size(), end.empty() ? 2u : 3u);
      EXPECT_EQ(tokens[0].text, end.empty() ? comment + "x" : comment);
      EXPECT_EQ(tokens.back().text, "y");
      EXPECT_EQ(tokens.back().range.begin.line, end.empty() ? 1 : 2);
    }
  }
}

TEST(Tokens, KeywordsCompareWithoutCase) {
  const std::vector<Token> tokens = Tokenize("PROCEDURE Class &class");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_TRUE(tokens[0].Is("procedure"));
  EXPECT_TRUE(tokens[1].Is("class"));
  // The & makes a reserved word an ordinary identifier, so Is must not take it for the keyword,
  // while Name gives it without the &.
  EXPECT_FALSE(tokens[2].Is("class"));
  EXPECT_EQ(tokens[2].Name(), "class");
}

TEST(Tokens, PositionsFollowEveryLineEnd) {
  // Lines: "a" CRLF, "b" CR, "c" LF, "  d"
  const std::string text = "a\r\nb\rc\n  d";
  const std::vector<Token> tokens = Tokenize(text);
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(pascal_test::At(tokens[0].range), "0:0-0:1");
  EXPECT_EQ(pascal_test::At(tokens[1].range), "1:0-1:1");
  EXPECT_EQ(pascal_test::At(tokens[2].range), "2:0-2:1");
  EXPECT_EQ(pascal_test::At(tokens[3].range), "3:2-3:3");
  EXPECT_EQ(tokens[3].range.begin.offset, 9u);
  // LineIndex agrees with the tokenizer everywhere.
  const LineIndex lines(text);
  EXPECT_EQ(lines.LineCount(), 4);
  for (const Token& t : tokens) {
    EXPECT_EQ(PositionAt(lines, t.range.begin.offset).line, t.range.begin.line);
    EXPECT_EQ(PositionAt(lines, t.range.begin.offset).column, t.range.begin.column);
  }
}

TEST(Tokens, LineIndexWithAHintAnswersAsWithout) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string(static_cast<std::size_t>(i % 5), 'x') + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
  const LineIndex lines(text);
  int hint = 0;
  // Forward, backward and far jumps, and beyond the end (clamped).
  for (std::size_t offset : {0ul, 1ul, 5ul, 6ul, 30ul, 2ul, 90ul, 91ul, 200ul, 3ul, 10000ul}) {
    SCOPED_TRACE(offset);
    const Position plain = PositionAt(lines, offset);
    const Position hinted = PositionAt(lines, offset, hint);
    EXPECT_EQ(hinted.line, plain.line);
    EXPECT_EQ(hinted.column, plain.column);
    EXPECT_EQ(hinted.offset, plain.offset);
    EXPECT_EQ(hint, plain.line);
  }
}

TEST(Tokens, MultiLineCommentMovesTheLine) {
  const std::vector<Token> tokens = Tokenize("{ one\r\ntwo\rthree }x");
  ASSERT_EQ(tokens.size(), 2u);
  // The end is exclusive and its column counts from the last line break inside the comment: "three
  // }" is 7 characters, so "x" starts at 2:7.
  EXPECT_EQ(pascal_test::At(tokens[0].range), "0:0-2:7");
  EXPECT_EQ(pascal_test::At(tokens[1].range), "2:7-2:8");
}

TEST(Tokens, DirectiveNameAndArgument) {
  const std::vector<Token> tokens = Tokenize("{$IfDef  Foo }(*$mode objfpc*){$R+}");
  ASSERT_EQ(tokens.size(), 3u);
  // The name comes back in lower case; the argument keeps its case but loses the blanks around it.
  // In {$R+} the name stops at the sign, which becomes the argument.
  EXPECT_EQ(DirectiveName(tokens[0]), "ifdef");
  EXPECT_EQ(DirectiveArgument(tokens[0]), "Foo");
  EXPECT_EQ(DirectiveName(tokens[1]), "mode");
  EXPECT_EQ(DirectiveArgument(tokens[1]), "objfpc");
  EXPECT_EQ(DirectiveName(tokens[2]), "r");
  EXPECT_EQ(DirectiveArgument(tokens[2]), "+");
}

// A branch the compiler may skip is never tokenized by it, so a string
// broken over two lines there is no error; nesting is counted by directive.
TEST(Tokens, StringsInsideConditionalBlocksEndAtTheLineEnd) {
  const std::vector<Token> tokens = Tokenize("{$IFDEF X}{$if Y}{$endif}w('a b\nc', 1);\n{$ENDIF}z");
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens.back().text, "z");
  // The inner {$endif} leaves one conditional open, so the string still ends quietly at the line
  // end. The quote on the next line then opens a second string, which takes the rest of that line
  // as token 7.
  EXPECT_EQ(tokens[5].text, "'a b");
  EXPECT_EQ(tokens[7].text, "', 1);");
}

TEST(Tokens, UnterminatedTextIsAnErrorAtItsStart) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"x {abc", "line 1, column 3: unterminated comment"},
      {"x\n  (* abc", "line 2, column 3: unterminated comment"},
      {"{$ifdef x", "line 1, column 1: unterminated compiler directive"},
      {"a := 'abc\nb", "line 1, column 6: unterminated string"},
      {"a := 'abc", "line 1, column 6: unterminated string"},
      {"{$ifdef x}{$ifdef y}{$endif}'a\n{$endif} 'b\n", "line 2, column 10: unterminated string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Tokenize(c.text);
      // Without this, a text that is wrongly accepted would pass the test unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ReadError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace

// From the start of any token outside the conditional blocks, with the mode
// in force there, the tokens up to any later token are those the whole
// text's tokens have there, over a byte order mark, the three line ends,
// comments that nest in one mode and not in the other, and strings in
// conditional blocks. From inside a block, a string that runs to its line's
// end is the error it is in a text that starts there.
TEST(TokensFrom, FromAnyTokenStartAsTheWholeTextHasThem) {
  const struct {
    const char* name;
    std::string text;
    std::string mode;  // the argument of the {$mode} in force from the second token on
    std::size_t upTo;  // the first token starts before this offset
  } cases[] = {
      {"nesting comments",
       "\xEF\xBB\xBFunit A;\r\n{ a { b } c } x := 'it''s';\n(* (* *) *) y\r{$ifdef N} s := 'open\n{$endif} z", "",
       std::string::npos},
      {"Delphi mode", "{$mode delphi}\r\nbegin { a { b } c := 1; (* (* *) d; // e\r\n #13#10 'x' end.", "delphi",
       std::string::npos},
      {"a mode switched on the way", "{$mode objfpc}\nbegin { { } } {$mode delphi} { { } x; end.", "objfpc", 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Token> whole = Tokenize(c.text);
    ASSERT_GE(whole.size(), 4u);
    int depth = 0;
    for (std::size_t first = 1; first < whole.size() && whole[first].range.begin.offset < c.upTo; ++first) {
      const std::string directive = DirectiveName(whole[first - 1]);
      depth += directive == "ifdef" ? 1 : directive == "endif" ? -1 : 0;
      if (depth > 0) continue;
      for (std::size_t last = first; last <= whole.size(); ++last) {
        const std::size_t end = last < whole.size() ? whole[last].range.begin.offset : c.text.size();
        const std::vector<Token> from = TokenizeFrom(c.text, whole[first].range.begin, end, c.mode);
        ASSERT_EQ(from.size(), last - first) << "from " << first << " to " << last;
        for (std::size_t i = 0; i < from.size(); ++i) {
          EXPECT_EQ(from[i].text, whole[first + i].text);
          EXPECT_TRUE(from[i].range == whole[first + i].range) << from[i].text;
          EXPECT_EQ(from[i].kind, whole[first + i].kind);
        }
      }
    }
  }
  const std::string open = "x; {$ifdef N} s := 'open\n{$endif} z";
  const Position inside{0, 14, 14};  // at "s", inside the block
  EXPECT_THROW(TokenizeFrom(open, inside, open.size(), ""), ReadError);
}
