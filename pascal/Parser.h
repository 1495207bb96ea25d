#pragma once
// The declaration reader over the active tokens of a unit (internal to the
// library; see Reader.h). One forward pass: every loop consumes a token or
// raises ReadError, and lookahead is bounded, so reading is linear.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/Declarations.h"
#include "pascal/Tokens.h"

namespace pascal {

class Parser {
 public:
  Parser(const std::vector<Token>& tokens, Position end, Unit& unit)
      : tokens_(tokens), end_{}, unit_(unit),
        objPasWords_(unit.mode != Mode::Fpc && unit.mode != Mode::Tp && unit.mode != Mode::MacPas &&
                     unit.mode != Mode::Iso && unit.mode != Mode::ExtendedPascal) {
    end_.kind = TokenKind::Symbol;
    end_.range = {end, end};
  }

  void ReadUnit();

 private:
  // ---- tokens (Parser.cpp)
  const Token& Peek(std::size_t ahead = 0) const {
    return i_ + ahead < tokens_.size() ? tokens_[i_ + ahead] : end_;
  }
  bool AtEnd() const { return i_ >= tokens_.size(); }
  bool At(std::string_view word) const { return Peek().Is(word); }
  bool AtAhead(std::size_t ahead, std::string_view word) const { return Peek(ahead).Is(word); }
  bool Accept(std::string_view word);
  const Token& Take();
  const Token& Expect(std::string_view word);
  const Token& ExpectName();
  [[noreturn]] void Fail(const std::string& what) const;
  [[noreturn]] void FailExpected(const std::string& what) const;
  /// A token that may name something: an identifier that is not a reserved word.
  bool IsName(const Token& t) const;
  /// Peek(ahead) names a field, variable or parameter: a name, or a word
  /// reserved only in the ObjFPC/Delphi modes (`Class`, `Is`) followed by
  /// ':' or ',' as declarations in units without a {$mode} write them.
  bool DeclNameAhead(std::size_t ahead) const;
  const Token& ExpectDeclName();
  /// The text of tokens [from, to), white space runs turned into one space.
  std::string Text(std::size_t from, std::size_t to) const;
  Range Span(std::size_t from, std::size_t to) const;  // tokens [from, to)
  Position EndOfPrevious() const;

  // ---- unit level (Parser.cpp)
  void ReadHeading();
  void ReadUses(UnitPart part);
  void ReadDeclarations(UnitPart part);
  void SkipConstSection();
  void SkipVarSection();
  void SkipStatements(bool stopAtFinalization);
  void SkipMainBlock();
  std::string DottedName();

  // ---- types (Types.cpp)
  void ReadTypeSection(UnitPart part, int enclosing, int section);
  void ReadTypeDecl(UnitPart part, int enclosing, int section);
  std::string ReadTypeReference();  // `specialize A.B<T>` after `for`
  void ReadTypeDefinition(std::size_t index);
  void ReadClassHeader(std::size_t index);
  void ReadAncestors(std::size_t index);
  void ReadBody(std::size_t index);
  void ReadField(std::size_t index, int section, bool classVar, bool threadVar, int variant);
  void ReadProperty(std::size_t index, int section);
  void ReadConstMember(std::size_t index, int section);
  void ReadVariantPart(std::size_t index, int section);
  void SkipAnonymousRecord();
  /// Skips a type expression: tokens up to a stop at depth 0 (';', ')' or
  /// ']' closing an outer bracket, '=' when `stopAtEquals`, `end`, a hint
  /// word, or a word `stopWord` returns true for); nested records are read.
  void SkipType(bool stopAtEquals, bool (*stopWord)(const Token&) = nullptr);
  void SkipHints();
  /// Skips a value up to ';' or an unbalanced ')' / ']' at depth 0.
  void SkipExpression();
  std::vector<GenericParam> ReadGenericParams(std::string& text, bool& equalsTaken);

  // ---- routines (Routines.cpp)
  enum class HeadingContext { Member, UnitLevel, Procedural };
  bool AtRoutineStart() const;
  RoutineHeading ReadRoutineHeading(HeadingContext context);
  void ReadParams(std::vector<ParameterGroup>& params, std::string_view close);
  void ReadDirectives(RoutineHeading& heading, HeadingContext context);
  bool AtDirective(HeadingContext context) const;
  Routine ReadRoutine();
  Range SkipBlock(const Token& opener);  // after the opener; returns the final `end`
  Range SkipAsm();                       // after `asm`; returns its `end`

  // Bounds the recursion (nested records, routines, variant parts) so that
  // no input can exhaust the stack.
  struct DepthGuard {
    explicit DepthGuard(Parser& p);
    ~DepthGuard() { --parser.depth_; }
    Parser& parser;
  };

  const std::vector<Token>& tokens_;
  Token end_;
  Unit& unit_;
  bool objPasWords_;  // `class`, `try`, `is`, ... are reserved (ObjFPC and Delphi modes, and the default)
  int depth_ = 0;
  std::size_t i_ = 0;
};

}  // namespace pascal
