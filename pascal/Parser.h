#pragma once
// The declaration reader over the active tokens of a unit (internal to the
// library; see Reader.h). One forward pass: every loop consumes a token or
// raises ReadError, and lookahead is bounded, so reading is linear.
//
// Tokens are pulled from the source as lookahead needs them and kept in a
// window: at the places where no earlier token can be asked for again
// (between top-level declarations, inside routine bodies) Release() lets the
// window drop what lies behind, so memory follows the largest declaration,
// not the unit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/Declarations.h"
#include "pascal/Preprocessor.h"
#include "pascal/ReadTrail.h"

namespace pascal {

/// Appends to a list that is usually short: its first item makes room for
/// `room`, so that a list of two to `room` items is one allocation instead
/// of up to three (and as many moves of the items).
template <class T>
void AppendFew(std::vector<T>& list, T&& item, std::size_t room) {
  if (list.capacity() == 0) list.reserve(room);
  list.push_back(std::move(item));
}

class Parser {
 public:
  Parser(ActiveTokens& source, const LineIndex& lines, Unit& unit) : source_(source), lines_(lines), unit_(unit) {}

  void ReadUnit();
  /// Makes ReadUnit end at a unit's `implementation`.
  void StopAtImplementation() { interfaceOnly_ = true; }

  /// Records a checkpoint where each top-level declaration starts, the
  /// model's sizes there counted from `base`'s. Before it records one it asks
  /// `stopAt`, and a true answer ends the read with Stopped.
  void RecordCheckpoints(std::vector<ReadCheckpoint>& out, const ReadCheckpoint& base = {},
                         std::function<bool(const ReadCheckpoint&)> stopAt = {}) {
    checkpoints_ = &out;
    checkpointBase_ = base;
    stopAt_ = std::move(stopAt);
  }
  /// Reads on as ReadUnit does from a checkpoint of `loop` in `part`, the
  /// source standing at its token.
  void ReadFrom(ReadLoop loop, UnitPart part);
  struct Stopped {};

 private:
  // ---- tokens (Parser.cpp)
  /// Token `index` (absolute), pulling tokens from the source as needed;
  /// false past the last one.
  bool Fill(std::size_t index) const;
  /// Token `index`, or the end token past the last one.
  const ActiveToken& TokenAt(std::size_t index) const {
    if (index >= base_ && index < count_) return chunks_[(index >> kChunkBits) - firstChunk_][index & kChunkMask];
    return TokenAfterWindow(index);
  }
  const ActiveToken& TokenAfterWindow(std::size_t index) const;
  const ActiveToken& Peek(std::size_t ahead = 0) const { return TokenAt(i_ + ahead); }
  bool AtEnd() const { return !(i_ >= base_ && i_ < count_) && !Fill(i_); }
  /// Lets the window drop the tokens before the current one's predecessor.
  void Release();
  Position Pos(std::uint32_t offset) const { return PositionAt(lines_, offset, lineHint_); }
  Range RangeOf(const ActiveToken& t) const { return {Pos(t.begin), Pos(t.end)}; }
  bool At(std::string_view word) const { return Peek().Is(word); }
  bool AtAhead(std::size_t ahead, std::string_view word) const { return Peek(ahead).Is(word); }
  bool Accept(std::string_view word);
  const ActiveToken& Take();
  const ActiveToken& Expect(std::string_view word);
  const ActiveToken& ExpectName();
  [[noreturn]] void Fail(const std::string& what) const;
  [[noreturn]] void FailExpected(const std::string& what) const;
  /// A token that may name something: an identifier that is not a reserved
  /// word of the unit's mode and mode switches.
  bool IsName(const ActiveToken& t) const;
  /// Whether the word is reserved where it stands (the mode and the mode
  /// switches read so far): `operator` is a name in Delphi's mode,
  /// `property` in TP's.
  bool ReservedHere(const ActiveToken& t) const;
  /// Peek(ahead) names a field, variable or parameter: a name, or a word
  /// reserved only in the ObjFPC/Delphi modes (`Class`, `Is`) followed by
  /// ':' or ',' as declarations in units without a {$mode} write them.
  bool DeclNameAhead(std::size_t ahead) const;
  const ActiveToken& ExpectDeclName();
  /// The text of tokens [from, to), white space runs turned into one space.
  std::string Text(std::size_t from, std::size_t to) const;
  Range Span(std::size_t from, std::size_t to) const;  // tokens [from, to)
  Position EndOfPrevious() const;

  // ---- unit level (Parser.cpp)
  void AtCheckpoint(ReadLoop loop, UnitPart part);
  void ReadHeading();
  void ReadUses(UnitPart part);
  void ReadDeclarations(UnitPart part);
  void SkipConstSection();
  void SkipVarSection();
  void SkipStatements(bool stopAtFinalization, const Position* opener = nullptr);
  /// A const, resourcestring, var, threadvar or label section; false when none starts here.
  bool SkipDataSection();
  std::string DottedName();

  // ---- types (Types.cpp)
  void ReadTypeSection(UnitPart part, int enclosing, int section);
  void ReadTypeDecl(UnitPart part, int enclosing, int section);
  std::string ReadTypeReference();  // `specialize A.B<T>` after `for`
  void ReadTypeDefinition(std::size_t index);
  /// The end of a type's header (its body, if any, starts there).
  void EndTypeHeader(std::size_t index);
  /// After `helper`: the ancestors, `for` and the type helped, then the body.
  void ReadHelper(std::size_t index, TypeKind kind);
  /// At `class` or a foreign class word (`objcclass`, `cppclass`, ...).
  void ReadClassDefinition(std::size_t index, bool isClass);
  /// At `interface` or `dispinterface`.
  void ReadInterfaceDefinition(std::size_t index);
  void ReadAncestors(std::size_t index);
  void ReadBody(std::size_t index);
  void ReadField(std::size_t index, int section, bool classVar, bool threadVar, int variant);
  void ReadProperty(std::size_t index, int section);
  void ReadConstMember(std::size_t index, int section);
  /// After `const` in a body: the constants up to the first member that is none.
  void ReadConstMembers(std::size_t index, int section);
  /// From `open` (the current token) to the `close` that balances it.
  void SkipBalanced(std::string_view open, std::string_view close);
  void ReadVariantPart(std::size_t index, int section);
  void SkipAnonymousRecord();
  /// Skips a type expression: tokens up to a stop at depth 0 (';', ')' or
  /// ']' closing an outer bracket, '=' when `stopAtEquals`, `end`, a hint
  /// word, or a word `stopWord` returns true for); nested records are read.
  void SkipType(bool stopAtEquals, bool (*stopWord)(const ActiveToken&) = nullptr);
  void SkipHints();
  /// Skips a value up to ';' or an unbalanced ')' / ']' at depth 0.
  void SkipExpression();
  std::vector<GenericParam> ReadGenericParams(std::string& text, bool& equalsTaken);

  // ---- routines (Routines.cpp)
  enum class HeadingContext { Member, UnitLevel, Procedural };
  bool AtRoutineStart() const;
  RoutineHeading ReadRoutineHeading(HeadingContext context);
  /// The heading's name, its parts (`TFoo.Run`) and generic parameters.
  void ReadRoutineName(RoutineHeading& h, HeadingContext context);
  void ReadParams(std::vector<ParameterGroup>& params, std::string_view close);
  void ReadDirectives(RoutineHeading& heading, HeadingContext context);
  bool AtDirective(HeadingContext context) const;
  Routine ReadRoutine();
  Range SkipBlock(bool isAsm, const Position& opener);  // after the opener; returns the final `end`
  Range SkipAsm();                       // after `asm`; returns its `end`

  // Bounds the recursion (nested records, routines, variant parts) so that
  // no input can exhaust the stack.
  struct DepthGuard {
    explicit DepthGuard(Parser& p);
    ~DepthGuard() { --parser.depth_; }
    Parser& parser;
  };

  /// `class`, `try`, `is`, ... are reserved (ObjFPC and Delphi modes, and the default).
  bool ObjPasWords() const;

  ActiveTokens& source_;
  const LineIndex& lines_;
  Unit& unit_;
  // The window: tokens base_ .. count_ - 1 in chunks of 2^kChunkBits;
  // chunks_[0] holds tokens from firstChunk_ << kChunkBits on. Taking more
  // tokens never moves those already held, so references to them stay valid.
  static constexpr std::size_t kChunkBits = 12;
  static constexpr std::size_t kChunkMask = (std::size_t{1} << kChunkBits) - 1;
  mutable std::vector<std::unique_ptr<ActiveToken[]>> chunks_;
  mutable std::vector<std::unique_ptr<ActiveToken[]>> spare_;  // released chunks, taken again before new ones
  mutable std::size_t firstChunk_ = 0;
  mutable std::size_t base_ = 0;   // the first token still held
  mutable std::size_t count_ = 0;  // tokens pulled so far
  mutable bool exhausted_ = false;
  mutable ActiveToken end_;                  // stands past the last token
  mutable int lineHint_ = 0;                 // the line of the last position asked for
  int depth_ = 0;
  bool interfaceOnly_ = false;
  std::size_t i_ = 0;
  std::vector<ReadCheckpoint>* checkpoints_ = nullptr;
  ReadCheckpoint checkpointBase_;
  std::function<bool(const ReadCheckpoint&)> stopAt_;
};

}  // namespace pascal
