#include "classtools/engine/NameClash.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "pascal/ReadError.h"
#include "pascal/TokensFrom.h"

#include "classtools/engine/PropertyType.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

std::optional<TNameClash> MemberOf(const pascal::Unit& unit, std::size_t typeIndex, const std::string& name) {
  const pascal::TypeDecl& type = unit.types[typeIndex];
  const std::string of = " of " + type.name;
  for (const pascal::Field& f : type.fields)
    for (std::size_t i = 0; i < f.names.size(); ++i)
      if (pascal::SameName(f.names[i], name)) return TNameClash{"the field " + f.names[i] + of, f.range.begin.line};
  for (const pascal::Method& m : type.methods)
    if (pascal::SameName(m.heading.Name(), name)) return TNameClash{"the method " + m.heading.Name() + of, m.range.begin.line};
  for (const pascal::Property& p : type.properties)
    if (pascal::SameName(p.name, name)) return TNameClash{"the property " + p.name + of, p.range.begin.line};
  for (const pascal::Constant& c : type.constants)
    if (pascal::SameName(c.name, name)) return TNameClash{"the constant " + c.name + of, c.range.begin.line};
  for (std::size_t nested : type.nestedTypes)
    if (pascal::SameName(unit.types[nested].name, name))
      return TNameClash{"the type " + unit.types[nested].name + of, unit.types[nested].range.begin.line};
  for (const pascal::GenericParam& g : type.genericParams)
    if (pascal::SameName(g.name, name)) return TNameClash{"the type parameter " + g.name + of, type.range.begin.line};
  return std::nullopt;
}

// Where a {$mode} directive may stand in the text: every "{$mode" and
// "(*$mode" (any case, then no letter or digit), found by a plain scan as
// far as asked for, in comments and strings too.
class TModeDirectives {
 public:
  explicit TModeDirectives(std::string_view text) : text_(text) {}

  /// The offsets of those that start before `offset`, in text order.
  std::span<const std::size_t> Before(std::size_t offset) {
    for (; scanned_ < offset && scanned_ < text_.size();) {
      const std::size_t at = text_.find('$', scanned_);
      if (at == std::string_view::npos) {
        scanned_ = text_.size();
        break;
      }
      scanned_ = at + 1;
      std::size_t open = std::string_view::npos;
      if (at >= 1 && text_[at - 1] == '{') open = at - 1;
      else if (at >= 2 && text_[at - 2] == '(' && text_[at - 1] == '*') open = at - 2;
      if (open != std::string_view::npos && IsMode(at + 1)) found_.push_back(open);
    }
    const auto end = std::lower_bound(found_.begin(), found_.end(), offset);
    return {found_.data(), static_cast<std::size_t>(end - found_.begin())};
  }

 private:
  bool IsMode(std::size_t at) const {
    constexpr std::string_view kMode = "mode";
    if (text_.size() - at < kMode.size()) return false;
    for (std::size_t i = 0; i < kMode.size(); ++i)
      if (pascal::Lower(text_[at + i]) != kMode[i]) return false;
    const char after = at + kMode.size() < text_.size() ? text_[at + kMode.size()] : ' ';
    return !pascal::IsLetter(after) && !pascal::IsDigit(after);
  }

  std::string_view text_;
  std::size_t scanned_ = 0;
  std::vector<std::size_t> found_;
};

// The code tokens (no comments, no directives) that start inside a routine's
// `range`, as the tokens of the whole text have them. They are lexed from
// the routine's start, which the reader read as a token, when the comments'
// nesting there is known: no {$mode} before it, or only the one that set
// the unit's mode. Otherwise, or when the routine's text alone does not
// lex, they come from the whole text's tokens.
std::vector<pascal::Token> CodeTokensOf(const TUnitSource& source, TModeDirectives& modes, const pascal::Range& range) {
  const std::string_view text = source.Text();
  const std::optional<pascal::Range>& set = source.Model().modeDirective;
  const std::span<const std::size_t> before = modes.Before(range.begin.offset);
  std::optional<std::string_view> mode;
  if (before.empty() && !(set && set->begin.offset < range.begin.offset)) mode = "";
  if (before.size() == 1 && set && set->begin.offset == before[0]) {
    pascal::Token directive;
    directive.kind = pascal::TokenKind::Directive;
    directive.text = text.substr(set->begin.offset, set->end.offset - set->begin.offset);
    mode = pascal::DirectiveArgument(directive);
  }
  std::vector<pascal::Token> out;
  if (mode) {
    try {
      for (const pascal::Token& t : pascal::TokenizeFrom(text, range.begin, range.end.offset, *mode))
        if (t.kind != pascal::TokenKind::Comment && t.kind != pascal::TokenKind::Directive) out.push_back(t);
      return out;
    } catch (const pascal::ReadError&) {
      out.clear();  // a string the whole text's tokens may end at its line's end, in a block opened before
    }
  }
  for (const pascal::Token* t : source.CodeTokensIn(range)) out.push_back(*t);
  return out;
}

// The tokens of `tokens` that start inside [from, to).
std::span<const pascal::Token> TokensIn(const std::vector<pascal::Token>& tokens, const pascal::Position& from,
                                        const pascal::Position& to) {
  const auto starts = [](const pascal::Token& t, std::size_t offset) { return t.range.begin.offset < offset; };
  const auto first = std::lower_bound(tokens.begin(), tokens.end(), from.offset, starts);
  const auto last = std::lower_bound(first, tokens.end(), to.offset, starts);
  return {tokens.data() + (first - tokens.begin()), static_cast<std::size_t>(last - first)};
}

// Whether `name` is a parameter of the heading or declared before the body's
// `begin` (a local variable, constant or routine): then every use of it in
// the body is that declaration's, whatever member the type gets. `tokens`
// are the body's code tokens.
bool DeclaredInRoutine(const pascal::Routine& body, const std::vector<pascal::Token>& bodyTokens,
                       const std::string& name) {
  for (const pascal::ParameterGroup& g : body.heading.params)
    for (const std::string& p : g.names)
      if (pascal::SameName(p, name)) return true;
  if (!body.beginKeyword) return false;
  const std::span<const pascal::Token> tokens = TokensIn(bodyTokens, body.headingRange.end, body.beginKeyword->begin);
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
    if (tokens[i].kind == pascal::TokenKind::Identifier && pascal::SameName(tokens[i].Name(), name) &&
        (tokens[i + 1].text == ":" || tokens[i + 1].text == "," || tokens[i + 1].text == "="))
      return true;
  return false;
}

bool HasParameter(const pascal::RoutineHeading& heading, const std::string& name) {
  for (const pascal::ParameterGroup& g : heading.params)
    for (const std::string& p : g.names)
      if (pascal::SameName(p, name)) return true;
  return false;
}

std::optional<TNameClash> UseInType(const TUnitSource& source, TModeDirectives& modes, const TBodyIndex& bodies,
                                    std::size_t typeIndex, const std::string& name, int declaredAt) {
  const pascal::Unit& unit = source.Model();
  const pascal::TypeDecl& type = unit.types[typeIndex];
  // Where members hide locals (every mode but Delphi's), a parameter or
  // local of that name is an error once the member exists; in Delphi's
  // syntax it hides the member and is left alone. A parameter of a method
  // declared before the member is no error: the compiler checks a heading
  // against what is declared above it, and the body's uses are the parameter's.
  const bool strict = source.MembersHideLocals();
  const bool reserved = IsReservedWord(name);
  for (const pascal::Method& m : type.methods) {
    const std::string method = type.name + "." + m.heading.Name();
    if (strict && HasParameter(m.heading, name)) {
      if (m.range.begin.line < declaredAt) continue;
      for (const pascal::ParameterGroup& g : m.heading.params)
        for (const std::string& p : g.names)
          if (pascal::SameName(p, name)) return TNameClash{"the parameter " + p + " of " + method, m.range.begin.line};
    }
    const pascal::Routine* body = bodies.Find(typeIndex, m.heading);
    if (!body) continue;
    const std::vector<pascal::Token> tokens = CodeTokensOf(source, modes, body->range);
    if (!strict && DeclaredInRoutine(*body, tokens, name)) continue;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const pascal::Token& t = tokens[i];
      if (t.kind != pascal::TokenKind::Identifier || !pascal::SameName(t.Name(), name)) continue;
      if (reserved && !t.escaped) continue;  // the keyword itself, not a name
      if (i > 0 && tokens[i - 1].text == ".") continue;
      return TNameClash{"the name " + std::string(t.Name()) + " in " + method, t.range.begin.line};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TNameClash> FindMember(const pascal::Unit& unit, std::size_t typeIndex, const std::string& name) {
  if (auto own = MemberOf(unit, typeIndex, name)) return own;
  for (std::size_t ancestor : AncestorsInUnit(unit, typeIndex))
    if (auto inherited = MemberOf(unit, ancestor, name)) return inherited;
  return std::nullopt;
}

std::optional<TNameClash> FindUseInMethods(const TUnitSource& source, const TBodyIndex& bodies, std::size_t typeIndex,
                                           const std::string& name, int declaredAt) {
  TModeDirectives modes(source.Text());
  if (auto own = UseInType(source, modes, bodies, typeIndex, name, declaredAt)) return own;
  for (std::size_t descendant : DescendantsInUnit(source.Model(), typeIndex))
    if (auto use = UseInType(source, modes, bodies, descendant, name, -1)) return use;
  return std::nullopt;
}

}  // namespace classtools
