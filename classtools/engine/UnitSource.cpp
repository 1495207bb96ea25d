#include "classtools/engine/UnitSource.h"

#include <algorithm>

#include "classtools/engine/IncludedDefines.h"
#include "classtools/engine/MethodPairs.h"
#include "classtools/engine/RoutineTokens.h"
#include "classtools/engine/UnitStyle.h"
#include "pascal/Reader.h"

namespace classtools {

namespace {

// The lines of `text` as `lines` (its index) cuts them, less the empty one
// after a line end at the text's end.
int CountLines(std::string_view text, const pascal::LineIndex& lines) {
  const int count = lines.LineCount();
  return lines.LineStart(count - 1) == text.size() ? count - 1 : count;
}

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// The options of a read at `place`: include files followed when the text
// may name one.
pascal::ReadOptions OptionsAt(std::string_view text, const pascal::ReadOptions& options, const TSourcePlace* place) {
  pascal::ReadOptions out = options;
  if (place && !out.findInclude && MayIncludeFiles(text))
    out.findInclude = SharedSourceFiles().FinderFor(place->file, place->paths);
  return out;
}

}  // namespace

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The unit read with its include files; where those make it unreadable (an
// include file for another platform, a construct the reader does not follow
// in one), read as the unit's text alone says, as if they were not found.
static pascal::Unit ReadFollowingIncludes(std::string_view text, pascal::ReadOptions& options, pascal::ReadTrail& trail) {
  if (!options.findInclude) return pascal::ReadUnit(text, options, trail);
  try {
    return pascal::ReadUnit(text, options, trail);
  } catch (const pascal::ReadError&) {
    pascal::ReadOptions alone = options;
    alone.findInclude = nullptr;
    pascal::Unit unit = pascal::ReadUnit(text, alone, trail);  // raises the text's own error
    options = std::move(alone);
    return unit;
  }
}

TUnitSource::TUnitSource(std::string_view text, const pascal::ReadOptions& options,
                         std::shared_ptr<const TSourcePlace> place)
    : text_(text),
      place_(std::move(place)),
      options_(OptionsAt(text, options, place_.get())),
      unit_(ReadFollowingIncludes(text, options_, trail_)),
      lineCount_(CountLines(text, trail_.lines)) {}

bool TUnitSource::ReadEdited(std::string_view text) {
  // Include files followed or possibly named now: read it whole.
  if (place_ && classtools::MayIncludeFiles(text)) return false;
  if (!pascal::ReadEdited(unit_, trail_, text_, text, options_)) return false;
  text_ = text;
  lineCount_ = CountLines(text, trail_.lines);
  // What was found in the text read is found again on first use.
  tokens_.clear();
  tokenized_ = false;
  includes_ = place_ ? 0 : -1;  // with a place, the text was just seen to name no include file
  usesResult_ = -1;
  pairs_.reset();  // views the body index
  bodies_.reset();
  style_.reset();
  usedUnits_.clear();
  return true;
}

std::string_view TUnitSource::Line(int line) const {
  if (line < 0 || line >= LineCount()) return {};
  // The line's start to the next one's, less the line end between (CR LF, CR or LF).
  const pascal::LineIndex& lines = trail_.lines;
  const std::size_t start = lines.LineStart(line);
  std::size_t end = line + 1 < lines.LineCount() ? lines.LineStart(line + 1) : text_.size();
  if (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) {
    --end;
    if (text_[end] == '\n' && end > start && text_[end - 1] == '\r') --end;
  }
  return text_.substr(start, end - start);
}

std::string TUnitSource::Indent(int line) const {
  const std::string_view s = Line(line);
  std::size_t n = 0;
  while (n < s.size() && IsBlankChar(s[n])) ++n;
  return std::string(s.substr(0, n));
}

bool TUnitSource::IsBlank(int line) const {
  const std::string_view s = Line(line);
  return std::all_of(s.begin(), s.end(), IsBlankChar);
}

bool TUnitSource::IsCommentOnly(int line) const {
  std::string_view s = Line(line);
  while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
  if (s.starts_with("{$") || s.starts_with("(*$")) return false;
  return s.starts_with("//") || s.starts_with("{") || s.starts_with("(*");
}

bool TUnitSource::StartsLine(const pascal::Range& range) const {
  const std::string_view s = Line(range.begin.line);
  const std::size_t column = std::min<std::size_t>(static_cast<std::size_t>(range.begin.column), s.size());
  return std::all_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(column), IsBlankChar);
}

bool TUnitSource::EndsLine(const pascal::Range& range) const {
  // What follows the range on its line must be blanks and comments only;
  // read from the line's text, so that no token list is needed.
  std::string_view rest = Line(range.end.line);
  rest.remove_prefix(std::min<std::size_t>(static_cast<std::size_t>(range.end.column), rest.size()));
  while (true) {
    while (!rest.empty() && IsBlankChar(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || rest.starts_with("//")) return true;
    std::string_view close;
    if (rest.starts_with("{") && !rest.starts_with("{$")) close = "}";
    else if (rest.starts_with("(*") && !rest.starts_with("(*$")) close = "*)";
    else return false;
    const std::size_t end = rest.find(close);
    if (end == std::string_view::npos) return false;  // a comment going on over the next line
    rest.remove_prefix(end + close.size());
  }
}

const TBodyIndex& TUnitSource::Bodies() const {
  if (!bodies_) bodies_ = std::make_unique<TBodyIndex>(unit_);
  return *bodies_;
}

TUnitSource::~TUnitSource() = default;

const TMethodPairs& TUnitSource::Pairs() const {
  if (!pairs_) pairs_ = std::make_unique<TMethodPairs>(*this);
  return *pairs_;
}

std::optional<TSourceFiles::TFoundUnit> TUnitSource::UsedUnit(const pascal::UsedUnit& used,
                                                               const std::string& fromFile) const {
  if (!place_) return std::nullopt;
  const std::string& from = fromFile.empty() ? place_->file : fromFile;
  const auto key = std::make_pair(from, LowerCase(used.name) + "\n" + used.inFile);
  if (const auto kept = usedUnits_.find(key); kept != usedUnits_.end()) return kept->second;
  auto found = SharedSourceFiles().FindUnit(used.name, used.inFile, from, place_->paths);
  usedUnits_.emplace(key, found);
  return found;
}

std::string TUnitSource::IncludeOf(const pascal::Routine& routine) const {
  if (routine.include < 0 || static_cast<std::size_t>(routine.include) >= unit_.includes.size()) return {};
  return unit_.includes[static_cast<std::size_t>(routine.include)].name;
}

bool TUnitSource::IncludesUnchanged() const {
  std::vector<std::string> paths;
  for (const pascal::IncludedFile& f : unit_.includes) paths.push_back(f.path);
  return paths.empty() || SharedSourceFiles().Unchanged(paths);
}

const TUnitStyle& TUnitSource::Style() const {
  if (!style_) style_ = std::make_unique<TUnitStyle>(TUnitStyle::Of(*this));
  return *style_;
}

bool TUnitSource::MayIncludeFiles() const {
  if (includes_ < 0) includes_ = classtools::MayIncludeFiles(text_) ? 1 : 0;
  return includes_ == 1;
}

const std::vector<pascal::Token>& TUnitSource::Tokens() const {
  if (!tokenized_) {
    tokens_ = pascal::Tokenize(text_);
    tokenized_ = true;
  }
  return tokens_;
}

std::vector<const pascal::Token*> TUnitSource::CodeTokensIn(const pascal::Range& range) const {
  const std::vector<pascal::Token>& tokens = Tokens();
  auto it = std::lower_bound(tokens.begin(), tokens.end(), range.begin.offset,
                             [](const pascal::Token& t, std::size_t offset) { return t.range.begin.offset < offset; });
  std::vector<const pascal::Token*> out;
  for (; it != tokens.end() && it->range.begin.offset < range.end.offset; ++it)
    if (it->kind != pascal::TokenKind::Comment && it->kind != pascal::TokenKind::Directive) out.push_back(&*it);
  return out;
}

bool TUnitSource::DelphiMode() const {
  return unit_.mode == pascal::Mode::Delphi || unit_.mode == pascal::Mode::DelphiUnicode;
}

bool TUnitSource::HasResult() const {
  using pascal::Mode;
  switch (unit_.mode) {
    case Mode::Fpc:
    case Mode::Tp:
    case Mode::Iso:
    case Mode::ExtendedPascal:
      return false;
    case Mode::ObjFpc:
    case Mode::Delphi:
    case Mode::DelphiUnicode:
    case Mode::MacPas:
      return true;
    case Mode::Default:
    case Mode::Unknown:
      break;
  }
  // No mode named here (it may come from an include file or the command
  // line): Result is safe when the unit's own code already uses it.
  if (usesResult_ < 0) usesResult_ = UsesResult() ? 1 : 0;
  return usesResult_ == 1;
}

bool TUnitSource::UsesResult() const {
  const auto isResult = [](const pascal::Token& t) { return t.kind == pascal::TokenKind::Identifier && t.Is("result"); };
  // The bodies, where it mostly stands, are looked at first, one at a time,
  // unless the whole unit's tokens are there already.
  if (!tokenized_) {
    TModeDirectives modes(text_);
    for (const pascal::Routine& r : unit_.routines)
      if (r.hasBody)
        for (const pascal::Token& t : RoutineCodeTokens(*this, modes, r.range))
          if (isResult(t)) return true;
  }
  for (const pascal::Token& t : Tokens())
    if (isResult(t)) return true;
  return false;
}

bool TUnitSource::AdvancedRecords() const {
  bool on = DelphiMode();
  for (const pascal::ModeSwitch& s : unit_.modeSwitches)
    if (s.name == "advancedrecords") on = s.on;
  return on;
}

}  // namespace classtools
