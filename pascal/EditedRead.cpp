#include "pascal/EditedRead.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>

#include "pascal/ModelPositions.h"
#include "pascal/Parser.h"
#include "pascal/Preprocessor.h"
#include "pascal/TrailLookup.h"

namespace pascal {

namespace {

constexpr std::size_t kCompareBlock = 4096;

// The length of the longest common start, compared a block at a time.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (n - at >= kCompareBlock && std::memcmp(a.data() + at, b.data() + at, kCompareBlock) == 0) at += kCompareBlock;
  while (at < n && a[at] == b[at]) ++at;
  return at;
}

// The length of the longest common end, at most `limit`.
std::size_t CommonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
  const char* const ea = a.data() + a.size();
  const char* const eb = b.data() + b.size();
  std::size_t n = 0;
  while (limit - n >= kCompareBlock && std::memcmp(ea - n - kCompareBlock, eb - n - kCompareBlock, kCompareBlock) == 0)
    n += kCompareBlock;
  while (n < limit && ea[-1 - static_cast<std::ptrdiff_t>(n)] == eb[-1 - static_cast<std::ptrdiff_t>(n)]) ++n;
  return n;
}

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

}  // namespace

bool ReadEdited(Unit& unit, ReadTrail& trail, std::string_view before, std::string_view after,
                const ReadOptions& options) {
  if (!trail.usable) return false;
  if (before == after) return true;
  // The edit: [start, oldEnd) of `before` became [start, newEnd) of `after`.
  const std::size_t start = CommonPrefix(before, after);
  const std::size_t common = CommonSuffix(before, after, std::min(before.size(), after.size()) - start);
  const std::size_t oldEnd = before.size() - common, newEnd = after.size() - common;
  const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(newEnd) - static_cast<std::ptrdiff_t>(oldEnd);

  // Read again from the last declaration the earlier read reached without a
  // look at the edited bytes: the lexer may look a few bytes past the last
  // token it took (to end a number, a symbol or a string) as well.
  constexpr std::size_t kLexerLooksAhead = 8;
  const std::vector<ReadCheckpoint>& marks = trail.checkpoints;
  const auto firstAfter = std::lower_bound(marks.begin(), marks.end(), start, [](const ReadCheckpoint& c, std::size_t at) {
    return c.offset < at && c.seen + kLexerLooksAhead <= at;
  });
  if (firstAfter == marks.begin()) return false;
  const std::size_t from = static_cast<std::size_t>(firstAfter - marks.begin()) - 1;
  const ReadCheckpoint& resume = marks[from];
  const std::size_t directivesBefore = FirstRangeFrom(trail.directives, 0, resume.offset);

  LineIndex lines(after);
  Unit fresh;
  std::vector<ReadCheckpoint> freshMarks;
  std::optional<std::size_t> rejoin;  // the checkpoint of `marks` the read stopped at
  std::uint32_t rejoinSeen = 0;       // how far the fresh read had looked there
  std::optional<ActiveTokens> source;
  try {
    source.emplace(after, options, lines.At(resume.offset),
                   std::span<const Range>(trail.directives.data(), directivesBefore));
    Parser parser(*source, lines, fresh);
    // Past the edit, the read stops at a checkpoint the earlier read had at
    // the same place (in the same loop and part) when the directives passed
    // since `resume` are the same: from there on the tokens and every state
    // of the reader are those of the earlier read.
    const auto stopAt = [&](const ReadCheckpoint& c) {
      if (c.offset < newEnd) return false;
      const std::size_t oldOffset = Moved(c.offset, -delta);
      ReadCheckpoint earlier = c;
      earlier.offset = static_cast<std::uint32_t>(oldOffset);
      const auto at = FindCheckpoint(marks, from + 1, earlier);
      if (!at) return false;
      const std::size_t passed = FirstRangeFrom(source->directives, directivesBefore, c.offset);
      const std::size_t passedBefore = FirstRangeFrom(trail.directives, directivesBefore, oldOffset);
      if (passed != passedBefore) return false;
      for (std::size_t k = directivesBefore; k < passed; ++k)
        if (TextOf(after, source->directives[k]) != TextOf(before, trail.directives[k])) return false;
      rejoin = *at;
      rejoinSeen = c.seen;
      return true;
    };
    parser.RecordCheckpoints(freshMarks, resume, stopAt);
    try {
      parser.ReadFrom(resume.loop, resume.part);
    } catch (const Parser::Stopped&) {
    }
  } catch (const ReadError& e) {
    // A whole read reads as the earlier one up to `resume` and from there as
    // this one: it fails here, with this error (or the lexer's, where the
    // tokens ended, as a whole read reports it).
    if (!source) throw;
    throw source->ErrorFor(e);
  }
  // The fresh read's first checkpoint is `resume` itself, but for how far
  // the earlier read had looked there (the fresh one started with nothing
  // looked at): the earlier read's is what a whole read gives.
  if (!freshMarks.empty()) freshMarks.front() = resume;
  if (!rejoin) {
    // Read to the end: the checks a whole read makes after the last token.
    if (const auto open = source->OpenConditionalBefore(fresh.endKeyword)) throw *open;
  }

  // What follows the rejoining checkpoint moves; the directives list
  // becomes the earlier one's before `resume`, the fresh read's up to the
  // rejoining checkpoint, then the earlier one's moved.
  const Position oldEndAt = trail.lines.At(oldEnd), newEndAt = lines.At(newEnd);
  const TShift shift{oldEnd, delta, newEndAt.line - oldEndAt.line, oldEndAt.line, newEndAt.column - oldEndAt.column};
  const auto shiftRange = [&](Range& r) { positions::Each(r, shift); };
  const ReadCheckpoint* const rejoined = rejoin ? &marks[*rejoin] : nullptr;
  std::vector<Range> directives;
  if (rejoined) {
    const std::size_t passed = FirstRangeFrom(source->directives, directivesBefore, Moved(rejoined->offset, delta));
    const std::size_t kept = FirstRangeFrom(trail.directives, directivesBefore, rejoined->offset);
    directives.reserve(trail.directives.size());
    directives.assign(trail.directives.begin(),
                      trail.directives.begin() + static_cast<std::ptrdiff_t>(directivesBefore));
    directives.insert(directives.end(), source->directives.begin() + static_cast<std::ptrdiff_t>(directivesBefore),
                      source->directives.begin() + static_cast<std::ptrdiff_t>(passed));
    for (std::size_t k = kept; k < trail.directives.size(); ++k) {
      directives.push_back(trail.directives[k]);
      shiftRange(directives.back());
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
  } else {
    directives = std::move(source->directives);
    source->GiveModeTo(unit);
  }

  // The lists: kept before `resume`, fresh up to the rejoining checkpoint,
  // kept and moved after it.
  ReadCheckpoint end;  // the sizes the fresh part replaces up to
  if (rejoined) {
    end = *rejoined;
  } else {
    end.types = static_cast<std::uint32_t>(unit.types.size());
    end.routines = static_cast<std::uint32_t>(unit.routines.size());
    end.declarations = static_cast<std::uint32_t>(unit.declarations.size());
    end.uses = static_cast<std::uint32_t>(unit.uses.size());
  }
  const auto grown = [](std::size_t freshCount, std::uint32_t a, std::uint32_t b) {
    return static_cast<std::ptrdiff_t>(freshCount) - (static_cast<std::ptrdiff_t>(b) - static_cast<std::ptrdiff_t>(a));
  };
  const std::ptrdiff_t moreTypes = grown(fresh.types.size(), resume.types, end.types);
  const std::ptrdiff_t moreRoutines = grown(fresh.routines.size(), resume.routines, end.routines);
  const std::ptrdiff_t moreDeclarations = grown(fresh.declarations.size(), resume.declarations, end.declarations);
  const std::ptrdiff_t moreUses = grown(fresh.uses.size(), resume.uses, end.uses);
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

  // The unit's keywords: kept before `resume`, moved after the rejoining
  // checkpoint, as the fresh read found them between.
  const auto keyword = [&](std::optional<Range>& kept, const std::optional<Range>& read) {
    if (kept && kept->begin.offset < resume.offset) return;
    if (rejoined && kept && kept->begin.offset >= rejoined->offset) {
      shiftRange(*kept);
      return;
    }
    kept = read;
  };
  keyword(unit.interfaceKeyword, fresh.interfaceKeyword);
  keyword(unit.implementationKeyword, fresh.implementationKeyword);
  keyword(unit.initializationKeyword, fresh.initializationKeyword);
  keyword(unit.finalizationKeyword, fresh.finalizationKeyword);
  keyword(unit.beginKeyword, fresh.beginKeyword);
  keyword(unit.endKeyword, fresh.endKeyword);

  // The trail of the edited text.
  std::vector<ReadCheckpoint> checkpoints;
  checkpoints.reserve(from + freshMarks.size() + (rejoined ? marks.size() - *rejoin : 0));
  checkpoints.assign(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(from));
  checkpoints.insert(checkpoints.end(), freshMarks.begin(), freshMarks.end());
  if (rejoined) {
    for (std::size_t k = *rejoin; k < marks.size(); ++k) {
      ReadCheckpoint c = marks[k];
      c.offset = static_cast<std::uint32_t>(Moved(c.offset, delta));
      // How far the reader had looked at the rejoining checkpoint depends on
      // the declaration before it: the fresh read's.
      c.seen = k == *rejoin ? rejoinSeen : static_cast<std::uint32_t>(Moved(c.seen, delta));
      c.types = static_cast<std::uint32_t>(Moved(c.types, moreTypes));
      c.routines = static_cast<std::uint32_t>(Moved(c.routines, moreRoutines));
      c.declarations = static_cast<std::uint32_t>(Moved(c.declarations, moreDeclarations));
      c.uses = static_cast<std::uint32_t>(Moved(c.uses, moreUses));
      checkpoints.push_back(c);
    }
  }
  trail.checkpoints = std::move(checkpoints);
  trail.directives = std::move(directives);
  trail.lines = std::move(lines);
  trail.usable = !source->definedMacros;
  return true;
}

}  // namespace pascal
