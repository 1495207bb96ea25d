#pragma once
// TEditBuffer: the text of an editor buffer with its line index, its undo
// history, its saved state, and the cursor and block of its view.
//
// Lines count from 1. A line ends at CR LF, a lone CR or a lone LF (buffers
// opened from files hold CR LF only; a package may insert other ends). A
// buffer ending with a line end has an empty last line; an empty buffer has
// one line. Offsets count characters from 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ota/Types.h"
#include "vcl/LineBreaks.h"

class TEditBuffer {
 public:
  explicit TEditBuffer(std::string text = {});
  /// The same for a text whose line ends were counted already (`breaks`
  /// must be CountLineBreaks(text)): the line index is sized without
  /// counting them again, and found from the LFs alone when all are CR LF.
  TEditBuffer(std::string text, TLineBreakCount breaks);
  /// The same for a text whose line ends are all CR LF, with its line index
  /// found already (`lineStarts`: each line's first offset, 0 first, as
  /// TCrLfLineStarts finds them); an index that cannot be the text's is found
  /// again.
  TEditBuffer(std::string text, std::vector<int> lineStarts);

  const std::string& Text() const { return text_; }
  /// Whether every line end is CR LF (no lone CR or LF): the text is then in
  /// a CR LF file's style as it is. Kept up to date by every edit.
  bool AllEndsCrLf() const { return loneEnds_ == 0; }
  int Size() const { return static_cast<int>(text_.size()); }
  int LineCount() const { return static_cast<int>(lineStarts_.size()); }

  /// Offset of the first character of `line`; lines outside 1..LineCount are clamped.
  int LineStart(int line) const;
  /// Offset of `line`'s line end (or of the buffer's end for the last line).
  int LineEnd(int line) const;
  std::string_view LineText(int line) const;

  /// Offset of a character position: an index past the line's end gives that
  /// end, a line past the last gives the buffer's end, a line below 1 gives 0.
  /// Example ("ab\r\ncd"): {1, 2} -> 4, {9, 1} -> 2, {0, 5} -> 6
  int OffsetOfCharPos(TCharPos pos) const;
  /// The character position of an offset (clamped to 0..Size).
  TCharPos CharPosOfOffset(int pos) const;

  /// Screen column (from 1) of a character index on a line; tabs advance to
  /// the column after the next multiple of 8; an index past the end counts on
  /// one column per character. Example ("\tx"): index 1 -> 9
  int ColumnOfIndex(int line, int index) const;
  /// The character index (from 0) shown at a screen column; a column inside a
  /// tab's run gives the tab; past the end, one index per column.
  int IndexOfColumn(int line, int column) const;

  /// Replaces [start, end) with `with` in one step. An undoable edit becomes
  /// one undo step; a plain edit clears the undo history. Both clear the redo
  /// history. Nothing happens when the text would not change. The part of the
  /// range that `with` leaves as it is (a common prefix and suffix) is not
  /// touched, so the undo step holds only the changed middle; undo and redo
  /// restore the whole text exactly. An undoable step carries `group` (0:
  /// none), which ties it to the steps of other buffers that one command made.
  /// Precondition: 0 <= start <= end <= Size().
  void Replace(int start, int end, std::string&& with, bool undoable, std::uint64_t group = 0);

  /// [Start, End) of the text becomes With.
  struct THunk {
    int Start = 0, End = 0;
    std::string With;
  };
  /// Replaces each hunk's range with its text, all in one step (undone and
  /// redone as one), for an edit that changes a text in several places apart.
  /// The ranges are offsets in the text before the step, ascending and apart
  /// (one may end where the next starts). Hunks that change nothing are
  /// dropped; nothing happens when none is left.
  void Replace(std::vector<THunk>&& hunks, bool undoable, std::uint64_t group = 0);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  /// Restores the text exactly as it was before / after the step.
  bool Undo();
  bool Redo();

  /// The group of the step that Undo / Redo would undo or redo; 0 for none
  /// or a step of no group.
  std::uint64_t UndoGroup() const { return undo_.empty() ? 0 : undo_.back().Group; }
  std::uint64_t RedoGroup() const { return redo_.empty() ? 0 : redo_.back().Group; }
  /// Whether a step of `group` is in the undo / redo history.
  bool UndoHolds(std::uint64_t group) const;
  bool RedoHolds(std::uint64_t group) const;
  /// The steps of `group` become steps of no group.
  void Ungroup(std::uint64_t group);

  /// Changes with every change of the text (edits, undo, redo).
  std::uint64_t Version() const { return version_; }
  /// Whether the text differs from the last saved (or opened) state.
  bool Modified() const { return stateId_ != savedStateId_; }
  void MarkSaved() { savedStateId_ = stateId_; }
  /// Counts as modified until the next save, whatever undo does.
  void MarkModified() { savedStateId_ = kNoState; }

  // The first view's cursor and the editor's block.
  TEditPos Cursor{1, 1};
  TCharPos BlockStart{0, 1};
  TCharPos BlockAfter{0, 1};

 private:
  // One replaced range: Start in the text before its step.
  struct TChange {
    int Start;
    std::string Removed, Inserted;
  };
  // Changes ascending and apart.
  struct TStep {
    std::vector<TChange> Changes;
    std::uint64_t StateBefore, StateAfter;
    std::uint64_t Group = 0;
  };
  void Record(TStep&& step, bool undoable);
  static constexpr std::uint64_t kNoState = ~std::uint64_t{0};

  void Apply(int start, int end, std::string_view with);
  void RebuildLineIndex();
  void RebuildLineIndex(TLineBreakCount breaks);
  // After [start, end) became `inserted` characters: the line starts there
  // and the count of lone ends, which the caller has already taken the
  // replaced range's out of (`noLoneEndsBefore`: the text had none at all).
  void UpdateLineIndex(int start, int end, std::size_t inserted, bool noLoneEndsBefore);

  std::string text_;
  std::vector<int> lineStarts_;   // offset of each line's first character
  std::size_t loneEnds_ = 0;      // line ends that are a lone CR or a lone LF
  std::vector<TStep> undo_, redo_;
  std::uint64_t version_ = 0;
  std::uint64_t stateId_ = 0, nextStateId_ = 1, savedStateId_ = 0;
};
