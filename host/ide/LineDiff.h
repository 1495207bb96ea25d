#pragma once
// The host's one line difference: which lines of a text became which lines
// of another. `wexhost run --diff` prints it as a unified diff; the language
// server narrows it to the bytes that differ.
//
//   TTextLines a("a\nb\nc\n"), b("a\nX\nc\n");
//   DiffLines(a, b)   // -> {{1, 1, 1, 1}}: old line 1 became new line 1

#include <cstddef>
#include <string_view>
#include <vector>

/// The lines of a text, each with its line end (CR LF, lone CR or lone LF, as
/// the component library's scanner finds them). A final line end adds no
/// empty line; an empty text has none.
class TTextLines {
 public:
  explicit TTextLines(std::string_view text);

  std::string_view Text() const { return text_; }
  std::size_t Count() const { return starts_.size() - 1; }
  /// The offset where line `i` starts; Start(Count()) is the text's size.
  std::size_t Start(std::size_t i) const { return starts_[i]; }
  /// Line `i` with its line end.
  std::string_view Line(std::size_t i) const { return text_.substr(starts_[i], starts_[i + 1] - starts_[i]); }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

/// Old lines [OldFirst, OldFirst + OldCount) were replaced by new lines
/// [NewFirst, NewFirst + NewCount); either count may be 0, not both.
struct TLineChange {
  std::size_t OldFirst = 0, OldCount = 0;
  std::size_t NewFirst = 0, NewCount = 0;
  friend bool operator==(const TLineChange&, const TLineChange&) = default;
};

/// Lines without an equal line on the other side beyond which DiffLines makes
/// the middle one change.
inline constexpr std::size_t kMaxUnmatchedLines = 4096;

/// The changes, in order and with equal lines between them, that turn
/// `before` into `after`; none when the lines are equal. The lines common at
/// the start and at the end are set aside in one pass each; the shortest edit
/// script of what is left comes from dtl, so two small edits far apart in a
/// large text are two small changes. A middle of more than 65536 lines is
/// taken one change at a time: dtl's script of a window of lines from where
/// the change starts (widened until equal lines follow the change in it),
/// then one pass over the equal lines up to the next change; so a few changes
/// cost about one pass however large the text. When more than
/// kMaxUnmatchedLines lines of either side have no equal line on the other,
/// the texts hardly share anything and what is left is one change.
std::vector<TLineChange> DiffLines(const TTextLines& before, const TTextLines& after);
