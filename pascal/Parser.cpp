#include "pascal/Parser.h"

#include <algorithm>
#include <cstdint>

#include "pascal/Lexer.h"
#include "pascal/ReadError.h"
#include "pascal/WordSet.h"

namespace pascal {

namespace {

// Words that name nothing in some mode: those of every mode, and those that
// only some modes (or mode switches) reserve, as the compiler reads them.
constexpr std::string_view kReserved[] = {
    "and", "array", "as", "asm", "begin", "case", "class", "const", "constructor", "cppclass", "destructor",
    "dispinterface", "div", "do", "downto", "else", "end", "except", "exports", "file", "finalization",
    "finally", "for", "function", "goto", "if", "implementation", "in", "inherited", "initialization",
    "interface", "is", "label", "library", "mod", "nil", "not", "object", "of",
    "operator", "or", "packed", "procedure", "program", "property", "raise", "record", "repeat", "resourcestring",
    "set", "shl", "shr", "string", "then", "threadvar", "to", "try", "type",
    "unit", "until", "uses", "var", "while", "with", "xor"};

// The words of kReserved that a mode may leave free, by the group that
// reserves them: the class words (mode switch `class`), the exception words
// (`exceptions`), `initialization`/`finalization` (`initfinal`), `property`
// (`properties`), and `operator` and `cppclass`, which only the FPC and
// ObjFPC modes reserve.
enum ReservedGroup : unsigned {
  kClassWords = 1,
  kExceptionWords = 2,
  kInitFinalWords = 4,
  kPropertyWord = 8,
  kFpcWords = 16,
};

struct GroupWord {
  std::string_view word;
  ReservedGroup group;
};

constexpr GroupWord kGroupWords[] = {
    {"as", kClassWords},         {"class", kClassWords},         {"dispinterface", kClassWords},
    {"is", kClassWords},         {"except", kExceptionWords},    {"finally", kExceptionWords},
    {"raise", kExceptionWords},  {"try", kExceptionWords},       {"initialization", kInitFinalWords},
    {"finalization", kInitFinalWords}, {"property", kPropertyWord}, {"operator", kFpcWords},
    {"cppclass", kFpcWords},
};

// Reserved only in the ObjFPC and Delphi modes; elsewhere these name things.
constexpr std::string_view kObjPasReserved[] = {"as", "class", "dispinterface", "except", "finally", "is",
                                                 "on", "out", "raise", "try"};

constexpr WordSet kReservedWords(kReserved);

bool IsReservedWord(std::string_view text) { return kReservedWords.Has(text); }

// The groups a mode reserves. A unit that names no mode is read as ObjFPC,
// as the projects of both IDEs compile their units.
unsigned GroupsOf(Mode mode) {
  const unsigned all = kClassWords | kExceptionWords | kInitFinalWords | kPropertyWord | kFpcWords;
  switch (mode) {
    case Mode::Fpc:
      return kInitFinalWords | kPropertyWord | kFpcWords;
    case Mode::Delphi:
    case Mode::DelphiUnicode:
      return kClassWords | kExceptionWords | kInitFinalWords | kPropertyWord;
    case Mode::Tp:
    case Mode::MacPas:
    case Mode::Iso:
    case Mode::ExtendedPascal:
      return 0;
    case Mode::Default:
    case Mode::ObjFpc:
    case Mode::Unknown:
      return all;
  }
  return all;
}

unsigned GroupOfSwitch(std::string_view name) {
  if (name == "class") return kClassWords;
  if (name == "exceptions") return kExceptionWords;
  if (name == "initfinal") return kInitFinalWords;
  if (name == "properties") return kPropertyWord;
  return 0;
}

std::string Quoted(const ActiveToken& t) {
  if (t.text.empty()) return "end of text";
  return "'" + std::string(t.text.substr(0, 40)) + "'";
}

}  // namespace

// ---- tokens -------------------------------------------------------------------

bool Parser::Fill(std::size_t index) const {
  while (count_ <= index && !exhausted_) {
    if ((count_ >> kChunkBits) >= firstChunk_ + chunks_.size()) {
      // A released chunk is taken again: a new one would be a fresh
      // allocation of pages, each token of it set before use.
      if (spare_.empty()) {
        chunks_.push_back(std::make_unique<ActiveToken[]>(kChunkMask + 1));
      } else {
        chunks_.push_back(std::move(spare_.back()));
        spare_.pop_back();
      }
    }
    // The source writes the token into its place in the window.
    ActiveToken& slot = chunks_.back()[count_ & kChunkMask];
    if (source_.Next(slot)) {
      // Looked up once here: the parser asks IsName of a token many times.
      slot.reserved = slot.kind == TokenKind::Identifier && !slot.escaped && IsReservedWord(slot.text);
      ++count_;
    } else {
      exhausted_ = true;
      end_ = ActiveToken{};
      end_.begin = end_.end = static_cast<std::uint32_t>(source_.stop.offset);
    }
  }
  return index >= base_ && index < count_;
}

const ActiveToken& Parser::TokenAfterWindow(std::size_t index) const {
  if (Fill(index)) return TokenAt(index);
  // Below the window is a reader fault (a released token asked for again):
  // an error, never a read of freed memory.
  if (index < base_) throw ReadError(Pos(end_.begin), "internal error: token " + std::to_string(index) + " released");
  return end_;
}

void Parser::Release() {
  // Keep the current token's predecessor (EndOfPrevious); free whole chunks,
  // a few at a time, so that releasing stays O(1) per token.
  if (i_ == 0) return;
  base_ = std::max(base_, std::min(i_ - 1, count_));
  const std::size_t keepChunk = base_ >> kChunkBits;
  if (keepChunk > firstChunk_ && keepChunk - firstChunk_ >= 4) {
    const auto released = chunks_.begin() + static_cast<std::ptrdiff_t>(keepChunk - firstChunk_);
    for (auto it = chunks_.begin(); it != released; ++it) spare_.push_back(std::move(*it));
    chunks_.erase(chunks_.begin(), released);
    firstChunk_ = keepChunk;
  }
}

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

const ActiveToken& Parser::Take() {
  if (AtEnd()) FailExpected("more text");
  return TokenAt(i_++);
}

const ActiveToken& Parser::Expect(std::string_view word) {
  if (!At(word)) FailExpected("'" + std::string(word) + "'");
  return TokenAt(i_++);
}

const ActiveToken& Parser::ExpectName() {
  const ActiveToken& t = Peek();
  if (!IsName(t)) FailExpected("a name");
  return TokenAt(i_++);
}

void Parser::Fail(const std::string& what) const { throw ReadError(Pos(Peek().begin), what); }

void Parser::FailExpected(const std::string& what) const {
  throw ReadError(Pos(Peek().begin), "expected " + what + " but found " + Quoted(Peek()));
}

bool Parser::ObjPasWords() const {
  const Mode m = source_.mode;
  return m != Mode::Fpc && m != Mode::Tp && m != Mode::MacPas && m != Mode::Iso && m != Mode::ExtendedPascal;
}

bool Parser::ReservedHere(const ActiveToken& t) const {
  if (!t.reserved) return false;
  unsigned groups = GroupsOf(source_.mode);
  for (const ModeSwitch& s : source_.modeSwitches) {
    const unsigned group = GroupOfSwitch(s.name);
    groups = s.on ? groups | group : groups & ~group;
  }
  for (const GroupWord& g : kGroupWords)
    if (t.Is(g.word)) return (groups & g.group) != 0;
  return true;
}

bool Parser::IsName(const ActiveToken& t) const {
  return t.kind == TokenKind::Identifier && !ReservedHere(t);
}

bool Parser::DeclNameAhead(std::size_t ahead) const {
  const ActiveToken& t = Peek(ahead);
  if (IsName(t)) return true;
  if (t.kind != TokenKind::Identifier || !(AtAhead(ahead + 1, ":") || AtAhead(ahead + 1, ","))) return false;
  for (std::string_view w : kObjPasReserved)
    if (t.Is(w)) return true;
  return false;
}

const ActiveToken& Parser::ExpectDeclName() {
  if (!DeclNameAhead(0)) FailExpected("a name");
  return TokenAt(i_++);
}

// Whether white space stands between two tokens that follow each other: as
// their offsets show in the file they share; where those tell nothing (a
// macro's tokens, which all carry the range of its use, or tokens of two
// files), where two words or numbers would run together otherwise.
static bool Apart(const ActiveToken& a, const ActiveToken& b) {
  if (a.file == b.file) {
    const bool included = a.file >= 0;
    const std::uint32_t aBegin = included ? a.fileBegin : a.begin, aEnd = included ? a.fileEnd : a.end;
    const std::uint32_t bBegin = included ? b.fileBegin : b.begin;
    if (bBegin > aEnd) return true;
    if (bBegin != aBegin) return false;
  }
  const auto word = [](char c) { return IsLetter(c) || IsDigit(c); };
  return !a.text.empty() && !b.text.empty() && word(a.text.back()) && word(b.text.front());
}

std::string Parser::Text(std::size_t from, std::size_t to) const {
  std::string text;
  // The tokens' bytes in the source bound the text (white space only shrinks),
  // but for a macro's tokens, which all carry the range of its use.
  if (from < to && from >= base_ && to <= count_ && TokenAt(to - 1).end > TokenAt(from).begin)
    text.reserve(TokenAt(to - 1).end - TokenAt(from).begin);
  for (std::size_t k = from; k < to && Fill(k); ++k) {
    if (k > from && Apart(TokenAt(k - 1), TokenAt(k))) text += ' ';
    text += TokenAt(k).text;
  }
  return text;
}

Range Parser::Span(std::size_t from, std::size_t to) const {
  if (from >= to || !Fill(from)) return {Pos(Peek().begin), Pos(Peek().begin)};
  return {Pos(TokenAt(from).begin), Pos(TokenAt(to - 1).end)};
}

Position Parser::EndOfPrevious() const {
  return i_ == 0 ? Pos(Peek().begin) : Pos(TokenAt(i_ - 1).end);
}

// ---- unit level ---------------------------------------------------------------

void Parser::ReadUnit() {
  ReadHeading();
  if (unit_.kind == UnitKind::Unit) {
    unit_.interfaceKeyword = RangeOf(Expect("interface"));
    ReadFrom(ReadLoop::Declarations, UnitPart::Interface);
  } else {
    ReadFrom(ReadLoop::Declarations, UnitPart::Program);
  }
}

void Parser::ReadFrom(ReadLoop loop, UnitPart part) {
  // A top-level type section is read inside the declarations' loop, which
  // goes on after it.
  if (loop == ReadLoop::TypeSection) ReadTypeSection(part, -1, 0);
  ReadDeclarations(part);
  if (part == UnitPart::Interface) {
    // The MacPas mode lets a unit of declarations end without an implementation part.
    const bool declarationsOnly = source_.mode == Mode::MacPas && At("end");
    if (!declarationsOnly) {
      unit_.implementationKeyword = RangeOf(Expect("implementation"));
      if (interfaceOnly_) return;
      ReadDeclarations(UnitPart::Implementation);
    }
  }
  if (part != UnitPart::Program) {
    if (At("initialization")) {
      unit_.initializationKeyword = RangeOf(Take());
      SkipStatements(true);
    }
    if (At("finalization")) {
      unit_.finalizationKeyword = RangeOf(Take());
      SkipStatements(false);
    } else if (!unit_.initializationKeyword && At("begin")) {
      unit_.beginKeyword = RangeOf(Take());
      SkipStatements(false);
    }
  } else if (At("begin")) {
    unit_.beginKeyword = RangeOf(Take());
    SkipStatements(false);
  }
  unit_.endKeyword = RangeOf(Expect("end"));
  Expect(".");
  // The compiler reads one token past `end.`: the directives before it
  // still count (an {$endif} there closes its {$if}); nothing after it does.
  Fill(i_);
}

void Parser::AtCheckpoint(ReadLoop loop, UnitPart part) {
  if (!checkpoints_) return;
  ReadCheckpoint c = checkpointBase_;
  c.offset = Peek().begin;
  c.seen = count_ > 0 ? TokenAt(count_ - 1).end : c.offset;
  c.loop = loop;
  c.part = part;
  c.sizes = checkpointBase_.sizes + ModelSizes::Of(unit_);
  if (stopAt_ && stopAt_(c)) throw Stopped{};
  checkpoints_->push_back(c);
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
    Release();
    AtCheckpoint(ReadLoop::Declarations, part);
    if (SkipDataSection()) continue;
    if (At("uses")) {
      ReadUses(part);
    } else if (At("type")) {
      ++i_;
      ReadTypeSection(part, -1, 0);
    } else if (At("property")) {
      // Unit-level properties (`property errno: cint read GetErrno;`, or a
      // section of them after one `property`) are not modelled.
      ++i_;
      do {
        ExpectName();
        SkipExpression();
        Expect(";");
      } while (IsName(Peek()) && (AtAhead(1, ":") || AtAhead(1, "[")));
    } else if (At("exports")) {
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

bool Parser::SkipDataSection() {
  if (At("const") || At("resourcestring")) {
    ++i_;
    SkipConstSection();
  } else if (At("var") || At("threadvar")) {
    ++i_;
    SkipVarSection();
  } else if (At("label")) {
    ++i_;
    SkipExpression();
    Expect(";");
  } else {
    return false;
  }
  return true;
}

void Parser::SkipConstSection() {
  for (; IsName(Peek()) && (AtAhead(1, "=") || AtAhead(1, ":")); Release()) {
    ++i_;
    if (Accept(":")) SkipType(true);
    Expect("=");
    SkipExpression();
    Expect(";");
  }
}

void Parser::SkipVarSection() {
  for (; DeclNameAhead(0) && (AtAhead(1, ":") || AtAhead(1, ",")); Release()) {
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

// Statements up to the `end` (or `finalization`) at depth 0, which is not
// consumed: of an initialization/finalization part, the main block or a body.
void Parser::SkipStatements(bool stopAtFinalization, const Position* opener) {
  int depth = 0;
  for (;;) {
    Release();
    if (AtEnd()) {
      if (opener != nullptr && depth == 0) throw ReadError(*opener, "'begin' without its 'end'");
      FailExpected("'end'");
    }
    const ActiveToken& t = Peek();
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
    Release();
  }
  return RangeOf(Take());
}

Range Parser::SkipBlock(bool isAsm, const Position& opener) {
  if (isAsm) return SkipAsm();
  SkipStatements(false, &opener);
  return RangeOf(Take());
}

void Parser::SkipExpression() {
  int depth = 0;
  for (;;) {
    if (AtEnd()) FailExpected("';'");
    const ActiveToken& t = Peek();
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
