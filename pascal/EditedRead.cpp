#include "pascal/EditedRead.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>
#include <optional>
#include <span>

#include "pascal/AddressSpace.h"
#include "pascal/ModelPositions.h"
#include "pascal/ReadError.h"
#include "pascal/Parser.h"
#include "pascal/Preprocessor.h"
#include "pascal/TrailLookup.h"
#include "text/CommonEnds.h"

namespace pascal {

namespace {

std::size_t Moved(std::size_t value, std::ptrdiff_t by) {
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(value) + by);
}

// Moves a position at or after the edit's end in the text read to the same
// place in the edited text: the bytes from there on are the same, so only
// the edit's own lines and, on the line it ends on, its columns count. A
// position before it is one never set (a type without a body has no
// `bodyBegin`), which stays as it is.
struct TShift {
  std::size_t from = 0;  // the edit's end in the text read
  std::ptrdiff_t offset = 0;
  int lines = 0;
  int endLine = 0;  // the edit's last line in the text read
  int columns = 0;  // on that line
  void operator()(Position& p) const {
    if (p.offset < from) return;
    if (p.line == endLine) p.column += columns;
    p.line += lines;
    p.offset = Moved(p.offset, offset);
  }
};

// Items [from, to) of `list` become `fresh`; `keep` is applied to each item
// after them first.
template <class T, class Keep>
void Splice(std::vector<T>& list, std::size_t from, std::size_t to, std::vector<T>& fresh, const Keep& keep) {
  for (std::size_t i = to; i < list.size(); ++i) keep(list[i]);
  if (fresh.size() == to - from) {
    std::move(fresh.begin(), fresh.end(), list.begin() + static_cast<std::ptrdiff_t>(from));
    return;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(to));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(from), std::make_move_iterator(fresh.begin()),
              std::make_move_iterator(fresh.end()));
}

std::string_view TextOf(std::string_view text, const Range& r) {
  return text.substr(r.begin.offset, r.end.offset - r.begin.offset);
}


// The edit: [start, oldEnd) of the text read became [start, newEnd) of the
// edited one.
struct TEdit {
  std::size_t start = 0;
  std::size_t oldEnd = 0;
  std::size_t newEnd = 0;
  std::ptrdiff_t delta = 0;  // newEnd - oldEnd
};

TEdit FindEdit(std::string_view before, std::string_view after) {
  TEdit edit;
  edit.start = text::CommonPrefix(before, after);
  const std::size_t common = text::CommonSuffix(before, after, std::min(before.size(), after.size()) - edit.start);
  edit.oldEnd = before.size() - common;
  edit.newEnd = after.size() - common;
  edit.delta = static_cast<std::ptrdiff_t>(edit.newEnd) - static_cast<std::ptrdiff_t>(edit.oldEnd);
  return edit;
}

// The index of the last checkpoint the earlier read reached without a look
// at the edited bytes: the lexer may look a few bytes past the last token it
// took (to end a number, a symbol or a string) as well. None when the edit
// starts before the first declaration.
std::optional<std::size_t> ResumeAt(const std::vector<ReadCheckpoint>& marks, std::size_t start) {
  constexpr std::size_t kLexerLooksAhead = 8;
  const auto firstAfter = std::lower_bound(marks.begin(), marks.end(), start, [](const ReadCheckpoint& c, std::size_t at) {
    return c.offset < at && c.seen + kLexerLooksAhead <= at;
  });
  if (firstAfter == marks.begin()) return std::nullopt;
  return static_cast<std::size_t>(firstAfter - marks.begin()) - 1;
}

// The read of the edited text from the checkpoint `from` of the earlier
// read, up to a checkpoint where it rejoins that read or to the end.
struct TFreshRead {
  std::size_t from = 0;  // the checkpoint of the earlier read it starts at
  std::size_t directivesBefore = 0;  // the earlier read's directives before it
  LineIndex lines;  // of the edited text
  Unit unit;
  std::vector<ReadCheckpoint> marks;
  std::optional<std::size_t> rejoin;  // the checkpoint of the earlier read the read stopped at
  std::uint32_t rejoinSeen = 0;       // how far the fresh read had looked there
  std::optional<ActiveTokens> source;
};

// Reads `fresh` (its `from` and `directivesBefore` set) from there; raises
// the ReadError a whole read of `after` raises when it fails.
void ReadAgain(TFreshRead& fresh, const ReadTrail& trail, std::string_view before, std::string_view after,
               const TEdit& edit, const ReadOptions& options) {
  const std::vector<ReadCheckpoint>& marks = trail.checkpoints;
  const ReadCheckpoint& resume = marks[fresh.from];
  const std::size_t directivesBefore = fresh.directivesBefore;
  try {
    fresh.source.emplace(after, options, PositionAt(fresh.lines, resume.offset),
                         std::span<const Range>(trail.directives.data(), directivesBefore));
    Parser parser(*fresh.source, fresh.lines, fresh.unit);
    // Past the edit, the read stops at a checkpoint the earlier read had at
    // the same place (in the same loop and part) when the directives passed
    // since `resume` are the same: from there on the tokens and every state
    // of the reader are those of the earlier read.
    const auto stopAt = [&](const ReadCheckpoint& c) {
      if (c.offset < edit.newEnd) return false;
      const std::size_t oldOffset = Moved(c.offset, -edit.delta);
      ReadCheckpoint earlier = c;
      earlier.offset = static_cast<std::uint32_t>(oldOffset);
      const auto at = FindCheckpoint(marks, fresh.from + 1, earlier);
      if (!at) return false;
      const std::size_t passed = FirstRangeFrom(fresh.source->directives, directivesBefore, c.offset);
      const std::size_t passedBefore = FirstRangeFrom(trail.directives, directivesBefore, oldOffset);
      if (passed != passedBefore) return false;
      for (std::size_t k = directivesBefore; k < passed; ++k)
        if (TextOf(after, fresh.source->directives[k]) != TextOf(before, trail.directives[k])) return false;
      fresh.rejoin = *at;
      fresh.rejoinSeen = c.seen;
      return true;
    };
    parser.RecordCheckpoints(fresh.marks, resume, stopAt);
    try {
      parser.ReadFrom(resume.loop, resume.part);
    } catch (const Parser::Stopped&) {
    }
  } catch (const ReadError& e) {
    // A whole read reads as the earlier one up to `resume` and from there as
    // this one: it fails here, with this error (or the lexer's, where the
    // tokens ended, as a whole read reports it).
    if (!fresh.source) throw;
    throw fresh.source->ErrorFor(e);
  }
  // The fresh read's first checkpoint is `resume` itself, but for how far
  // the earlier read had looked there (the fresh one started with nothing
  // looked at): the earlier read's is what a whole read gives.
  if (!fresh.marks.empty()) fresh.marks.front() = resume;
  if (!fresh.rejoin) {
    // Read to the end: the checks a whole read makes after the last token.
    if (const auto open = fresh.source->OpenConditionalBefore(fresh.unit.endKeyword)) throw *open;
  }
}

// The directives of the edited text: the earlier read's before the fresh
// read, the fresh read's up to the rejoining checkpoint, then the earlier
// read's moved; and the unit's mode directives at their places among them.
// False, changing nothing, when a mode directive is not found there.
bool JoinDirectives(Unit& unit, const ReadTrail& trail, TFreshRead& fresh, const TShift& shift,
                    std::vector<Range>& directives) {
  if (!fresh.rejoin) {
    directives = std::move(fresh.source->directives);
    fresh.source->GiveModeTo(unit);
    return true;
  }
  const ReadCheckpoint& rejoined = trail.checkpoints[*fresh.rejoin];
  const std::vector<Range>& read = fresh.source->directives;
  const auto before = static_cast<std::ptrdiff_t>(fresh.directivesBefore);
  const std::size_t passed = FirstRangeFrom(read, fresh.directivesBefore, Moved(rejoined.offset, shift.offset));
  const std::size_t kept = FirstRangeFrom(trail.directives, fresh.directivesBefore, rejoined.offset);
  directives.reserve(trail.directives.size());
  directives.assign(trail.directives.begin(), trail.directives.begin() + before);
  directives.insert(directives.end(), read.begin() + before, read.begin() + static_cast<std::ptrdiff_t>(passed));
  for (std::size_t k = kept; k < trail.directives.size(); ++k) {
    directives.push_back(trail.directives[k]);
    positions::Each(directives.back(), shift);
  }
  // The same directives in the same order: the mode's directives are the
  // same ones, at their places in the edited text.
  const auto placed = [&](const Range& r) -> std::optional<Range> {
    const std::size_t k = FirstRangeFrom(trail.directives, 0, r.begin.offset);
    if (k == trail.directives.size() || trail.directives[k].begin.offset != r.begin.offset) return std::nullopt;
    return directives[k];
  };
  std::optional<Range> modeDirective;
  if (unit.modeDirective) {
    modeDirective = placed(*unit.modeDirective);
    if (!modeDirective) return false;
  }
  std::vector<ModeSwitch> modeSwitches = unit.modeSwitches;
  for (ModeSwitch& s : modeSwitches) {
    const auto at = placed(s.range);
    if (!at) return false;
    s.range = *at;
  }
  unit.modeDirective = modeDirective;
  unit.modeSwitches = std::move(modeSwitches);
  return true;
}

// The lists: kept before `resume`, fresh from `resume` up to `end` (the
// sizes at the rejoining checkpoint, or the lists' ends), kept and moved
// after it.
void SpliceLists(Unit& unit, Unit& fresh, const ModelSizes& resume, const ModelSizes& end, const TShift& shift) {
  const std::ptrdiff_t moreTypes = static_cast<std::ptrdiff_t>(fresh.types.size()) -
                                   (static_cast<std::ptrdiff_t>(end.types) - static_cast<std::ptrdiff_t>(resume.types));
  for (TypeDecl& t : fresh.types) MoveTypeIndices(t, static_cast<std::ptrdiff_t>(resume.types));
  Splice(unit.types, resume.types, end.types, fresh.types, [&](TypeDecl& t) {
    positions::EachOfType(t, shift);
    MoveTypeIndices(t, moreTypes);
  });
  Splice(unit.routines, resume.routines, end.routines, fresh.routines,
         [&](Routine& r) { positions::EachOfRoutine(r, shift); });
  Splice(unit.declarations, resume.declarations, end.declarations, fresh.declarations,
         [&](RoutineHeading& h) { positions::EachOfHeading(h, shift); });
  Splice(unit.uses, resume.uses, end.uses, fresh.uses, [&](UsesClause& u) { positions::EachOfUses(u, shift); });
}

// The unit's keywords: kept before `resume`, moved after the rejoining
// checkpoint, as the fresh read found them between.
void PlaceKeywords(Unit& unit, const Unit& fresh, std::size_t resume, const ReadCheckpoint* rejoined,
                   const TShift& shift) {
  for (auto keyword : kUnitKeywords) {
    std::optional<Range>& kept = unit.*keyword;
    if (kept && kept->begin.offset < resume) continue;
    if (rejoined && kept && kept->begin.offset >= rejoined->offset) {
      positions::Each(*kept, shift);
      continue;
    }
    kept = fresh.*keyword;
  }
}

// The checkpoints of the edited text: the earlier read's before the fresh
// read, the fresh read's, then the earlier read's from the rejoining one on,
// moved; `grown` is what the fresh read's lists hold beyond those they replace.
std::vector<ReadCheckpoint> JoinCheckpoints(const std::vector<ReadCheckpoint>& marks, const TFreshRead& fresh,
                                            std::ptrdiff_t delta, const ModelSizes& grown) {
  std::vector<ReadCheckpoint> checkpoints;
  checkpoints.reserve(fresh.from + fresh.marks.size() + (fresh.rejoin ? marks.size() - *fresh.rejoin : 0));
  checkpoints.assign(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(fresh.from));
  checkpoints.insert(checkpoints.end(), fresh.marks.begin(), fresh.marks.end());
  if (!fresh.rejoin) return checkpoints;
  for (std::size_t k = *fresh.rejoin; k < marks.size(); ++k) {
    ReadCheckpoint c = marks[k];
    c.offset = static_cast<std::uint32_t>(Moved(c.offset, delta));
    // How far the reader had looked at the rejoining checkpoint depends on
    // the declaration before it: the fresh read's.
    c.seen = k == *fresh.rejoin ? fresh.rejoinSeen : static_cast<std::uint32_t>(Moved(c.seen, delta));
    c.sizes = c.sizes + grown;
    checkpoints.push_back(c);
  }
  return checkpoints;
}

// ReadEdited's steps, raising std::bad_alloc as it comes.
bool ReadEditedSteps(Unit& unit, ReadTrail& trail, std::string_view before, std::string_view after,
                     const ReadOptions& options) {
  if (before == after) return true;
  // A read that follows include files is taken whole: the directives before
  // a place do not say what the files they bring in defined.
  if (options.findInclude) return false;
  const TEdit edit = FindEdit(before, after);
  const auto from = ResumeAt(trail.checkpoints, edit.start);
  if (!from) return false;
  const ReadCheckpoint& resume = trail.checkpoints[*from];

  TFreshRead fresh;
  fresh.from = *from;
  fresh.directivesBefore = FirstRangeFrom(trail.directives, 0, resume.offset);
  fresh.lines = LineIndex(after);
  ReadAgain(fresh, trail, before, after, edit, options);

  // What follows the rejoining checkpoint moves.
  const Position oldEndAt = PositionAt(trail.lines, edit.oldEnd), newEndAt = PositionAt(fresh.lines, edit.newEnd);
  const TShift shift{edit.oldEnd, edit.delta, newEndAt.line - oldEndAt.line, oldEndAt.line,
                     newEndAt.column - oldEndAt.column};
  const ReadCheckpoint* const rejoined = fresh.rejoin ? &trail.checkpoints[*fresh.rejoin] : nullptr;
  std::vector<Range> directives;
  if (!JoinDirectives(unit, trail, fresh, shift, directives)) return false;

  const ModelSizes end = rejoined ? rejoined->sizes : ModelSizes::Of(unit);
  // Added to a later checkpoint's sizes, with wrapping: what the fresh
  // lists hold beyond the entries they replace.
  const ModelSizes grown = ModelSizes::Of(fresh.unit) - (end - resume.sizes);
  SpliceLists(unit, fresh.unit, resume.sizes, end, shift);
  PlaceKeywords(unit, fresh.unit, resume.offset, rejoined, shift);

  trail.checkpoints = JoinCheckpoints(trail.checkpoints, fresh, edit.delta, grown);
  trail.directives = std::move(directives);
  trail.lines = std::move(fresh.lines);
  trail.usable = !fresh.source->definedMacros;
  return true;
}

}  // namespace

bool ReadEdited(Unit& unit, ReadTrail& trail, std::string_view before, std::string_view after,
                const ReadOptions& options) {
  if (!trail.usable) return false;
  TakeExceptionState();
  try {
    return ReadEditedSteps(unit, trail, before, after, options);
  } catch (const std::bad_alloc&) {
    trail.usable = false;
    throw ReadMemoryError(after.size());
  }
}

}  // namespace pascal
