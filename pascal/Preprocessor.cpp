#include "pascal/Preprocessor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "pascal/Lexer.h"
#include "pascal/ReadError.h"

namespace pascal {

namespace {

std::string Upper(std::string_view s) {
  std::string u;
  u.reserve(s.size());
  for (char c : s) u += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return u;
}

// The first word of a directive argument: "FOO bar" -> "FOO".
std::string_view FirstWord(std::string_view argument) {
  std::size_t i = 0;
  while (i < argument.size() && (IsLetter(argument[i]) || IsDigit(argument[i]))) ++i;
  return argument.substr(0, i);
}

std::optional<std::int64_t> NumericSymbol(const std::string& upper) {
  if (upper == "FPC_VERSION") return 3;
  if (upper == "FPC_RELEASE") return 2;
  if (upper == "FPC_PATCH") return 2;
  if (upper == "FPC_FULLVERSION") return 30202;
  return std::nullopt;
}

// A symbol is defined when the caller or the unit defines it, and the
// compiler's version numbers always are ({$ifdef FPC_VERSION}).
bool IsDefined(std::string_view name, const std::set<std::string>& defines, bool allFeatures) {
  const std::string u = Upper(name);
  if (allFeatures && u.starts_with("FPC_HAS_FEATURE_")) return true;
  return defines.count(u) != 0 || NumericSymbol(u).has_value();
}

// A decimal or $hex number that fits comfortably in 64 bits.
std::optional<std::int64_t> NumberValue(std::string_view text) {
  const bool hex = text.starts_with("$");
  if (hex) text.remove_prefix(1);
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::int64_t v = 0;
  for (char c : text) {
    if (hex && IsHexDigit(c)) {
      v = v * 16 + (IsDigit(c) ? c - '0' : Lower(c) - 'a' + 10);
    } else if (!hex && IsDigit(c)) {
      v = v * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return v;
}

// A small recursive-descent evaluator over the tokens of a {$if} expression.
// Recursion depth is bounded by the directive's length, itself bounded by the
// text; every step consumes a token or stops.
class Condition {
 public:
  Condition(std::string_view expression, const std::set<std::string>& defines, bool allFeatures,
            const std::map<std::string, std::int64_t>& numbers)
      : tokens_(Tokenize(expression)), defines_(defines), allFeatures_(allFeatures), numbers_(numbers) {}

  bool Value() {
    const std::optional<std::int64_t> v = Number();
    return v && *v != 0;
  }
  /// The expression's value; unknown unless every token was understood.
  std::optional<std::int64_t> Number() {
    const std::optional<std::int64_t> v = Relation();
    if (i_ != tokens_.size()) return std::nullopt;
    return v;
  }

 private:
  bool At(std::string_view w) const { return i_ < tokens_.size() && tokens_[i_].Is(w); }

  // An empty optional is a value the evaluator does not know; `or` and
  // `and` still decide when one side settles it (`true or ?` is true).
  std::optional<std::int64_t> Relation() {
    std::optional<std::int64_t> a = Sum();
    for (std::string_view op : {"=", "<>", "<", ">", "<=", ">="}) {
      if (!At(op)) continue;
      ++i_;
      const std::optional<std::int64_t> b = Sum();
      if (!a || !b) return std::nullopt;
      if (op == "=") return *a == *b;
      if (op == "<>") return *a != *b;
      if (op == "<") return *a < *b;
      if (op == ">") return *a > *b;
      if (op == "<=") return *a <= *b;
      return *a >= *b;
    }
    return a;
  }

  std::optional<std::int64_t> Sum() {
    std::optional<std::int64_t> a = Product();
    while (At("or") || At("+") || At("-") || At("xor")) {
      const std::string op(tokens_[i_++].text);
      const std::optional<std::int64_t> b = Product();
      if (SameName(op, "or")) {
        if ((a && *a != 0) || (b && *b != 0)) a = 1;
        else if (a && b) a = 0;
        else a = std::nullopt;
      } else if (!a || !b) {
        a = std::nullopt;
      } else if (SameName(op, "xor")) {
        a = ((*a != 0) != (*b != 0));
      } else if (op == "+") {
        a = *a + *b;
      } else {
        a = *a - *b;
      }
    }
    return a;
  }

  std::optional<std::int64_t> Product() {
    std::optional<std::int64_t> a = Factor();
    while (At("and") || At("*")) {
      const bool isAnd = At("and");
      ++i_;
      const std::optional<std::int64_t> b = Factor();
      if (isAnd) {
        if ((a && *a == 0) || (b && *b == 0)) a = 0;
        else if (a && b) a = 1;
        else a = std::nullopt;
      } else {
        a = a && b ? std::optional<std::int64_t>(*a * *b) : std::nullopt;
      }
    }
    return a;
  }

  std::optional<std::int64_t> Factor() {
    if (i_ >= tokens_.size() || ++depth_ > 200) return std::nullopt;
    struct Leave {
      int& d;
      ~Leave() { --d; }
    } leave{depth_};
    const Token& t = tokens_[i_];
    if (t.Is("not")) {
      ++i_;
      const std::optional<std::int64_t> v = Factor();
      if (!v) return std::nullopt;
      return *v == 0;
    }
    if (t.Is("(")) {
      ++i_;
      const std::optional<std::int64_t> v = Relation();
      if (!At(")")) return std::nullopt;
      ++i_;
      return v;
    }
    if (t.Is("-")) {
      ++i_;
      const std::optional<std::int64_t> v = Factor();
      if (!v) return std::nullopt;
      return -*v;
    }
    if (t.kind == TokenKind::Number) {
      ++i_;
      return NumberValue(t.text);
    }
    if (t.kind != TokenKind::Identifier) return std::nullopt;
    ++i_;
    if (t.Is("defined") || t.Is("undefined")) {
      // defined(X), or defined X as the MacPas mode writes it.
      const bool negate = t.Is("undefined");
      const bool paren = At("(");
      if (paren) ++i_;
      if (i_ >= tokens_.size() || tokens_[i_].kind != TokenKind::Identifier) return std::nullopt;
      const bool d = IsDefined(tokens_[i_].Name(), defines_, allFeatures_) ||
                     numbers_.count(Upper(tokens_[i_].Name())) != 0;
      ++i_;
      if (paren) {
        if (!At(")")) return std::nullopt;
        ++i_;
      }
      return negate ? !d : d;
    }
    if (t.Is("true")) return 1;
    if (t.Is("false")) return 0;
    const std::string upper = Upper(t.Name());
    if (const auto n = NumericSymbol(upper)) return n;
    if (const auto m = numbers_.find(upper); m != numbers_.end()) return m->second;
    // declared(X), sizeof(T), unknown symbols: unknown, with their arguments read.
    if (At("(")) {
      int depth = 0;
      do {
        if (At("(")) ++depth;
        if (At(")")) --depth;
        ++i_;
      } while (depth > 0 && i_ < tokens_.size());
    }
    return std::nullopt;
  }

  std::vector<Token> tokens_;
  const std::set<std::string>& defines_;
  bool allFeatures_;
  const std::map<std::string, std::int64_t>& numbers_;
  std::size_t i_ = 0;
  int depth_ = 0;
};

Mode ModeOf(std::string_view name) {
  const std::string u = Upper(name);
  if (u == "FPC") return Mode::Fpc;
  if (u == "OBJFPC") return Mode::ObjFpc;
  if (u == "DELPHI") return Mode::Delphi;
  if (u == "DELPHIUNICODE") return Mode::DelphiUnicode;
  if (u == "TP") return Mode::Tp;
  if (u == "MACPAS") return Mode::MacPas;
  if (u == "ISO") return Mode::Iso;
  if (u == "EXTENDEDPASCAL") return Mode::ExtendedPascal;
  return Mode::Unknown;
}

// One open {$if...} block.
struct Frame {
  bool parentActive;  // the text around the block is read
  bool taken;         // a branch of this block was (or is being) read
  bool active;        // the current branch is read
  bool sawElse;
  Position start;
};

}  // namespace

bool EvaluateCondition(std::string_view expression, const std::set<std::string>& defines, bool allFeatures,
                       const std::map<std::string, std::int64_t>& numbers) {
  try {
    return Condition(expression, defines, allFeatures, numbers).Value();
  } catch (const ReadError&) {
    return false;  // e.g. an unterminated string inside the expression
  }
}

namespace {

// Macros ({$define NAME := text}): each use of NAME is replaced by the
// tokens of its text, placed at the use. Uses inside a replacement expand
// too, a few levels deep; the total number of tokens is bounded by the
// size of the text, so expansion stays linear and cannot blow up.
class Macros {
 public:
  explicit Macros(std::size_t textSize) : budget_(4 * textSize + 4096) {}

  bool Empty() const { return macros_.empty(); }
  /// More text to read (an include file): its uses may expand as much.
  void Grow(std::size_t textSize) { budget_ += 4 * textSize; }
  void Define(const std::string& upperName, std::string_view body) {
    std::vector<Token> tokens;
    try {
      tokens = Tokenize(body);
    } catch (const ReadError&) {
      tokens.clear();  // a body that does not tokenize expands to nothing
    }
    // Directives stay: they act where the macro is used ({$ifopt r+} ... {$endif}).
    std::erase_if(tokens, [](const Token& t) { return t.kind == TokenKind::Comment; });
    numbers_.erase(upperName);
    if (tokens.size() == 1 && tokens[0].kind == TokenKind::Number)
      if (const auto n = NumberValue(tokens[0].text)) numbers_[upperName] = *n;
    macros_[upperName] = std::move(tokens);
  }
  void Undefine(const std::string& upperName) {
    macros_.erase(upperName);
    numbers_.erase(upperName);
  }
  /// Macros whose text is one number, for {$if} expressions.
  const std::map<std::string, std::int64_t>& Numbers() const { return numbers_; }
  /// A {$setc} value; unknown removes it.
  void SetValue(const std::string& upperName, std::optional<std::int64_t> value) {
    if (value) numbers_[upperName] = *value;
    else numbers_.erase(upperName);
  }

  /// Appends `token`, or its expansion when it names a macro.
  void Emit(const Token& token, std::vector<Token>& out, int depth = 0) {
    const auto found = token.kind == TokenKind::Identifier && !token.escaped && depth < 8
                           ? macros_.find(Upper(token.text))
                           : macros_.end();
    if (found == macros_.end()) {
      if (++emitted_ > budget_) throw ReadError(token.range.begin, "macro expansion too large");
      out.push_back(token);
      return;
    }
    for (Token t : found->second) {
      t.range = token.range;
      Emit(t, out, depth + 1);
    }
  }

 private:
  std::map<std::string, std::vector<Token>> macros_;
  std::map<std::string, std::int64_t> numbers_;
  std::size_t budget_;
  std::size_t emitted_ = 0;
};

// The body of `{$define NAME := body}`, or nullopt when it is a plain define.
std::optional<std::string_view> MacroBody(std::string_view argument, std::string_view name) {
  std::string_view rest = argument.substr(name.size());
  while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= ' ') rest.remove_prefix(1);
  if (!rest.starts_with(":=")) return std::nullopt;
  rest.remove_prefix(2);
  while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= ' ') rest.remove_prefix(1);
  return rest;
}

}  // namespace

ActiveToken ActiveToken::From(const Token& t) {
  ActiveToken a;
  a.text = t.text;
  a.begin = static_cast<std::uint32_t>(t.range.begin.offset);
  a.end = static_cast<std::uint32_t>(t.range.end.offset);
  a.kind = t.kind;
  a.escaped = t.escaped;
  return a;
}

namespace {

// An include file being read: its lexer, and where its tokens stand in the
// text read (the outermost directive).
struct OpenInclude {
  OpenInclude(std::string_view t, std::int32_t f, const Range& d) : text(t), file(f), directive(d), lexer(t) {}
  std::string_view text;
  std::int32_t file;
  Range directive;
  Lexer lexer;
};

constexpr std::size_t kIncludeDepth = 16;
// Include files may name each other many times over (each of ten files
// naming the next ten times, say): the read stops at these totals.
constexpr std::size_t kIncludeCount = 20000;
constexpr std::size_t kIncludedBytes = std::size_t{512} << 20;

// The file name of an include directive's argument: 'a b.inc' or a.inc;
// empty for what names no file ({$i %DATE%} inserts a text).
std::string_view IncludeName(std::string_view argument) {
  if (argument.starts_with("'")) {
    const std::size_t close = argument.find('\'', 1);
    return argument.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  }
  std::size_t end = 0;
  while (end < argument.size() && static_cast<unsigned char>(argument[end]) > ' ') ++end;
  const std::string_view name = argument.substr(0, end);
  return name.starts_with("%") ? std::string_view{} : name;
}

}  // namespace

struct ActiveTokens::State {
  State(std::string_view t, const ReadOptions& o) : text(t), options(o), defines(o.defines), macros(t.size()), lexer(t) {
    switches['i' - 'a'] = true;
  }

  Lexer& Current() { return open.empty() ? lexer : open.back()->lexer; }

  std::string_view text;
  const ReadOptions& options;
  std::set<std::string> defines;
  Macros macros;
  std::vector<Frame> frames;
  Lexer lexer;
  bool active = true;
  bool done = false;
  std::vector<Token> expanded;  // a macro's tokens waiting to be handed out
  std::size_t nextExpanded = 0;
  // The include files open, innermost last, and the line index of each file
  // followed (by ActiveToken::file).
  std::vector<std::unique_ptr<OpenInclude>> open;
  // Per file followed: its line index, shared by every inclusion of a path.
  std::vector<std::shared_ptr<const LineIndex>> includeLines;
  std::map<std::string, std::shared_ptr<const LineIndex>, std::less<>> linesByPath;
  std::size_t includedBytes = 0;
  // Where the tokens in `expanded` come from: a use in an include file.
  std::int32_t expandedFile = -1;
  std::uint32_t expandedBegin = 0, expandedEnd = 0;
  // Local switches ({$R+}, {$I-}, ...) for {$ifopt}: the compiler's defaults,
  // all off but I/O checking; {$H+} comes with the Delphi modes.
  bool switches[26] = {};

  // {$R+}, {$Q-,R+}: letter-sign pairs; anything else changes no switch.
  void SetSwitches(std::string_view body) {
    while (body.size() >= 2 && IsLetter(body[0]) && (body[1] == '+' || body[1] == '-')) {
      const char c = Lower(body[0]);
      if (c >= 'a' && c <= 'z') switches[c - 'a'] = body[1] == '+';
      body.remove_prefix(2);
      if (!body.starts_with(",")) break;
      body.remove_prefix(1);
    }
  }
  bool IfOpt(std::string_view argument) const {
    if (argument.size() < 2 || !IsLetter(argument[0]) || (argument[1] != '+' && argument[1] != '-')) return false;
    const char c = Lower(argument[0]);
    if (c < 'a' || c > 'z') return false;
    return switches[c - 'a'] == (argument[1] == '+');
  }

  std::optional<std::int64_t> Value(std::string_view expression) const {
    try {
      return ::pascal::Condition(expression, defines, options.allFeatures, macros.Numbers()).Number();
    } catch (const ReadError&) {
      return std::nullopt;
    }
  }

  bool Condition(const std::string& name, std::string_view argument) const {
    if (name == "ifdef" || name == "elifdef") return IsDefined(FirstWord(argument), defines, options.allFeatures);
    if (name == "ifndef" || name == "elifndef") return !IsDefined(FirstWord(argument), defines, options.allFeatures);
    if (name == "ifopt") return IfOpt(argument);
    return EvaluateCondition(argument, defines, options.allFeatures, macros.Numbers());  // if, ifc, elseif, elifc
  }
};

ActiveTokens::ActiveTokens(std::string_view text, const ReadOptions& options)
    : state_(std::make_unique<State>(text, options)) {
  if (text.size() >= 0xFFFFFFFFu) throw ReadError(Position{}, "text too large");
}

ActiveTokens::ActiveTokens(std::string_view text, const ReadOptions& options, const Position& start,
                           std::span<const Range> before)
    : ActiveTokens(text, options) {
  State& s = *state_;
  // The lexer notes a {$mode} of the read text itself, to nest comments or not.
  bool nested = true;
  for (const Range& r : before) {
    Token t;
    t.kind = TokenKind::Directive;
    t.range = r;
    t.text = text.substr(r.begin.offset, r.end.offset - r.begin.offset);
    if (s.active && DirectiveName(t) == "mode") nested = ModeNestsComments(DirectiveArgument(t));
    directives.push_back(r);
    Directive(t);
  }
  s.lexer.StartAt(start);
  s.lexer.SetNestedComments(nested);
  s.lexer.SetSkipping(!s.active);
}

ActiveTokens::~ActiveTokens() = default;

std::optional<ReadError> ActiveTokens::OpenConditionalBefore(const std::optional<Range>& end) const {
  if (state_->frames.empty() || !end || !(state_->frames.front().start < end->begin)) return std::nullopt;
  return ReadError(state_->frames.front().start, "{$if} without {$endif}");
}

bool ActiveTokens::Next(ActiveToken& out) {
  State& s = *state_;
  Token token;
  for (;;) {
    if (s.nextExpanded < s.expanded.size()) {
      const Token& t = s.expanded[s.nextExpanded++];
      if (t.kind == TokenKind::Directive) {
        Directive(t);
        s.Current().SetSkipping(!s.active);
        continue;
      }
      if (!s.active) continue;
      out = ActiveToken::From(t);
      out.file = s.expandedFile;
      out.fileBegin = s.expandedBegin;
      out.fileEnd = s.expandedEnd;
      return true;
    }
    if (s.done) return false;
    if (!s.open.empty()) {
      // A token of an include file: it stands at the directive in the text read.
      OpenInclude& in = *s.open.back();
      bool more = false;
      try {
        more = in.lexer.Next(token);
      } catch (const ReadError& e) {
        throw ReadError(in.directive.begin, "in " + includes[static_cast<std::size_t>(in.file)].name + ", " + e.what());
      }
      if (!more) {
        s.open.pop_back();
        s.Current().SetSkipping(!s.active);
        continue;
      }
      if (token.kind == TokenKind::Comment) continue;
      const std::uint32_t begin = static_cast<std::uint32_t>(token.range.begin.offset);
      const std::uint32_t end = static_cast<std::uint32_t>(token.range.end.offset);
      token.range = in.directive;
      if (token.kind == TokenKind::Directive) {
        Directive(token);
        s.Current().SetSkipping(!s.active);
        continue;
      }
      if (!s.active) continue;
      if (!s.macros.Empty()) {
        s.expanded.clear();
        s.nextExpanded = 0;
        s.expandedFile = in.file;
        s.expandedBegin = begin;
        s.expandedEnd = end;
        s.macros.Emit(token, s.expanded);
        continue;
      }
      out = ActiveToken::From(token);
      out.file = in.file;
      out.fileBegin = begin;
      out.fileEnd = end;
      return true;
    }
    try {
      if (!s.lexer.Next(token)) {
        s.done = true;
        stop = s.lexer.Here();
        return false;
      }
    } catch (const ReadError& e) {
      // The compiler stops at the final `end.`; what follows may be anything.
      // So the error stands only if the reader needs the text beyond it.
      pending = e;
      stop = e.where;
      s.done = true;
      return false;
    }
    if (token.kind == TokenKind::Comment) continue;
    if (token.kind != TokenKind::Directive) {
      if (!s.active) continue;
      if (s.macros.Empty()) {
        // The view is cut from the offsets, not copied from token.text: the
        // lexer has just stored those fields one by one.
        const std::size_t begin = token.range.begin.offset, end = token.range.end.offset;
        out.text = s.text.substr(begin, end - begin);
        out.begin = static_cast<std::uint32_t>(begin);
        out.end = static_cast<std::uint32_t>(end);
        out.kind = token.kind;
        out.escaped = token.escaped;
        out.file = -1;
        return true;
      }
      s.expanded.clear();
      s.nextExpanded = 0;
      s.expandedFile = -1;
      s.macros.Emit(token, s.expanded);
      continue;
    }
    directives.push_back(token.range);
    Directive(token);
    s.Current().SetSkipping(!s.active);
  }
}

Position ActiveTokens::IncludePosition(std::int32_t file, std::uint32_t offset) const {
  return PositionAt(*state_->includeLines.at(static_cast<std::size_t>(file)), offset);
}

void ActiveTokens::Include(const Token& token, std::string_view argument) {
  State& s = *state_;
  const std::string_view name = IncludeName(argument);
  if (!s.options.findInclude || name.empty()) return;
  metIncludes = true;
  if (s.open.size() >= kIncludeDepth) throw ReadError(token.range.begin, "include files nested too deep");
  if (includes.size() >= kIncludeCount) throw ReadError(token.range.begin, "too many include files");
  const std::int32_t parent = s.open.empty() ? -1 : s.open.back()->file;
  const std::string includer = parent < 0 ? std::string() : includes[static_cast<std::size_t>(parent)].path;
  IncludedFile file{std::string(name), {}, token.range, parent};
  const std::optional<IncludeText> found = s.options.findInclude(name, includer);
  if (found) file.path = found->path;
  includes.push_back(std::move(file));
  if (!found) {
    s.includeLines.push_back(std::make_shared<const LineIndex>());
    return;
  }
  s.includedBytes += found->text.size();
  if (found->text.size() >= 0xFFFFFFFFu || s.includedBytes > kIncludedBytes)
    throw ReadError(token.range.begin, "include files too large");
  std::shared_ptr<const LineIndex>& lines = s.linesByPath[found->path];
  if (!lines || lines->Size() != found->text.size()) lines = std::make_shared<const LineIndex>(found->text);
  s.includeLines.push_back(lines);
  s.macros.Grow(found->text.size());
  auto in = std::make_unique<OpenInclude>(found->text, static_cast<std::int32_t>(includes.size() - 1), token.range);
  in->lexer.SetNestedComments(modeName.empty() || ModeNestsComments(modeName));
  s.open.push_back(std::move(in));
}

void ActiveTokens::Directive(const Token& token) {
  const std::string name = DirectiveName(token);
  const std::string_view argument = DirectiveArgument(token);
  if (Conditional(token, name, argument)) return;
  // Directives of a skipped branch change nothing.
  if (state_->active) Setting(token, name, argument);
}

bool ActiveTokens::Conditional(const Token& token, const std::string& name, std::string_view argument) {
  State& s = *state_;
  if (name == "ifdef" || name == "ifndef" || name == "if" || name == "ifopt" || name == "ifc") {
    const bool value = s.active && s.Condition(name, argument);
    s.frames.push_back({s.active, value, value, false, token.range.begin});
    s.active = value;
  } else if (name == "elseif" || name == "elifdef" || name == "elifndef" || name == "elifc") {
    if (s.frames.empty() || s.frames.back().sawElse) throw ReadError(token.range.begin, "{$" + name + "} without {$if}");
    Frame& f = s.frames.back();
    f.active = f.parentActive && !f.taken && s.Condition(name, argument);
    f.taken = f.taken || f.active;
    s.active = f.active;
  } else if (name == "else" || name == "elsec") {
    if (s.frames.empty() || s.frames.back().sawElse) throw ReadError(token.range.begin, "{$else} without {$if}");
    Frame& f = s.frames.back();
    f.sawElse = true;
    f.active = f.parentActive && !f.taken;
    f.taken = true;
    s.active = f.active;
  } else if (name == "endif" || name == "ifend" || name == "endc") {
    if (s.frames.empty()) throw ReadError(token.range.begin, "{$" + name + "} without {$if}");
    s.active = s.frames.back().parentActive;
    s.frames.pop_back();
  } else {
    return false;
  }
  return true;
}

void ActiveTokens::Setting(const Token& token, const std::string& name, std::string_view argument) {
  State& s = *state_;
  if (name == "define") {
    const std::string_view word = FirstWord(argument);
    if (!word.empty()) s.defines.insert(Upper(word));
    if (const auto body = MacroBody(argument, word); body && !word.empty()) {
      s.macros.Define(Upper(word), *body);
      definedMacros = true;
    }
  } else if (name == "undef") {
    s.defines.erase(Upper(FirstWord(argument)));
    s.macros.Undefine(Upper(FirstWord(argument)));
  } else if (name == "setc") {
    // {$setc NAME := expression} (MacPas): a value for {$ifc} expressions.
    const std::string_view word = FirstWord(argument);
    std::string_view rest = argument.substr(word.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!word.empty() && (rest.starts_with(":=") || rest.starts_with("="))) {
      rest.remove_prefix(rest.starts_with(":=") ? 2 : 1);
      s.macros.SetValue(Upper(word), s.Value(rest));
    }
  } else if (name == "mode") {
    const std::string_view word = FirstWord(argument);
    mode = ModeOf(word);
    modeName = std::string(word);
    modeDirective = token.range;
    s.defines.erase("FPC_OBJFPC");
    s.defines.erase("FPC_DELPHI");
    if (mode == Mode::ObjFpc) s.defines.insert("FPC_OBJFPC");
    if (mode == Mode::Delphi || mode == Mode::DelphiUnicode) s.defines.insert("FPC_DELPHI");
    s.switches['h' - 'a'] = mode == Mode::Delphi || mode == Mode::DelphiUnicode;
  } else if ((name == "i" || name == "include") && !argument.empty() && argument[0] != '+' && argument[0] != '-') {
    Include(token, argument);
  } else if (name.size() == 1) {
    // {$R+}: DirectiveName gives "r"; the body starts with the letter.
    const std::string_view text = token.text;
    s.SetSwitches(text.substr(text.starts_with("{$") ? 2 : 3));
  } else if (name == "modeswitch") {
    std::string_view word = FirstWord(argument);
    const std::string_view rest = argument.substr(word.size());
    ModeSwitch sw;
    for (char c : word) sw.name += Lower(c);
    sw.on = !rest.starts_with("-");
    sw.range = token.range;
    if (!sw.name.empty()) modeSwitches.push_back(sw);
  }
}

}  // namespace pascal
