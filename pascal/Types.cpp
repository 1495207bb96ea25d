// Type sections: type declarations, class/record/interface bodies and their
// members.
#include <string>

#include "pascal/Lexer.h"
#include "pascal/Parser.h"
#include "pascal/ReadError.h"
#include "pascal/WordSet.h"

namespace pascal {

namespace {

bool IsHintWord(const ActiveToken& t) {
  return t.Is("deprecated") || t.Is("platform") || t.Is("experimental") || t.Is("library") || t.Is("unimplemented");
}

constexpr std::string_view kPropertySpecifiers[] = {"read",     "write",     "stored", "default", "nodefault", "index",
                                                   "implements", "readonly", "writeonly", "dispid", "add",     "remove"};
constexpr WordSet kPropertySpecifierSet(kPropertySpecifiers);

bool IsPropertySpecifier(const ActiveToken& t) { return kPropertySpecifierSet.Has(t); }

bool IsVisibilityWord(const ActiveToken& t) {
  return t.Is("private") || t.Is("protected") || t.Is("public") || t.Is("published") || t.Is("automated");
}

Visibility VisibilityOf(const ActiveToken& t, bool strict) {
  if (t.Is("private")) return strict ? Visibility::StrictPrivate : Visibility::Private;
  if (t.Is("protected")) return strict ? Visibility::StrictProtected : Visibility::Protected;
  if (t.Is("published")) return Visibility::Published;
  if (t.Is("automated")) return Visibility::Automated;
  return Visibility::Public;
}

// Words after a field's ';' that still belong to it.
bool IsFieldModifier(const ActiveToken& t) {
  static constexpr std::string_view kWords[] = {"cdecl", "stdcall", "register", "pascal", "safecall", "cppdecl",
                                                "mwpascal", "winapi", "static", "varargs"};
  for (std::string_view w : kWords)
    if (t.Is(w)) return true;
  return IsHintWord(t);
}

bool IsOf(const ActiveToken& t) { return t.Is("of"); }

// Moves `item` to its kind's list and adds it to the members in declaration order.
template <class T>
void AddMember(TypeDecl& type, MemberKind kind, std::vector<T>& list, T&& item) {
  // The size before the append is the index the item gets, so the first field is recorded as 0.
  // With the two lines swapped the index would be one too high.
  AppendFew(type.members, Member{kind, list.size()}, 8);
  AppendFew(list, std::move(item), 4);
}

}  // namespace

void Parser::SkipHints() {
  while (IsHintWord(Peek())) {
    ++i_;
    if (Peek().kind == TokenKind::String) ++i_;
  }
}

// Moves i_ past one type and stops before the token that ends it; callers cut the type's text out
// of the token range. stopAtEquals leaves a default or constant value unread, and stopWord adds
// words that end a type in one context, such as `of` in a variant part.
void Parser::SkipType(bool stopAtEquals, bool (*stopWord)(const ActiveToken&)) {
  int depth = 0;
  bool first = true;
  for (;;) {
    if (AtEnd()) FailExpected("';'");
    const ActiveToken& t = Peek();
    if (depth == 0) {
      // Brackets hide the stops: in `array[0..3] of Byte;` the ']' belongs to the type. A hint
      // word ends the type unless it comes first, where it is the type's name.
      const bool stop = t.Is(";") || t.Is(")") || t.Is("]") || (stopAtEquals && t.Is("=")) || t.Is("end") ||
                        (!first && IsHintWord(t)) || (stopWord != nullptr && stopWord(t));
      if (stop) {
        if (first) FailExpected("a type");
        return;
      }
    }
    if (t.Is("(") || t.Is("[")) {
      ++depth;
    } else if (t.Is(")") || t.Is("]")) {
      --depth;
    } else if (t.Is("record")) {
      // A record holds ';' and `end`, which would stop this scan early, so its body is read whole.
      // The `continue` matters: i_ is already past its `end`, and the ++i_ below would swallow the
      // next token.
      SkipAnonymousRecord();
      first = false;
      continue;
    } else if (depth == 0 && (t.Is("procedure") || t.Is("function"))) {
      ReadRoutineHeading(HeadingContext::Procedural);
      first = false;
      continue;
    }
    ++i_;
    first = false;
  }
}

// ReadBody writes into an entry of unit_.types, so the record gets a temporary one. Kind and
// bodyBegin are set first because ReadBody reads both. The resize drops the entry together with
// types declared inside it.
void Parser::SkipAnonymousRecord() {
  const std::size_t keep = unit_.types.size();
  unit_.types.emplace_back();
  unit_.types[keep].kind = TypeKind::Record;
  Expect("record");
  unit_.types[keep].bodyBegin = EndOfPrevious();
  ReadBody(keep);
  unit_.types.resize(keep);
}

// Reads from '<' to the closing '>' and returns the list as written in `text`. Names before one
// ':' share its constraint: `<A, B: class; C>` gives three parameters, A and B with `class`, C
// with an empty constraint.
std::vector<GenericParam> Parser::ReadGenericParams(std::string& text, bool& equalsTaken) {
  const std::size_t start = i_;
  Expect("<");
  std::vector<GenericParam> params;
  equalsTaken = false;
  for (;;) {
    std::vector<std::string> names;
    names.emplace_back(ExpectName().Name());
    while (Accept(",")) names.emplace_back(ExpectName().Name());
    std::string constraint;
    if (Accept(":")) {
      const std::size_t from = i_;
      int depth = 0;
      for (;;) {
        if (AtEnd()) FailExpected("'>'");
        if (depth == 0 && (At(";") || At(">") || At(">="))) break;
        if (At("<")) ++depth;
        if (At(">")) --depth;
        ++i_;
      }
      constraint = Text(from, i_);
    }
    for (std::string& n : names) params.push_back({std::move(n), constraint});
    if (Accept(";")) continue;
    // In `TBox<T>= class` the lexer gives '>' and '=' as one token. The caller learns through
    // equalsTaken that its '=' is gone, and `text` is `<T>`.
    if (At(">=")) {
      ++i_;
      equalsTaken = true;
      text = Text(start, i_);
      text.pop_back();  // the '=' of ">=" belongs to the declaration
      return params;
    }
    Expect(">");
    text = Text(start, i_);
    return params;
  }
}

// Takes a dotted name with optional `specialize` and type arguments, and nothing more. A helper's
// members follow the type without a ';', where SkipType would run on into them.
std::string Parser::ReadTypeReference() {
  const std::size_t start = i_;
  Accept("specialize");
  ExpectName();
  while (At(".") && Peek(1).kind == TokenKind::Identifier) i_ += 2;
  if (At("<")) SkipBalanced("<", ">");
  return Text(start, i_);
}

// Reads declarations as long as the next tokens look like one, and leaves the rest to the caller.
// `enclosing` is the index of the type around them, or negative for unit and local types. Nested
// ones do not call Release, since the outer declaration still needs its own start token for its
// range.
void Parser::ReadTypeSection(UnitPart part, int enclosing, int section) {
  for (;;) {
    if (enclosing < 0) {
      Release();  // nothing before a top-level or local declaration is asked for again
      if (depth_ == 0) AtCheckpoint(ReadLoop::TypeSection, part);  // a top-level one
    }
    const std::size_t name = At("generic") && IsName(Peek(1)) ? 1 : 0;
    if (!IsName(Peek(name)) || !(AtAhead(name + 1, "=") || AtAhead(name + 1, "<") || AtAhead(name + 1, "<=")))
      return;
    ReadTypeDecl(part, enclosing, section);
  }
}

// The entry is appended before its definition is read, so an outer type stands ahead of its nested
// types. Reading the definition can append more entries and move the list's storage; that is why
// the code goes by `index` and takes a fresh reference afterwards.
void Parser::ReadTypeDecl(UnitPart part, int enclosing, int section) {
  const std::size_t index = unit_.types.size();
  unit_.types.emplace_back();
  const std::size_t start = i_;
  {
    TypeDecl& t = unit_.types[index];
    t.part = part;
    t.include = Peek().file;
    t.enclosing = enclosing;
    t.section = section;
    t.isGeneric = Accept("generic");
  }
  if (enclosing >= 0) {
    TypeDecl& outer = unit_.types[static_cast<std::size_t>(enclosing)];
    outer.nestedTypes.push_back(index);
    AppendFew(outer.members, Member{MemberKind::Type, index}, 8);
    if (outer.kind == TypeKind::Record) outer.isAdvanced = true;
  }
  const ActiveToken& name = ExpectName();
  unit_.types[index].name = std::string(name.Name());
  unit_.types[index].nameRange = RangeOf(name);
  bool equalsTaken = false;
  if (At("<")) {
    std::string text;
    unit_.types[index].genericParams = ReadGenericParams(text, equalsTaken);
  }
  // ReadGenericParams may have taken the '=' already as part of `>=`.
  if (!equalsTaken) Expect("=");
  ReadTypeDefinition(index);
  SkipHints();
  TypeDecl& t = unit_.types[index];
  t.semicolon = RangeOf(Expect(";"));
  t.range = Span(start, i_);
  // Types that did not pass through EndTypeHeader, such as aliases and enumerations, use the whole
  // declaration as header. The -1 leaves out the ';' just taken.
  if (t.headerRange.Empty()) t.headerRange = Span(start, i_ - 1);
}

// Commas split at depth 0, so `(TMap<A, B>, IFoo)` gives two ancestors. An empty entry is refused,
// which rules out `class()`.
void Parser::ReadAncestors(std::size_t index) {
  Expect("(");
  for (;;) {
    const std::size_t from = i_;
    int depth = 0;
    for (;;) {
      if (AtEnd()) FailExpected("')'");
      if (depth == 0 && (At(",") || At(")"))) break;
      if (At("<") || At("(")) ++depth;
      if (At(">") || At(")")) --depth;
      ++i_;
    }
    if (from == i_) FailExpected("an ancestor");
    unit_.types[index].ancestors.push_back(Text(from, i_));
    if (!Accept(",")) break;
  }
  Expect(")");
}

// Must run right after the header's last token, because both positions come from the previous
// token. bodyBegin then becomes the start of the implicit section in ReadBody.
void Parser::EndTypeHeader(std::size_t index) {
  TypeDecl& type = unit_.types[index];
  type.headerRange = {type.nameRange.begin, EndOfPrevious()};
  type.bodyBegin = EndOfPrevious();
}

// The caller has taken the words up to `helper`. `kind` must be set before ReadBody, which treats
// TypeKind::Record specially; a record helper arrives there with its own kind.
void Parser::ReadHelper(std::size_t index, TypeKind kind) {
  unit_.types[index].kind = kind;
  if (At("(")) ReadAncestors(index);
  Expect("for");
  unit_.types[index].helperFor = ReadTypeReference();
  EndTypeHeader(index);
  ReadBody(index);
}

// Reads the Pascal class and its Objective-C and C++ relatives; the latter are stored as Other but
// their bodies are read the same way. `class;` is a forward declaration and ends here. hasBody is
// set in ReadBody, which a forward class and `class(TBase);` do not reach.
void Parser::ReadClassDefinition(std::size_t index, bool isClass) {
  auto type = [&]() -> TypeDecl& { return unit_.types[index]; };
  ++i_;
  type().kind = isClass ? TypeKind::Class : TypeKind::Other;
  if (At(";")) {
    type().isForward = true;
    EndTypeHeader(index);
    return;
  }
  if (isClass && At("helper")) {
    ++i_;
    ReadHelper(index, TypeKind::ClassHelper);
    return;
  }
  for (;;) {
    if (Accept("sealed")) {
      type().isSealed = true;
    } else if (Accept("abstract")) {
      type().isAbstract = true;
    } else if (!isClass && Accept("external")) {
      if (Accept("name")) Take();
    } else {
      break;
    }
  }
  if (At("(")) ReadAncestors(index);
  EndTypeHeader(index);
  if (At(";") || IsHintWord(Peek())) return;  // `EFoo = class(Exception);`
  ReadBody(index);
}

void Parser::ReadInterfaceDefinition(std::size_t index) {
  auto type = [&]() -> TypeDecl& { return unit_.types[index]; };
  type().kind = At("interface") ? TypeKind::Interface : TypeKind::DispInterface;
  ++i_;
  if (At(";")) {
    type().isForward = true;
    EndTypeHeader(index);
    return;
  }
  if (At("(")) ReadAncestors(index);
  if (At("[")) {
    const std::size_t from = ++i_;
    while (!At("]")) {
      if (AtEnd()) FailExpected("']'");
      ++i_;
    }
    type().guid = Text(from, i_);
    ++i_;
  }
  EndTypeHeader(index);
  ReadBody(index);
}

// One dispatch over the words a type definition starts with, tested in the
// order they must be (`type helper` before `type`, `class of` before
// `class`); each kind with more to read than a few tokens has its own function.
void Parser::ReadTypeDefinition(std::size_t index) {
  // Taken before the prefixes are consumed, so `definition` keeps words such as the leading `type`
  // of `type Integer`.
  const std::size_t start = i_;
  auto type = [&]() -> TypeDecl& { return unit_.types[index]; };
  auto other = [&] {
    type().kind = TypeKind::Other;
    SkipType(false);
    type().definition = Text(start, i_);
  };
  if (At("type") && AtAhead(1, "helper")) {
    i_ += 2;
    ReadHelper(index, TypeKind::TypeHelper);
    return;
  }
  if (At("type")) {
    ++i_;
    other();
    return;
  }
  if (At("packed") || At("bitpacked")) {
    ++i_;
    type().isPacked = true;
  }
  if (At("class") && AtAhead(1, "of")) {
    i_ += 2;
    type().kind = TypeKind::ClassReference;
    const std::size_t from = i_;
    SkipType(false);
    type().referencedType = Text(from, i_);
    type().definition = Text(start, i_);
    return;
  }
  const bool isClass = At("class");
  if (isClass || At("objcclass") || At("objcprotocol") || At("objccategory") || At("cppclass")) {
    ReadClassDefinition(index, isClass);
    return;
  }
  if (At("object")) {
    ++i_;
    type().kind = TypeKind::Object;
    while (Accept("sealed") || Accept("abstract")) {
    }
    if (At("(")) ReadAncestors(index);
    EndTypeHeader(index);
    ReadBody(index);
    return;
  }
  if (At("record")) {
    ++i_;
    type().kind = TypeKind::Record;
    if (Accept("helper")) {
      ReadHelper(index, TypeKind::RecordHelper);
      return;
    }
    EndTypeHeader(index);
    ReadBody(index);
    return;
  }
  if (At("interface") || At("dispinterface")) {
    ReadInterfaceDefinition(index);
    return;
  }
  if (At("procedure") || At("function") || (At("reference") && AtAhead(1, "to"))) {
    if (Accept("reference")) Expect("to");
    ReadRoutineHeading(HeadingContext::Procedural);
    type().kind = TypeKind::Other;
    type().definition = Text(start, i_);
    return;
  }
  other();
}

// One loop over the members of a body, a branch for each kind of member:
// the branches share the loop's state (the section read in, whether fields
// are class or thread variables), so they stay together.
void Parser::ReadBody(std::size_t index) {
  DepthGuard guard(*this);
  auto type = [&]() -> TypeDecl& { return unit_.types[index]; };
  type().hasBody = true;
  // isAdvanced marks a plain record that has more than fields and variant parts: a visibility
  // word, constant, nested type, property, method or class variable.
  const bool isRecord = type().kind == TypeKind::Record;
  {
    // Section 0 holds the members before the first visibility word and exists even when there are
    // none, so sections.back() is valid from here on.
    Section implicit;
    implicit.implicit = true;
    implicit.range.begin = type().bodyBegin;
    AppendFew(type().sections, std::move(implicit), 4);
  }
  int section = 0;
  bool classVar = false, threadVar = false;
  // Call it after the keyword is consumed: the keyword's span runs from `from` to i_. The previous
  // section ends where the keyword begins, so sections meet without gaps. A new section also ends
  // a `class var` or `threadvar` block.
  auto newSection = [&](Visibility v, std::size_t from) {
    Section s;
    s.visibility = v;
    s.keyword = Span(from, i_);
    s.range.begin = s.keyword->begin;
    type().sections.back().range.end = s.range.begin;
    type().sections.push_back(s);
    section = static_cast<int>(type().sections.size()) - 1;
    classVar = threadVar = false;
    if (isRecord) type().isAdvanced = true;
  };
  for (;;) {
    if (AtEnd()) FailExpected("'end'");
    const std::size_t before = i_;
    const ActiveToken& t = Peek();
    // A ':' or ',' after the word makes it a field name, so `Published: Boolean` does not open a
    // section.
    const bool namedLikeMember = AtAhead(1, ":") || AtAhead(1, ",");
    if (t.Is("end")) {
      type().endKeyword = RangeOf(Take());
      type().sections.back().range.end = type().endKeyword->begin;
      return;
    }
    if (t.Is("strict") && (AtAhead(1, "private") || AtAhead(1, "protected"))) {
      const bool priv = AtAhead(1, "private");
      i_ += 2;
      newSection(priv ? Visibility::StrictPrivate : Visibility::StrictProtected, before);
    } else if (IsVisibilityWord(t) && !namedLikeMember) {
      ++i_;
      newSection(VisibilityOf(t, false), before);
    } else if (t.Is("case")) {
      ReadVariantPart(index, section);
    } else if (t.Is("var") || t.Is("threadvar")) {
      // `t` is read before i_ moves. A plain `var` clears classVar, so in `class var A: Byte; var
      // B: Byte;` B is an instance field.
      threadVar = t.Is("threadvar");
      classVar = false;
      ++i_;
    } else if (t.Is("class") && (AtAhead(1, "var") || AtAhead(1, "threadvar"))) {
      threadVar = AtAhead(1, "threadvar");
      classVar = true;
      i_ += 2;
      if (isRecord) type().isAdvanced = true;
    } else if (t.Is("const")) {
      ++i_;
      classVar = threadVar = false;
      if (isRecord) type().isAdvanced = true;
      ReadConstMembers(index, section);
    } else if (t.Is("type")) {
      ++i_;
      classVar = threadVar = false;
      ReadTypeSection(type().part, static_cast<int>(index), section);
    } else if (t.Is("property") || (t.Is("class") && AtAhead(1, "property"))) {
      classVar = threadVar = false;
      ReadProperty(index, section);
      if (isRecord) type().isAdvanced = true;
    } else if (AtRoutineStart()) {
      classVar = threadVar = false;
      RoutineHeading heading = ReadRoutineHeading(HeadingContext::Member);
      if (heading.nameParts.size() == 1) {  // more parts: an interface method resolution `IFoo.Run = DoRun`
        Method method;
        method.section = section;
        method.range = heading.range;
        method.heading = std::move(heading);
        AddMember(type(), MemberKind::Method, type().methods, std::move(method));
        if (isRecord) type().isAdvanced = true;
      }
    } else if (t.Is("[")) {
      SkipBalanced("[", "]");  // an attribute list `[Weak]` (Delphi syntax) before a member
    } else if (DeclNameAhead(0) && namedLikeMember) {
      ReadField(index, section, classVar, threadVar, -1);
    } else {
      Fail("unexpected " + (t.text.empty() ? std::string("end of text") : "'" + std::string(t.text) + "'") +
           " in the declaration of " + type().name + ", expected 'end'");
    }
    if (i_ == before) Fail("the reader made no progress");  // a guard; every branch above consumes
  }
}

// A constant is recognised by its '=' before it is read. `A: array[0..1] of Byte = (1, 2);` is
// one; in `B: Byte;` the ';' comes first, so B is left for ReadBody as a field.
void Parser::ReadConstMembers(std::size_t index, int section) {
  for (;;) {
    if (!IsName(Peek())) break;
    bool constant = AtAhead(1, "=");
    if (!constant && AtAhead(1, ":")) {
      // A typed constant has '=' before its ';' (a field after the block has none).
      int depth = 0;
      for (std::size_t k = 2; Fill(i_ + k); ++k) {
        const ActiveToken& u = Peek(k);
        if (u.Is("(") || u.Is("[")) ++depth;
        if (u.Is(")") || u.Is("]")) --depth;
        if (depth == 0 && (u.Is(";") || u.Is("end"))) break;
        if (depth == 0 && u.Is("=")) {
          constant = true;
          break;
        }
      }
    }
    if (!constant) break;
    ReadConstMember(index, section);
  }
}

// Expects to stand at `open`, as the depth is counted from there. For `<A<B>>` it goes 1, 2, 1, 0
// and the loop ends after the last '>'.
void Parser::SkipBalanced(std::string_view open, std::string_view close) {
  int depth = 0;
  do {
    if (AtEnd()) FailExpected("'" + std::string(close) + "'");
    if (At(open)) ++depth;
    if (At(close)) --depth;
    ++i_;
  } while (depth > 0);
}

// `A, B: Integer` becomes one Field with two names. `variant` is the index of the variant part
// that holds the field, or -1 for a field directly in the body.
void Parser::ReadField(std::size_t index, int section, bool classVar, bool threadVar, int variant) {
  const std::size_t start = i_;
  Field field;
  field.isClassVar = classVar;
  field.isThreadVar = threadVar;
  field.variantPart = variant;
  field.section = section;
  for (;;) {
    const ActiveToken& name = ExpectDeclName();
    field.names.emplace_back(name.Name());
    field.nameRanges.push_back(RangeOf(name));
    if (!Accept(",")) break;
  }
  Expect(":");
  const std::size_t from = i_;
  SkipType(false);
  field.type = Text(from, i_);
  SkipHints();
  if (Accept(";")) {
    while (IsFieldModifier(Peek()) && !AtAhead(1, ":") && !AtAhead(1, ",")) {
      ++i_;
      if (Peek().kind == TokenKind::String) ++i_;
      Accept(";");
    }
  } else if (!At("end") && !At(")")) {
    FailExpected("';'");
  }
  field.range = Span(start, i_);
  // Fetched here and not at the top: SkipType may add a temporary record to unit_.types, and an
  // earlier reference could be left dangling.
  TypeDecl& t = unit_.types[index];
  AddMember(t, MemberKind::Field, t.fields, std::move(field));
}

void Parser::ReadProperty(std::size_t index, int section) {
  const std::size_t start = i_;
  Property p;
  p.section = section;
  p.isClass = Accept("class");
  Expect("property");
  const ActiveToken& name = ExpectName();
  p.name = std::string(name.Name());
  p.nameRange = RangeOf(name);
  if (Accept("[")) ReadParams(p.indexParams, "]");
  if (Accept(":")) {
    const std::size_t from = i_;
    SkipType(false, IsPropertySpecifier);
    p.type = Text(from, i_);
  }
  while (IsPropertySpecifier(Peek())) {
    const std::size_t from = i_;
    PropertySpecifier s;
    s.name = std::string(Take().text);
    for (char& c : s.name) c = Lower(c);
    const std::size_t argument = i_;
    int depth = 0;
    for (;;) {
      if (AtEnd()) FailExpected("';'");
      const ActiveToken& t = Peek();
      // Depth keeps `read FItems[index]` whole: inside the brackets `index` does not start a new
      // specifier. In `read FX write SetX` the argument of `read` ends before `write`.
      if (depth == 0 && (t.Is(";") || t.Is("end") || IsPropertySpecifier(t) || IsHintWord(t))) break;
      if (t.Is("(") || t.Is("[")) ++depth;
      if (t.Is(")") || t.Is("]")) --depth;
      ++i_;
    }
    s.argument = Text(argument, i_);
    s.range = Span(from, i_);
    AppendFew(p.specifiers, std::move(s), 2);  // read and write
  }
  auto hints = [&] {
    while (IsHintWord(Peek()) && !AtAhead(1, ":") && !AtAhead(1, ",")) {
      RoutineDirective h;
      const std::size_t from = i_;
      h.name = std::string(Take().text);
      for (char& c : h.name) c = Lower(c);
      if (Peek().kind == TokenKind::String) h.argument = std::string(Take().text);
      h.range = Span(from, i_);
      p.hints.push_back(std::move(h));
      Accept(";");
    }
  };
  hints();
  if (!Accept(";") && !At("end")) FailExpected("';'");
  // After the ';' the word marks the default array property. The `default 0` of an ordinary
  // property stands before the ';' and was read above as a specifier.
  if (At("default") && AtAhead(1, ";")) {
    i_ += 2;
    p.isDefaultArray = true;
  }
  hints();
  p.range = Span(start, i_);
  TypeDecl& t = unit_.types[index];
  AddMember(t, MemberKind::Property, t.properties, std::move(p));
}

void Parser::ReadConstMember(std::size_t index, int section) {
  const std::size_t start = i_;
  Constant c;
  c.section = section;
  c.name = std::string(ExpectName().Name());
  if (Accept(":")) {
    const std::size_t from = i_;
    SkipType(true);
    c.type = Text(from, i_);
  }
  Expect("=");
  const std::size_t from = i_;
  SkipExpression();
  c.value = Text(from, i_);
  Expect(";");
  c.range = Span(start, i_);
  TypeDecl& t = unit_.types[index];
  AddMember(t, MemberKind::Constant, t.constants, std::move(c));
}

// Reads one `case` part up to the `end` or ')' that closes what surrounds it, and leaves that
// token to its caller. A branch may hold another `case`, which is read by recursion.
void Parser::ReadVariantPart(std::size_t index, int section) {
  DepthGuard guard(*this);
  const std::size_t start = i_;
  Expect("case");
  VariantPart part;
  part.section = section;
  // `case Kind: Byte of` stores the tag's name; `case Byte of` has a type alone and leaves tagName
  // empty.
  if (IsName(Peek()) && AtAhead(1, ":")) {
    part.tagName = std::string(Take().Name());
    ++i_;
  }
  const std::size_t from = i_;
  SkipType(false, IsOf);
  part.tagType = Text(from, i_);
  Expect("of");
  // The index the part will get. It is added before its fields, so the members list it ahead of
  // them, and the range is filled in last through vp because a nested part can move the list.
  const std::size_t vp = unit_.types[index].variantParts.size();
  AddMember(unit_.types[index], MemberKind::VariantPart, unit_.types[index].variantParts, std::move(part));
  while (!At("end") && !At(")")) {
    // The case labels: constants up to ':' at depth 0.
    int depth = 0;
    const std::size_t labels = i_;
    for (;;) {
      if (AtEnd()) FailExpected("':'");
      if (depth == 0 && At(":")) break;
      if (At("(") || At("[")) ++depth;
      if (At(")") || At("]")) --depth;
      if (depth < 0) FailExpected("':'");
      ++i_;
    }
    if (labels == i_) FailExpected("a case label");
    Expect(":");
    Expect("(");
    while (!At(")")) {
      if (At("case")) {
        ReadVariantPart(index, section);
      } else if (DeclNameAhead(0) && (AtAhead(1, ":") || AtAhead(1, ","))) {
        ReadField(index, section, false, false, static_cast<int>(vp));
      } else {
        FailExpected("a field or ')'");
      }
    }
    Expect(")");
    Accept(";");
  }
  unit_.types[index].variantParts[vp].range = Span(start, i_);
}

}  // namespace pascal
