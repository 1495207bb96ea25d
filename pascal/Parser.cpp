#include "pascal/Parser.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "pascal/Lexer.h"
#include "pascal/ReadError.h"

namespace pascal {

namespace {

// Words that can never name anything (FPC and ObjFPC modes), sorted.
constexpr std::string_view kReserved[] = {
    "and", "array", "as", "asm", "begin", "case", "class", "const", "constructor", "destructor",
    "dispinterface", "div", "do", "downto", "else", "end", "except", "exports", "file", "finalization",
    "finally", "for", "function", "goto", "if", "implementation", "in", "inherited", "initialization",
    "interface", "is", "label", "library", "mod", "nil", "not", "object", "of",
    "operator", "or", "packed", "procedure", "program", "property", "raise", "record", "repeat", "resourcestring",
    "set", "shl", "shr", "string", "then", "threadvar", "to", "try", "type",
    "unit", "until", "uses", "var", "while", "with", "xor"};

// Reserved only in the ObjFPC and Delphi modes; elsewhere these name things.
constexpr std::string_view kObjPasReserved[] = {"as", "class", "dispinterface", "except", "finally", "is",
                                                 "on", "out", "raise", "try"};

bool IsReservedWord(std::string_view text) {
  if (text.size() > 16) return false;
  std::array<char, 16> buffer{};
  for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = Lower(text[i]);
  const std::string_view lower(buffer.data(), text.size());
  return std::binary_search(std::begin(kReserved), std::end(kReserved), lower);
}

std::string Quoted(const Token& t) {
  if (t.text.empty()) return "end of text";
  return "'" + std::string(t.text.substr(0, 40)) + "'";
}

}  // namespace

// ---- tokens -------------------------------------------------------------------

Parser::DepthGuard::DepthGuard(Parser& p) : parser(p) {
  if (++parser.depth_ > 256) {
    --parser.depth_;
    parser.Fail("declarations nested too deeply");
  }
}

bool Parser::Accept(std::string_view word) {
  if (!At(word)) return false;
  ++i_;
  return true;
}

const Token& Parser::Take() {
  if (AtEnd()) FailExpected("more text");
  return tokens_[i_++];
}

const Token& Parser::Expect(std::string_view word) {
  if (!At(word)) FailExpected("'" + std::string(word) + "'");
  return tokens_[i_++];
}

const Token& Parser::ExpectName() {
  const Token& t = Peek();
  if (!IsName(t)) FailExpected("a name");
  return tokens_[i_++];
}

void Parser::Fail(const std::string& what) const { throw ReadError(Peek().range.begin, what); }

void Parser::FailExpected(const std::string& what) const {
  throw ReadError(Peek().range.begin, "expected " + what + " but found " + Quoted(Peek()));
}

bool Parser::IsName(const Token& t) const {
  if (t.kind != TokenKind::Identifier) return false;
  if (t.escaped || !IsReservedWord(t.text)) return true;
  if (objPasWords_) return false;
  for (std::string_view w : kObjPasReserved)
    if (t.Is(w)) return true;
  return false;
}

bool Parser::DeclNameAhead(std::size_t ahead) const {
  const Token& t = Peek(ahead);
  if (IsName(t)) return true;
  if (t.kind != TokenKind::Identifier || !(AtAhead(ahead + 1, ":") || AtAhead(ahead + 1, ","))) return false;
  for (std::string_view w : kObjPasReserved)
    if (t.Is(w)) return true;
  return false;
}

const Token& Parser::ExpectDeclName() {
  if (!DeclNameAhead(0)) FailExpected("a name");
  return tokens_[i_++];
}

std::string Parser::Text(std::size_t from, std::size_t to) const {
  std::string text;
  to = std::min(to, tokens_.size());
  for (std::size_t k = from; k < to; ++k) {
    if (k > from && tokens_[k].range.begin.offset > tokens_[k - 1].range.end.offset) text += ' ';
    text += tokens_[k].text;
  }
  return text;
}

Range Parser::Span(std::size_t from, std::size_t to) const {
  if (from >= to || from >= tokens_.size()) return {Peek().range.begin, Peek().range.begin};
  return {tokens_[from].range.begin, tokens_[std::min(to, tokens_.size()) - 1].range.end};
}

Position Parser::EndOfPrevious() const {
  return i_ == 0 ? Peek().range.begin : tokens_[std::min(i_, tokens_.size()) - 1].range.end;
}

// ---- unit level ---------------------------------------------------------------

void Parser::ReadUnit() {
  ReadHeading();
  if (unit_.kind == UnitKind::Unit) {
    unit_.interfaceKeyword = Expect("interface").range;
    ReadDeclarations(UnitPart::Interface);
    unit_.implementationKeyword = Expect("implementation").range;
    ReadDeclarations(UnitPart::Implementation);
    if (At("initialization")) {
      unit_.initializationKeyword = Take().range;
      SkipStatements(true);
    }
    if (At("finalization")) {
      unit_.finalizationKeyword = Take().range;
      SkipStatements(false);
    } else if (!unit_.initializationKeyword && At("begin")) {
      unit_.beginKeyword = Take().range;
      SkipStatements(false);
    }
  } else {
    ReadDeclarations(UnitPart::Program);
    if (At("begin")) {
      unit_.beginKeyword = Take().range;
      SkipStatements(false);
    }
  }
  unit_.endKeyword = Expect("end").range;
  Expect(".");
}

std::string Parser::DottedName() {
  std::string name(ExpectName().Name());
  while (At(".") && Peek(1).kind == TokenKind::Identifier) {
    ++i_;
    name += '.';
    name += Take().Name();
  }
  return name;
}

void Parser::ReadHeading() {
  const bool isUnit = At("unit"), isProgram = At("program"), isLibrary = At("library");
  if (!isUnit && !isProgram && !isLibrary) {
    unit_.kind = UnitKind::Program;  // a program without heading
    return;
  }
  unit_.kind = isUnit ? UnitKind::Unit : isProgram ? UnitKind::Program : UnitKind::Library;
  ++i_;
  const std::size_t start = i_;
  unit_.name = DottedName();
  unit_.nameRange = Span(start, i_);
  if (isProgram && Accept("(")) {
    while (!At(")")) {
      ExpectName();
      if (!Accept(",")) break;
    }
    Expect(")");
  }
  SkipHints();
  Expect(";");
}

void Parser::ReadUses(UnitPart part) {
  const std::size_t start = i_;
  Expect("uses");
  UsesClause clause;
  clause.part = part;
  for (;;) {
    const std::size_t unitStart = i_;
    UsedUnit used;
    used.name = DottedName();
    if (Accept("in")) {
      if (Peek().kind != TokenKind::String) FailExpected("a file name");
      used.inFile = std::string(Take().text);
    }
    used.range = Span(unitStart, i_);
    clause.units.push_back(std::move(used));
    if (!Accept(",")) break;
  }
  Expect(";");
  clause.range = Span(start, i_);
  unit_.uses.push_back(std::move(clause));
}

void Parser::ReadDeclarations(UnitPart part) {
  for (;;) {
    if (At("uses")) {
      ReadUses(part);
    } else if (At("type")) {
      ++i_;
      ReadTypeSection(part, -1, 0);
    } else if (At("const") || At("resourcestring")) {
      ++i_;
      SkipConstSection();
    } else if (At("var") || At("threadvar")) {
      ++i_;
      SkipVarSection();
    } else if (At("property")) {
      // A unit-level property (`property errno: cint read GetErrno;`) is not modelled.
      ++i_;
      SkipExpression();
      Expect(";");
    } else if (At("label") || At("exports")) {
      ++i_;
      SkipExpression();
      Expect(";");
    } else if (AtRoutineStart()) {
      if (part == UnitPart::Interface) {
        unit_.declarations.push_back(ReadRoutineHeading(HeadingContext::UnitLevel));
      } else {
        unit_.routines.push_back(ReadRoutine());
      }
    } else {
      return;  // the caller expects what comes next
    }
  }
}

void Parser::SkipConstSection() {
  while (IsName(Peek()) && (AtAhead(1, "=") || AtAhead(1, ":"))) {
    ++i_;
    if (Accept(":")) SkipType(true);
    Expect("=");
    SkipExpression();
    Expect(";");
  }
}

void Parser::SkipVarSection() {
  while (DeclNameAhead(0) && (AtAhead(1, ":") || AtAhead(1, ","))) {
    ExpectDeclName();
    while (Accept(",")) ExpectDeclName();
    Expect(":");
    SkipType(true);
    if (Accept("=")) SkipExpression();
    SkipHints();
    Expect(";");
    // Variable modifiers: `cvar;`, `external name 'x';`, `public name 'y';`, `export;`.
    while ((At("cvar") || At("external") || At("public") || At("export") || At("weakexternal")) &&
           !AtAhead(1, ":") && !AtAhead(1, ",")) {
      ++i_;
      SkipExpression();
      Expect(";");
    }
  }
}

// Statements of an initialization/finalization part or the main block, up
// to the `end` (or `finalization`) at depth 0, which is not consumed.
void Parser::SkipStatements(bool stopAtFinalization) {
  int depth = 0;
  for (;;) {
    if (AtEnd()) FailExpected("'end'");
    const Token& t = Peek();
    if (t.Is("begin") || t.Is("case") || t.Is("try")) {
      ++depth;
    } else if (t.Is("asm")) {
      ++i_;
      SkipAsm();
      continue;
    } else if (t.Is("end")) {
      if (depth == 0) return;
      --depth;
    } else if (depth == 0 && stopAtFinalization && t.Is("finalization")) {
      return;
    }
    ++i_;
  }
}

Range Parser::SkipAsm() {
  while (!At("end")) {
    if (AtEnd()) FailExpected("'end' of the 'asm' block");
    ++i_;
  }
  return Take().range;
}

Range Parser::SkipBlock(const Token& opener) {
  if (opener.Is("asm")) return SkipAsm();
  int depth = 1;
  for (;;) {
    if (AtEnd()) FailExpected("'end'");
    const Token& t = Peek();
    if (t.Is("begin") || t.Is("case") || t.Is("try")) {
      ++depth;
    } else if (t.Is("asm")) {
      ++i_;
      SkipAsm();
      continue;
    } else if (t.Is("end") && --depth == 0) {
      return Take().range;
    }
    ++i_;
  }
}

void Parser::SkipExpression() {
  int depth = 0;
  for (;;) {
    if (AtEnd()) FailExpected("';'");
    const Token& t = Peek();
    if (t.Is("(") || t.Is("[")) {
      ++depth;
    } else if (t.Is(")") || t.Is("]")) {
      if (depth == 0) return;
      --depth;
    } else if (depth == 0 && t.Is(";")) {
      return;
    }
    ++i_;
  }
}

}  // namespace pascal
