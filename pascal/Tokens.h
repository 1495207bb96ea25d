#pragma once
// Tokens of Object Pascal source text.
//
// Identifiers keep their letter case; keywords are identifiers too and are
// recognised case-insensitively with Token::Is ("Procedure", "PROCEDURE" and
// "procedure" all are the keyword). An identifier written `&name` is never a
// keyword (Token::escaped). Strings are one token from the first piece to
// the last: 'it''s', #13#10, #$0D, 'a'#9'b' and ^M control characters next
// to a quoted or # piece ('a'^M, ^M#10). A lone ^X with no such neighbour
// is the symbol ^ and the identifier X (a pointer type or a dereference).
// Numbers: 123, 1.5e-3, $FF, %101, &17. Comments: { }, (* *) and // to the
// line end; { } and (* *) nest in the FPC and ObjFPC modes (the default) and
// not in the Delphi, TP and MacPas modes, switched by {$mode ...} as read.
// Compiler directives {$...} and (*$...*) are tokens of their own kind; a
// macro definition {$define NAME := ...} ends at the brace matching its opening.
// A UTF-8 byte order mark at the start is skipped (columns count its bytes).
// Any other character is a one-byte symbol; the tokenizer never refuses a
// character, only an unterminated comment, directive or string.

#include <string_view>
#include <vector>

#include "pascal/Token.h"

namespace pascal {

/// Every token of `text` in order, comments and directives included, no
/// white space; skipped {$ifdef} branches too (ReadUnit follows them, this
/// does not). Raises ReadError at an unterminated comment, directive or
/// string (a string ends at its line's end), but not at a string inside an
/// {$if} block, which may be a branch the compiler never tokenizes: there
/// the string ends at its line's end. The views point into `text`.
std::vector<Token> Tokenize(std::string_view text);

}  // namespace pascal
