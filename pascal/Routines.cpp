// Routine headings (in types, unit sections and procedural types) and
// routine bodies of the implementation part.
#include <string>

#include "pascal/Lexer.h"
#include "pascal/Parser.h"
#include "pascal/ReadError.h"
#include "pascal/WordSet.h"

namespace pascal {

namespace {

bool IsRoutineWord(const ActiveToken& t) {
  return t.Is("procedure") || t.Is("function") || t.Is("constructor") || t.Is("destructor") || t.Is("operator");
}

// Directives that take no argument.
constexpr std::string_view kPlainDirectives[] = {
    "virtual", "dynamic", "abstract", "override", "overload", "reintroduce", "static", "inline", "final",
    "cdecl", "stdcall", "register", "pascal", "safecall", "cppdecl", "mwpascal", "winapi", "varargs",
    "platform", "experimental", "library", "unimplemented", "assembler", "forward", "noreturn", "nostackframe",
    "iocheck", "compilerproc", "internproc", "interrupt", "softfloat", "hardfloat", "ms_abi_default",
    "ms_abi_cdecl", "sysv_abi_default", "sysv_abi_cdecl", "vectorcall", "oldfpccall", "saveregisters", "far",
    "near", "far16", "local", "noinline", "rtlproc", "cblock", "optional", "required", "winapi"};
// Directives whose argument runs to the ';'.
constexpr std::string_view kArgumentDirectives[] = {"message", "external", "weakexternal", "public", "export",
                                                    "alias", "dispid", "enumerator", "section", "syscall",
                                                    "internconst", "deprecated"};

constexpr WordSet kPlainDirectiveSet(kPlainDirectives);
constexpr WordSet kArgumentDirectiveSet(kArgumentDirectives);

bool IsPlainDirective(const ActiveToken& t) { return kPlainDirectiveSet.Has(t); }
bool IsArgumentDirective(const ActiveToken& t) { return kArgumentDirectiveSet.Has(t); }

bool IsVisibility(const ActiveToken& t) {
  return t.Is("public") || t.Is("private") || t.Is("protected") || t.Is("published") || t.Is("automated") ||
         t.Is("strict");
}

bool IsProceduralStop(const ActiveToken& t) { return t.Is("of") || t.Is("is") || IsPlainDirective(t); }

std::string LowerText(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = Lower(c);
  return s;
}

}  // namespace

// Looks ahead without consuming, so a caller can still choose another reading. Two rounds accept
// `class` and `generic` in either order: for `generic class function` k reaches 2 and the word
// tested is `function`.
bool Parser::AtRoutineStart() const {
  std::size_t k = 0;
  for (int prefixes = 0; prefixes < 2; ++prefixes)
    if (Peek(k).Is("class") || Peek(k).Is("generic")) ++k;
  // A bare `operator` starts a routine only where the mode reserves it
  // (Delphi's syntax writes `class operator`); elsewhere it is a name.
  if (k == 0 && Peek(k).Is("operator") && !ReservedHere(Peek(k))) return false;
  return IsRoutineWord(Peek(k));
}

// Directive words are also valid names, so the word by itself does not settle it. The token after
// it does: in `Static: Boolean` the ':' makes `Static` the name of the next member.
bool Parser::AtDirective(HeadingContext context) const {
  const ActiveToken& t = Peek();
  if (t.kind != TokenKind::Identifier || t.escaped) return false;
  if (!IsPlainDirective(t) && !IsArgumentDirective(t)) return false;
  if (context == HeadingContext::Member && IsVisibility(t)) return false;
  if (context != HeadingContext::UnitLevel && (t.Is("forward") || t.Is("alias"))) return false;
  const ActiveToken& next = Peek(1);
  if (t.Is("alias")) return next.Is(":");
  return !next.Is(":") && !next.Is(",") && !next.Is("=");
}

// Reads groups up to and including `close`; the opening bracket is already taken. `A, B: Integer;
// const S: string` gives two groups, the first with two names. An empty list leaves `params` as it
// was, and a ';' right before `close` is accepted, since the loop tests for `close` first.
void Parser::ReadParams(std::vector<ParameterGroup>& params, std::string_view close) {
  for (;;) {
    if (Accept(close)) return;
    const std::size_t start = i_;
    ParameterGroup group;
    if (At("..") && AtAhead(1, ".")) {
      // C-style varargs `...` (MacPas), the last parameter.
      i_ += 2;
      group.names.emplace_back("...");
      group.range = Span(start, i_);
      AppendFew(params, std::move(group), 4);
      Expect(close);
      return;
    }
    // `out` and `constref` can also be parameter names. In `out: Integer` the ':' after the word
    // makes it a name, while in `out X: Integer` it is a modifier. `var` and `const` count as
    // modifiers whatever follows.
    const bool named = AtAhead(1, ":") || AtAhead(1, ",") || AtAhead(1, ";") || AtAhead(1, close);
    if (!named || At("var") || At("const")) {
      if (Accept("const")) group.modifier = ParamModifier::Const;
      else if (Accept("var")) group.modifier = ParamModifier::Var;
      else if (Accept("out")) group.modifier = ParamModifier::Out;
      else if (Accept("constref")) group.modifier = ParamModifier::ConstRef;
    }
    if (At("[")) {  // `const [ref] X: T`
      while (!At("]")) {
        if (AtEnd()) FailExpected("']'");
        ++i_;
      }
      ++i_;
    }
    for (;;) {
      group.names.emplace_back(ExpectDeclName().Name());
      if (!Accept(",")) break;
    }
    // Without a ':' the parameter is untyped, as in `var Buf`, and its type text stays empty.
    // SkipType stops at '=' here so that the default value is left for the next step.
    if (Accept(":")) {
      const std::size_t from = i_;
      SkipType(true);
      group.type = Text(from, i_);
    }
    if (Accept("=")) {
      const std::size_t from = i_;
      SkipExpression();
      if (from == i_) FailExpected("a default value");
      group.defaultValue = Text(from, i_);
    }
    group.range = Span(start, i_);
    AppendFew(params, std::move(group), 4);
    if (Accept(";")) continue;
    Expect(close);
    return;
  }
}

// Adds one name part for each dotted piece, so `TFoo<T>.Run` gives two. Its `<T>` stays with the
// first part in genericArgs, while h.genericParams describes the last part alone and is cleared
// again for `Run`.
void Parser::ReadRoutineName(RoutineHeading& h, HeadingContext context) {
  const bool isOperator = h.kind == RoutineKind::Operator;
  for (;;) {
    const std::size_t from = i_;
    NamePart part;
    const ActiveToken& t = Peek();
    const bool symbol = isOperator && !IsName(t) && !t.Is("(") && !t.Is(";") && !AtEnd();
    if (symbol) {
      part.name = std::string(Take().text);
    } else {
      part.name = std::string(ExpectName().Name());
      if (At("<")) {
        bool equalsTaken = false;
        h.genericParams = ReadGenericParams(part.genericArgs, equalsTaken);
        if (equalsTaken) FailExpected("'('");
      } else {
        h.genericParams.clear();
      }
    }
    part.range = Span(from, i_);
    // A body's heading names its type too: `TFoo.Run`.
    AppendFew(h.nameParts, std::move(part), context == HeadingContext::UnitLevel ? 2 : 1);
    if (!symbol && At(".") && (Peek(1).kind == TokenKind::Identifier || isOperator)) {
      ++i_;
      continue;
    }
    return;
  }
}

// Reads in source order: prefixes, kind, name, parameters, result, then the directives. `context`
// decides which pieces can occur: a procedural type has no name and may end in `of object` or `is
// nested`, and its closing ';' is left to the enclosing declaration. The range ends at the last
// token taken, directives included.
RoutineHeading Parser::ReadRoutineHeading(HeadingContext context) {
  DepthGuard guard(*this);
  const std::size_t start = i_;
  RoutineHeading h;
  for (int prefixes = 0; prefixes < 2; ++prefixes) {
    if (Accept("class")) h.isClass = true;
    if (Accept("generic")) h.isGeneric = true;
  }
  const ActiveToken& word = Peek();
  if (!IsRoutineWord(word)) FailExpected("'procedure' or 'function'");
  ++i_;
  h.kind = word.Is("function")      ? RoutineKind::Function
           : word.Is("constructor") ? RoutineKind::Constructor
           : word.Is("destructor")  ? RoutineKind::Destructor
           : word.Is("operator")    ? RoutineKind::Operator
                                    : RoutineKind::Procedure;
  const bool isOperator = h.kind == RoutineKind::Operator;
  if (context != HeadingContext::Procedural) {
    ReadRoutineName(h, context);
    if (context == HeadingContext::Member && At("=")) {
      // `procedure IFoo.Run = DoRun;` maps an interface's method to another.
      ++i_;
      // The target name is checked but not stored. ReadBody tells this heading by its two name
      // parts, `IFoo` and `Run`, and adds no method for it.
      ExpectName();
      Expect(";");
      h.range = Span(start, i_);
      return h;
    }
  }
  if (Accept("(")) {
    h.hasParamList = true;
    ReadParams(h.params, ")");
  }
  if (isOperator && IsName(Peek()) && AtAhead(1, ":")) h.resultName = std::string(Take().Name());
  if (Accept(":")) {
    const std::size_t from = i_;
    SkipType(true, context == HeadingContext::Procedural ? IsProceduralStop : nullptr);
    h.resultType = Text(from, i_);
  }
  if (context == HeadingContext::Procedural) {
    if (Accept("of")) Expect("object");
    if (Accept("is")) Expect("nested");
  } else if (!Accept(";") && !AtDirective(context) && !At("end")) {
    FailExpected("';'");
  }
  ReadDirectives(h, context);
  h.range = Span(start, i_);
  return h;
}

// Takes one directive per round and returns at the first token that starts none. In a procedural
// type the ';' after a directive stays unread: of `procedure; cdecl;` the first ';' is taken and
// the second is left for the declaration around it.
void Parser::ReadDirectives(RoutineHeading& heading, HeadingContext context) {
  for (;;) {
    if (context == HeadingContext::Procedural) {
      // `procedure(X: Integer); cdecl;`: the ';' before a directive belongs to the type.
      if (At(";") && Peek(1).kind == TokenKind::Identifier && !Peek(1).escaped &&
          (IsPlainDirective(Peek(1)) || IsArgumentDirective(Peek(1))) && !AtAhead(2, ":") && !AtAhead(2, ",") &&
          !Peek(1).Is("forward") && !Peek(1).Is("public")) {
        ++i_;
      } else if (!AtDirective(context)) {
        return;
      }
    }
    const std::size_t from = i_;
    RoutineDirective d;
    if (context == HeadingContext::UnitLevel && At("[")) {
      // `[public, alias: 'NAME']`
      d.name = "[";
      ++i_;
      const std::size_t argument = i_;
      while (!At("]")) {
        if (AtEnd()) FailExpected("']'");
        ++i_;
      }
      d.argument = Text(argument, i_);
      ++i_;
    } else if (AtDirective(context)) {
      const ActiveToken& word = Take();
      d.name = LowerText(word.text);
      // Its argument is an optional string, not everything up to the ';'. So `deprecated 'old'
      // platform;` gives two directives.
      if (word.Is("deprecated")) {
        if (Peek().kind == TokenKind::String) d.argument = std::string(Take().text);
      } else if (IsArgumentDirective(word)) {
        Accept(":");  // alias: 'NAME'
        const std::size_t argument = i_;
        int depth = 0;
        // Brackets hide a ';' inside them. `end` also stops the scan, for a last member written
        // without ';'. In `external 'lib' name 'f';` the argument is `'lib' name 'f'`.
        while (!AtEnd() && !(depth == 0 && (At(";") || At("end")))) {
          if (At("(") || At("[")) ++depth;
          if (At(")") || At("]")) --depth;
          ++i_;
        }
        d.argument = Text(argument, i_);
      }
    } else {
      return;
    }
    d.range = Span(from, i_);
    heading.directives.push_back(std::move(d));
    // A ';' taken here becomes part of the heading's range. Directives may follow with or without
    // one between them; with neither a ';' nor a further directive the list is over.
    if (context != HeadingContext::Procedural && !Accept(";") && !AtDirective(context) &&
        !(context == HeadingContext::UnitLevel && At("[")))
      return;
  }
}

// The heading decides the path: forward and external routines end there, others go on through
// local declarations and nested routines, in any order, to the `begin` or `asm` block and its ';'.
// A nested routine is read by this same function.
Routine Parser::ReadRoutine() {
  DepthGuard guard(*this);
  // The body's tokens are released as it is skipped: keep where it starts.
  const Position start = Pos(Peek().begin);
  const std::int32_t file = Peek().file;
  const std::uint32_t fileBegin = Peek().fileBegin;
  Routine r;
  // Where an included routine stands in its own file, once it is read.
  const auto placeInInclude = [&] {
    if (file < 0) return;
    r.include = file;
    const ActiveToken& last = TokenAt(i_ - 1);
    if (last.file == file)
      r.inInclude = {source_.IncludePosition(file, fileBegin), source_.IncludePosition(file, last.fileEnd)};
  };
  r.heading = ReadRoutineHeading(HeadingContext::UnitLevel);
  r.headingRange = r.heading.range;
  r.isForward = r.heading.Has("forward");
  // `syscall` (Amiga-like targets) names a library vector: no body either.
  r.isExternal = r.heading.Has("external") || r.heading.Has("weakexternal") || r.heading.Has("syscall");
  for (const RoutineDirective& d : r.heading.directives) {
    // `[external name 'X']` or `[public, external]`: an item of the list that starts with `external`.
    if (d.name != "[") continue;
    std::string list = LowerText(d.argument);
    // For `public, external` the first round starts at 0 and moves to the comma at 6; the second
    // skips to 8 and matches there. Each round ends at a comma or the list's end, so `at` moves
    // on.
    for (std::size_t at = 0; at < list.size();) {
      while (at < list.size() && (list[at] == ' ' || list[at] == ',')) ++at;
      if (list.compare(at, 8, "external") == 0) r.isExternal = true;
      const std::size_t comma = list.find(',', at);
      at = comma == std::string::npos ? list.size() : comma;
    }
  }
  // Without this return the loop below would take the next routine of the unit as nested in this
  // one.
  if (r.isForward || r.isExternal) {
    r.hasBody = false;
    r.range = r.heading.range;
    placeInInclude();
    return r;
  }
  for (;;) {
    if (SkipDataSection()) continue;
    if (At("type")) {
      // Local types are not part of the unit's model.
      ++i_;
      // Nested types of local types land behind this index too, so one resize drops them all: with
      // 5 types before and 3 read here, the list goes back to 5.
      const std::size_t keep = unit_.types.size();
      ReadTypeSection(UnitPart::Implementation, -1, 0);
      unit_.types.resize(keep);
    } else if (AtRoutineStart()) {
      r.nested.push_back(ReadRoutine());
    } else if (At("begin") || At("asm")) {
      const bool isAsm = At("asm");
      r.beginKeyword = RangeOf(Take());
      r.endKeyword = SkipBlock(isAsm, r.beginKeyword->begin);
      Expect(";");
      r.range = {start, EndOfPrevious()};
      placeInInclude();
      return r;
    } else {
      FailExpected("'begin'");
    }
  }
}

}  // namespace pascal
