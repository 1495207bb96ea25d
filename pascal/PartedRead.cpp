#include "pascal/PartedRead.h"

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "pascal/AddressSpace.h"
#include "pascal/Lexer.h"
#include "pascal/ModelPositions.h"
#include "pascal/Parser.h"
#include "pascal/Preprocessor.h"
#include "pascal/TrailLookup.h"

namespace pascal {

namespace {

constexpr std::size_t kPartBytes = std::size_t{1} << 20;  // no part of less text
constexpr unsigned kMostParts = 12;

// Whether the word `word` (lower case) stands at `at`, in any case and
// followed by something other than a letter or digit.
bool StartsWithWord(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at <= word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (Lower(text[at + i]) != word[i]) return false;
  const char after = text[at + word.size()];
  return !IsLetter(after) && !IsDigit(after);
}

// The longest directive the scan takes: a "{$" whose closing is further
// off is most likely no directive ("{$" in a string or a comment) and the
// guesses would not hold.
constexpr std::size_t kLongestDirective = std::size_t{16} << 10;

// The end of the directive opened at `at` (after its `close`), or npos when
// it does not close within kLongestDirective.
std::size_t DirectiveEnd(std::string_view text, std::size_t at, std::size_t open, std::string_view close) {
  const std::string_view window = text.substr(at + open, kLongestDirective);
  const std::size_t found = window.find(close);
  return found == std::string_view::npos ? found : at + open + found + close.size();
}

// The next occurrence of `what` at or after `from`, kept in `cached` (npos:
// none) so that each search goes on where the one before found its answer.
std::size_t NextAt(std::string_view text, std::string_view what, std::size_t from, std::size_t& cached) {
  if (cached != std::string_view::npos && cached < from) cached = text.find(what, from);
  return cached;
}

// The directives as a plain scan finds them, in one forward pass: "{$" to
// the first "}", "(*$" to the first "*)", none in the rest of a line after
// "//" (nor inside a directive taken). False when one has no end within
// kLongestDirective or defines a macro (whose text ends elsewhere and whose
// uses stand anywhere), or when the directives take more than a sixteenth of
// the text: every part takes again those before it, which would cost more
// than reading in parts saves. Then the text is read in one go.
bool ScanDirectives(std::string_view text, const LineIndex& lines, std::vector<Range>& out) {
  constexpr std::size_t kNone = std::string_view::npos;
  const std::size_t mostBytes = text.size() / 16;
  std::size_t bytes = 0;
  std::size_t brace = text.find("{$"), paren = text.find("(*$"), slashes = text.find("//");
  int hint = 0;
  for (std::size_t at = 0;;) {
    const std::size_t b = NextAt(text, "{$", at, brace), p = NextAt(text, "(*$", at, paren);
    const std::size_t s = NextAt(text, "//", at, slashes);
    const std::size_t next = std::min({b, p, s});
    if (next == kNone) return true;
    if (next == s) {
      const int line = PositionAt(lines, s, hint).line;
      if (line + 1 >= lines.LineCount()) return true;
      at = lines.LineStart(line + 1);
      continue;
    }
    const bool isBrace = next == b;
    const std::size_t end = isBrace ? DirectiveEnd(text, b, 2, "}") : DirectiveEnd(text, p, 3, "*)");
    if (end == kNone) return false;
    if (isBrace) {
      const std::string_view body = text.substr(b + 2, end - 1 - b - 2);
      if (StartsWithWord(body, 0, "define") && body.find(":=") != std::string_view::npos) return false;
    }
    bytes += end - next;
    if (bytes > mostBytes) return false;
    const Position begin = PositionAt(lines, next, hint);
    out.push_back({begin, PositionAt(lines, end, hint)});
    at = end;
  }
}

bool IsRoutineLine(std::string_view text, std::size_t at) {
  for (std::string_view word : {"procedure", "function", "constructor", "destructor"})
    if (StartsWithWord(text, at, word)) return true;
  return false;
}

// "  TFoo = class", "TBar = record": a line that declares a structured type,
// indented as little as a type section's own declarations usually are.
bool IsTypeLine(std::string_view text, std::size_t at) {
  std::size_t i = at;
  while (i < text.size() && i - at < 2 && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= text.size() || !IsLetter(text[i])) return false;
  while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i]))) ++i;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size() || text[i] != '=') return false;
  ++i;
  while (i < text.size() && text[i] == ' ') ++i;
  for (std::string_view word : {"class", "record", "object", "packed"})
    if (StartsWithWord(text, i, word)) return true;
  return false;
}

// Where a part starts, and the loop and unit part its reader starts in.
struct TPartStart {
  std::size_t offset = 0;
  ReadLoop loop = ReadLoop::Declarations;
  UnitPart part = UnitPart::Implementation;
};

// Where the parts after the first start: the first line at or after each
// share of the text that declares a type (in the interface part) or opens a
// routine at its first column (in the implementation part), the parts of
// the unit as a plain scan finds them (a line "implementation" alone).
std::vector<TPartStart> PartStarts(std::string_view text, const LineIndex& lines, unsigned parts) {
  std::vector<TPartStart> starts;
  int implementation = -1, interface = -1;
  for (int line = 0; line < lines.LineCount() && implementation < 0; ++line) {
    if (interface < 0 && StartsWithWord(text, lines.LineStart(line), "interface")) interface = line;
    if (StartsWithWord(text, lines.LineStart(line), "implementation")) implementation = line;
  }
  if (implementation < 0) return starts;
  // The shares are of the reading's work: a byte of type declarations costs
  // about as much as three of routine bodies, which are skipped.
  constexpr std::size_t kTypeWeight = 3;
  const std::size_t split = lines.LineStart(implementation);
  const std::size_t work = split * kTypeWeight + (text.size() - split);
  int line = 0;
  for (unsigned k = 1; k < parts; ++k) {
    const std::size_t share = work / parts * k;
    const std::size_t at = share < split * kTypeWeight ? share / kTypeWeight : split + (share - split * kTypeWeight);
    line = std::max(line, PositionAt(lines, at).line + 1);
    for (; line < lines.LineCount(); ++line) {
      const std::size_t at = lines.LineStart(line);
      if (line > implementation && IsRoutineLine(text, at)) {
        starts.push_back({at, ReadLoop::Declarations, UnitPart::Implementation});
        break;
      }
      if (interface >= 0 && line > interface && line < implementation && IsTypeLine(text, at)) {
        starts.push_back({at, ReadLoop::TypeSection, UnitPart::Interface});
        break;
      }
    }
    ++line;
  }
  return starts;
}

// About what the model of a byte of text takes.
constexpr std::size_t kModelBytesPerTextByte = 8;

// A thread's own heap (glibc's) grows a few pages at a time as the thread
// allocates, each step a call that holds the process's memory map against
// every other thread's page faults: with several parts read at once, the
// threads wait on one another. Blocks taken up to about `bytes` and given
// back at once make the heap that large in a few hundred steps before the
// reading starts; the pages themselves are given back (and only touched by
// the reading). Each block is smaller than the size from which the heap
// maps blocks of their own instead.
void GrowHeap(std::size_t bytes) {
  constexpr std::size_t kBlock = 120 << 10;
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  for (std::size_t got = 0; got < bytes; got += kBlock) blocks.push_back(std::malloc(kBlock));
  for (void* block : blocks) std::free(block);
}

// One part: [from, to) of the text, to the first checkpoint at or past `to`.
struct TPart {
  TPartStart start;
  std::size_t from = 0;
  std::size_t to = 0;  // the next part's start; the text's size for the last
  std::size_t guessed = 0;  // directives of the scan before `from`, taken again by the source
  bool last = false;
  Unit unit;
  std::vector<ReadCheckpoint> checkpoints;
  std::unique_ptr<ActiveTokens> source;
  std::optional<ReadCheckpoint> stop;
  bool failed = false;        // a ReadError, or no memory to read the part
  std::exception_ptr fault;  // anything else, raised again by the caller

  void Read(std::string_view text, const ReadOptions& options, const LineIndex& lines,
            const std::vector<Range>& directives) {
    try {
      if (from != 0) GrowHeap((to - from) * kModelBytesPerTextByte);
      source = from == 0 ? std::make_unique<ActiveTokens>(text, options)
                         : std::make_unique<ActiveTokens>(text, options, PositionAt(lines, from),
                                                          std::span<const Range>(directives.data(), guessed));
      unit.routines.reserve((to - from) / 256);
      unit.types.reserve((to - from) / 512);
      Parser parser(*source, lines, unit);
      const auto stopAt = [this](const ReadCheckpoint& c) {
        if (last || c.offset < to) return false;
        stop = c;
        return true;
      };
      parser.RecordCheckpoints(checkpoints, {}, stopAt);
      try {
        if (from == 0) parser.ReadUnit();
        else parser.ReadFrom(start.loop, start.part);
      } catch (const Parser::Stopped&) {
      }
    } catch (const ReadError&) {
      failed = true;
    } catch (const std::bad_alloc&) {
      failed = true;  // once every part's memory is given back, the read in one go may have room
    } catch (...) {
      fault = std::current_exception();
    }
  }

  // The directives its own reading passed before `end` (after those taken again).
  std::span<const Range> PassedBefore(std::size_t end) const {
    const auto& all = source->directives;
    return {all.data() + guessed, FirstRangeFrom(all, guessed, end) - guessed};
  }
};

// Where a part joins the one before it: its checkpoint at the place the one
// before stopped at, reached with the same directives passed.
std::optional<std::size_t> JoinAt(const TPart& before, const TPart& part, const std::vector<Range>& guessed) {
  const ReadCheckpoint& stop = *before.stop;
  const auto at = FindCheckpoint(part.checkpoints, 0, stop);
  if (!at) return std::nullopt;
  // The directives before the stop: the earlier part's own against the
  // later one's guesses it was given beyond the earlier one's, then its own.
  const std::span<const Range> passed = before.PassedBefore(stop.offset);
  std::vector<Range> seen(guessed.begin() + static_cast<std::ptrdiff_t>(before.guessed),
                          guessed.begin() + static_cast<std::ptrdiff_t>(part.guessed));
  const std::span<const Range> own = part.PassedBefore(stop.offset);
  seen.insert(seen.end(), own.begin(), own.end());
  if (!std::equal(passed.begin(), passed.end(), seen.begin(), seen.end())) return std::nullopt;
  return at;
}

// The parts of `text`, each with where it starts and ends and the guessed
// directives before it; none when the text is not to be read in parts.
std::vector<TPart> ShareOut(std::string_view text, const ReadOptions& options, const LineIndex& lines,
                            std::vector<Range>& guessed) {
  const unsigned parts = std::min({kMostParts, std::max(1u, std::thread::hardware_concurrency()),
                                   static_cast<unsigned>(text.size() / kPartBytes)});
  if (!options.parallel || parts < 2 || text.size() >= 0xFFFFFFFFu) return {};
  if (!ScanDirectives(text, lines, guessed)) return {};
  const std::vector<TPartStart> starts = PartStarts(text, lines, parts);
  if (starts.empty()) return {};
  std::vector<TPart> read(starts.size() + 1);
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (i > 0) read[i].start = starts[i - 1];
    read[i].from = read[i].start.offset;
    read[i].to = i < starts.size() ? starts[i].offset : text.size();
    read[i].last = i == starts.size();
    read[i].guessed = FirstRangeFrom(guessed, 0, read[i].from);
  }
  return read;
}

// Whether the address space left holds, besides what the process maps now,
// every thread the parts after the first take and their models, the model
// the parts join into and a margin; true when the address space is not
// limited.
bool RoomForThreads(const std::vector<TPart>& read, std::size_t textSize) {
  const std::optional<std::size_t> left = AddressSpaceLeft();
  if (!left) return true;
  constexpr std::size_t kMargin = std::size_t{64} << 20;
  std::size_t need = kMargin + textSize * kModelBytesPerTextByte;
  for (std::size_t i = 1; i < read.size(); ++i)
    need += ThreadAddressSpace() + (read[i].to - read[i].from) * kModelBytesPerTextByte;
  return need <= *left;
}

// Reads every part, the first on this thread, each other on one of its own;
// false when there is no room for the threads or they cannot be had (the
// parts are then not all read).
bool ReadAll(std::vector<TPart>& read, std::string_view text, const ReadOptions& options, const LineIndex& lines,
             const std::vector<Range>& guessed) {
  if (!RoomForThreads(read, text.size())) return false;
  std::vector<std::jthread> threads;
  threads.reserve(read.size() - 1);
  try {
    for (std::size_t i = 1; i < read.size(); ++i)
      threads.emplace_back([&, i] {
        TakeExceptionState();
        read[i].Read(text, options, lines, guessed);
      });
  } catch (const std::system_error&) {
    return false;  // no thread to be had: those started end, and the text is read in one go
  } catch (const std::bad_alloc&) {
    return false;
  }
  read[0].Read(text, options, lines, guessed);
  return true;
}

// Per part taken, the index of its first checkpoint kept: the first part,
// then each that joins the one before it, up to one that read to the end.
// None when a part failed or does not join.
std::optional<std::vector<std::size_t>> JoinsOf(const std::vector<TPart>& read, const std::vector<Range>& guessed) {
  if (read[0].failed) return std::nullopt;
  std::vector<std::size_t> joins = {0};
  std::size_t taken = 0;
  while (read[taken].stop) {
    if (read[taken + 1].failed) return std::nullopt;
    const auto join = JoinAt(read[taken], read[taken + 1], guessed);
    if (!join) return std::nullopt;
    joins.push_back(*join);
    ++taken;
  }
  // The last part taken read to the end. The compiler checks that every
  // {$if} read before the final `end.` is closed.
  if (read[taken].source->OpenConditionalBefore(read[taken].unit.endKeyword)) return std::nullopt;
  return joins;
}

// The directives part `i` of `taken` passed from `from` on, after those of
// the parts before.
void AppendDirectives(std::vector<Range>& out, const std::vector<TPart>& read, std::size_t i, std::size_t taken,
                      std::size_t from, std::size_t textSize) {
  const std::span<const Range> own = read[i].PassedBefore(i < taken ? read[i].stop->offset : textSize + 1);
  out.insert(out.end(), own.begin() + static_cast<std::ptrdiff_t>(FirstRangeFrom(own, 0, from)), own.end());
}

// Appends `part`, from its checkpoint `join` on, to `unit` and `trail`: its
// lists, its type indices and checkpoint sizes moved to match; `stop` is
// where the part before stopped.
void JoinPart(Unit& unit, ReadTrail& trail, TPart& part, std::size_t join, const ReadCheckpoint& stop) {
  const ReadCheckpoint& at = part.checkpoints[join];
  const std::ptrdiff_t moreTypes =
      static_cast<std::ptrdiff_t>(unit.types.size()) - static_cast<std::ptrdiff_t>(at.sizes.types);
  for (std::size_t t = at.sizes.types; t < part.unit.types.size(); ++t) MoveTypeIndices(part.unit.types[t], moreTypes);
  const ModelSizes base = ModelSizes::Of(unit);
  const auto append = [](auto& to, auto& from, std::size_t first) {
    to.insert(to.end(), std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(first)),
              std::make_move_iterator(from.end()));
  };
  append(unit.types, part.unit.types, at.sizes.types);
  append(unit.routines, part.unit.routines, at.sizes.routines);
  append(unit.declarations, part.unit.declarations, at.sizes.declarations);
  append(unit.uses, part.unit.uses, at.sizes.uses);
  // The joining checkpoint as the part before recorded it (it had looked as
  // far as one reader would have), then the part's own.
  ReadCheckpoint joined = stop;
  joined.sizes = base;
  trail.checkpoints.push_back(joined);
  for (std::size_t k = join + 1; k < part.checkpoints.size(); ++k) {
    ReadCheckpoint c = part.checkpoints[k];
    c.sizes = c.sizes - at.sizes + base;
    trail.checkpoints.push_back(c);
  }
  for (auto keyword : kUnitKeywords) {
    const std::optional<Range>& found = part.unit.*keyword;
    if (found && found->begin.offset >= at.offset) unit.*keyword = found;
  }
}

// The parts taken joined into one unit and its trail.
Unit JoinParts(std::vector<TPart>& read, const std::vector<std::size_t>& joins, std::size_t textSize,
               ReadTrail& trail) {
  const std::size_t taken = joins.size() - 1;
  Unit unit = std::move(read[0].unit);
  trail = {};
  trail.checkpoints = std::move(read[0].checkpoints);
  ModelSizes more;
  for (std::size_t i = 1; i <= taken; ++i) more = more + ModelSizes::Of(read[i].unit);
  unit.types.reserve(unit.types.size() + more.types);
  unit.routines.reserve(unit.routines.size() + more.routines);
  unit.declarations.reserve(unit.declarations.size() + more.declarations);
  unit.uses.reserve(unit.uses.size() + more.uses);
  AppendDirectives(trail.directives, read, 0, taken, 0, textSize);
  for (std::size_t i = 1; i <= taken; ++i) {
    JoinPart(unit, trail, read[i], joins[i], *read[i - 1].stop);
    AppendDirectives(trail.directives, read, i, taken, read[i].checkpoints[joins[i]].offset, textSize);
  }
  read[taken].source->GiveModeTo(unit);
  trail.usable = true;
  for (std::size_t i = 0; i <= taken; ++i)
    if (read[i].source->definedMacros) trail.usable = false;
  return unit;
}

}  // namespace

std::optional<Unit> ReadInParts(std::string_view text, const ReadOptions& options, const LineIndex& lines,
                                ReadTrail& trail) {
  std::vector<Range> guessed;
  std::vector<TPart> read = ShareOut(text, options, lines, guessed);
  if (read.empty()) return std::nullopt;
  if (!ReadAll(read, text, options, lines, guessed)) return std::nullopt;
  for (const TPart& part : read)
    if (part.fault) std::rethrow_exception(part.fault);
  const auto joins = JoinsOf(read, guessed);
  if (!joins) return std::nullopt;
  return JoinParts(read, *joins, text.size(), trail);
}

}  // namespace pascal
