// Fuzzes the Object Pascal reader with arbitrary bytes. Reading returns a
// model or raises ReadError, never anything else; it never loops (libFuzzer's
// timeout) or reads outside the text (the sanitizers). The error's place and
// every range of the model lie inside the text, ranges are ordered, and
// every position's line and column agree with its byte offset. No error is
// the reader's own fault (a token asked for after it was released). Read
// again after an edit (the input with a span of it left out, made the
// input), a unit gives what a whole read of the input gives, or the edited
// read declines. With include files followed (every name finds the text
// after the input's first NUL byte, the input before it being the unit),
// every range of the model still lies in the unit's text and every routine
// of an include file in that file.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "FuzzCheck.h"
#include "pascal/EditedRead.h"
#include "pascal/ModelPositions.h"
#include "pascal/Reader.h"

namespace {

using namespace pascal;

struct Checker {
  std::string_view text;
  LineIndex lines;

  void Check(const Position& p) const {
    FUZZ_CHECK(p.offset <= text.size(), "a position beyond the text");
    const Position expected = PositionAt(lines, p.offset);
    FUZZ_CHECK(expected.line == p.line && expected.column == p.column, "a position's line/column disagree with its offset");
  }
  void Check(const Range& r) const {
    Check(r.begin);
    Check(r.end);
    FUZZ_CHECK(r.begin.offset <= r.end.offset, "a range ends before it begins");
  }
  void Check(const std::optional<Range>& r) const {
    if (r) Check(*r);
  }
  void Check(const RoutineHeading& h) const {
    Check(h.range);
    for (const NamePart& p : h.nameParts) Check(p.range);
    for (const ParameterGroup& g : h.params) {
      Check(g.range);
      FUZZ_CHECK(!g.names.empty(), "a parameter group without names");
    }
    for (const RoutineDirective& d : h.directives) Check(d.range);
  }
  void Check(const Routine& r) const {
    Check(r.heading);
    Check(r.range);
    Check(r.beginKeyword);
    Check(r.endKeyword);
    FUZZ_CHECK(r.range.begin.offset <= r.heading.range.begin.offset && r.heading.range.end.offset <= r.range.end.offset,
               "a routine's heading lies outside the routine");
    FUZZ_CHECK(r.hasBody == r.beginKeyword.has_value(), "a body without its begin, or the other way round");
    for (const Routine& n : r.nested) {
      Check(n);
      FUZZ_CHECK(r.range.begin.offset <= n.range.begin.offset && n.range.end.offset <= r.range.end.offset,
                 "a nested routine lies outside its routine");
    }
  }
  void Check(const Unit& u) const {
    Check(u.nameRange);
    Check(u.interfaceKeyword);
    Check(u.implementationKeyword);
    Check(u.initializationKeyword);
    Check(u.finalizationKeyword);
    Check(u.beginKeyword);
    FUZZ_CHECK(u.endKeyword.has_value(), "a unit read without its final end");
    Check(u.endKeyword);
    for (const UsesClause& c : u.uses) Check(c.range);
    for (const RoutineHeading& h : u.declarations) Check(h);
    for (const Routine& r : u.routines) Check(r);
    for (std::size_t i = 0; i < u.types.size(); ++i) {
      const TypeDecl& t = u.types[i];
      Check(t.range);
      Check(t.nameRange);
      Check(t.headerRange);
      Check(t.bodyBegin);
      Check(t.endKeyword);
      Check(t.semicolon);
      FUZZ_CHECK(t.enclosing < static_cast<int>(i), "a type nested in a later type");
      FUZZ_CHECK(u.TypePath(i).size() >= 1, "a type without its path");
      if (t.hasBody) FUZZ_CHECK(!t.sections.empty() && t.sections[0].implicit, "a body without its implicit section");
      for (const Section& s : t.sections) {
        Check(s.range);
        Check(s.keyword);
      }
      for (const Member& m : t.members) {
        switch (m.kind) {
          case MemberKind::Field: FUZZ_CHECK(m.index < t.fields.size(), "a member beyond its fields"); break;
          case MemberKind::Method: FUZZ_CHECK(m.index < t.methods.size(), "a member beyond its methods"); break;
          case MemberKind::Property: FUZZ_CHECK(m.index < t.properties.size(), "a member beyond its properties"); break;
          case MemberKind::Constant: FUZZ_CHECK(m.index < t.constants.size(), "a member beyond its constants"); break;
          case MemberKind::Type:
            FUZZ_CHECK(m.index < u.types.size() && u.types[m.index].enclosing == static_cast<int>(i),
                       "a nested type member that is not nested here");
            break;
          case MemberKind::VariantPart: FUZZ_CHECK(m.index < t.variantParts.size(), "a member beyond its variants"); break;
        }
      }
      for (const Field& f : t.fields) {
        Check(f.range);
        FUZZ_CHECK(!f.names.empty() && f.names.size() == f.nameRanges.size(), "a field's names and ranges differ");
        for (const Range& r : f.nameRanges) Check(r);
        FUZZ_CHECK(f.section >= 0 && f.section < static_cast<int>(t.sections.size()), "a field in no section");
      }
      for (const Method& m : t.methods) Check(m.heading);
      for (const Property& p : t.properties) Check(p.range);
    }
  }
};

// Flattens the positions of a unit into tuples in visiting order, so that two units' places can be
// compared with a single ==.
std::vector<std::tuple<int, int, std::size_t>> PlacesOf(const Unit& unit) {
  std::vector<std::tuple<int, int, std::size_t>> places;
  auto note = [&](const Position& p) { places.emplace_back(p.line, p.column, p.offset); };
  positions::EachOfUnit(unit, note);
  return places;
}

// `text` less [at, at + length) read, then edited into `text`.
void CheckEditedRead(std::string_view text, std::size_t at, std::size_t length) {
  // With text "abcdef", at 2 and length 3, this gives "abf"; the edit then puts "cde" back.
  const std::string before = std::string(text.substr(0, at)) + std::string(text.substr(at + length));
  ReadTrail trail;
  Unit unit;
  try {
    unit = ReadUnit(before, {}, trail);
  } catch (const ReadError&) {
    // Without a model of the earlier text there is nothing to edit.
    return;
  }
  bool edited = false;
  std::string error;
  try {
    // Works on `unit` and `trail` in place, so both must still describe `before` when it is
    // called. False means the edit was declined, which is allowed; an exception is kept as text
    // and judged against the whole read below.
    edited = ReadEdited(unit, trail, before, text, {});
  } catch (const ReadError& e) {
    error = e.what();
  }
  ReadTrail wholeTrail;
  try {
    const Unit whole = ReadUnit(text, {}, wholeTrail);
    // This comes before the test of `edited`, because a raised error also leaves that flag false
    // and would otherwise pass as a decline.
    FUZZ_CHECK(error.empty(), "an edited read refused a text the whole read takes: " + error);
    if (!edited) return;
    FUZZ_CHECK(unit == whole && PlacesOf(unit) == PlacesOf(whole), "an edited read differs from the whole read");
    // The trail must match too, not just the model, since a further edited read would start from
    // it.
    FUZZ_CHECK(trail.checkpoints == wholeTrail.checkpoints && trail.directives == wholeTrail.directives,
               "an edited read's trail differs from the whole read's");
  } catch (const ReadError& e) {
    FUZZ_CHECK(!edited, "an edited read took a text the whole read refuses");
    // Where the whole read fails, the edited read may decline, or raise exactly the same message.
    FUZZ_CHECK(error.empty() || error == e.what(), "an edited read refused with another error: " + error);
  }
}

// The unit before the first NUL byte, every include file the text after it.
void CheckIncludes(std::string_view input) {
  const std::size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return;
  const std::string_view unitText = input.substr(0, nul), included = input.substr(nul + 1);
  ReadOptions options;
  options.findInclude = [included](std::string_view, std::string_view) -> std::optional<IncludeText> {
    return IncludeText{"inc", included};
  };
  const Checker checker{unitText, LineIndex(unitText)};
  try {
    const Unit unit = ReadUnit(unitText, options);
    checker.Check(unit);
    const Checker inFile{included, LineIndex(included)};
    for (const Routine& r : unit.routines) {
      FUZZ_CHECK(r.include < static_cast<int>(unit.includes.size()), "a routine of an include file not followed");
      if (r.include >= 0 && !r.inInclude.Empty()) inFile.Check(r.inInclude);
    }
  } catch (const ReadError& e) {
    checker.Check(e.where);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Checker checker{text, LineIndex(text)};
  try {
    const Unit unit = ReadUnit(text);
    checker.Check(unit);
  } catch (const ReadError& e) {
    checker.Check(e.where);
    const std::string prefix = "line " + std::to_string(e.line()) + ", column " + std::to_string(e.column()) + ": ";
    FUZZ_CHECK(std::string_view(e.what()).starts_with(prefix), "an error message without its line and column");
    FUZZ_CHECK(!e.reason.starts_with("internal error"), "the reader asked for a token it had released: " + e.reason);
  }
  try {
    for (const Token& t : Tokenize(text)) {
      checker.Check(t.range);
      FUZZ_CHECK(!t.text.empty() && t.text.data() == text.data() + t.range.begin.offset &&
                     t.text.size() == t.range.end.offset - t.range.begin.offset,
                 "a token's text is not its range of the text");
    }
  } catch (const ReadError& e) {
    checker.Check(e.where);
  }
  CheckIncludes(text);
  // Two spans picked by the input's own bytes: a short one and a line's worth.
  if (size > 0) {
    std::size_t hash = 14695981039346656037u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211u;
    for (const std::size_t most : {std::size_t{8}, std::size_t{80}}) {
      const std::size_t at = hash % size;
      hash /= size;
      CheckEditedRead(text, at, std::min(size - at, 1 + hash % most));
      hash = hash * 6364136223846793005u + 1442695040888963407u;
    }
  }
  return 0;
}
