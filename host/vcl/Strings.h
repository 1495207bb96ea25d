#pragma once
// Line lists: the lines of a text, in order, each without its line end,
// indexed from 0.
//
// Text form: every line followed by CR LF. Setting the text cuts it at CR LF,
// at a lone CR and at a lone LF; a final line end gives no empty last line.
//   TStringList l; l.SetText("a\nb\r\n");  // {"a", "b"}; l.Text() == "a\r\nb\r\n"
//
// Storage: a text set or inserted as a whole is kept as one block, shared by
// copies of the list, and each of its lines is a view into it; only a line
// that is put, added or inserted on its own gets storage of its own. View()
// reads any line without copying it. Strings() and operator[] answer a
// std::string: for a line of a block it is made on the first call and kept
// until the line is changed or deleted, or the list is cleared, set or
// assigned (so reading a line mutates the list's cache: a list is not read
// from two threads at once).

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Object.h"

class TStrings : public TPersistent {
  WEX_CLASS(TStrings, TPersistent)

  TStrings() = default;
  TStrings(std::initializer_list<std::string> lines);
  ~TStrings() override = default;
  TStrings(const TStrings& source) : TPersistent(source) { CopyLines(source); }
  TStrings& operator=(const TStrings& source) {
    Assign(source);
    return *this;
  }
  TStrings(TStrings&& source) noexcept : TPersistent(source) { Take(source); }
  TStrings& operator=(TStrings&& source) noexcept {
    if (&source != this) Take(source);
    return *this;
  }

  int Count() const { return static_cast<int>(lines_.size()); }

  /// The line at `index`; raises EStringListError "List index out of bounds (%d)"
  /// for an index outside 0 .. Count()-1.
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  /// The line at `index` without a copy; valid until the line is changed or
  /// deleted, or the list is cleared, set or assigned. Raises as Strings().
  std::string_view View(int index) const {
    CheckIndex(index);
    return ViewOf(lines_[static_cast<std::size_t>(index)]);
  }
  void Put(int index, std::string line);

  /// Appends a line and answers its index.
  int Add(std::string line);
  /// Inserts in front of `index`; `index` == Count() appends. Other indices raise.
  void Insert(int index, std::string line);
  /// Inserts the lines of `text` (cut as SetText cuts) in front of `index`
  /// in one move of the lines behind; answers how many went in (0 for an
  /// empty text). Indices as for Insert.
  int InsertLines(int index, std::string_view text);
  void Delete(int index);
  /// Deletes `count` lines from `index` on in one move; the range must lie in
  /// the list (a count of 0 at 0 .. Count() deletes nothing).
  void DeleteLines(int index, int count);
  void Clear();
  /// Index of the first line equal to `line`, or -1.
  int IndexOf(std::string_view line) const;
  /// Index of the last line that contains `text` (not empty), or -1: a
  /// search of the whole list from its end without a call per line.
  int LastIndexContaining(std::string_view text) const;

  /// Copies the lines of `source` (the platform's Assign).
  void Assign(const TStrings& source);
  /// Copies the lines of another line list; other sources raise EConvertError.
  void Assign(const TPersistent& source) override;

  std::string Text() const;
  void SetText(std::string_view text);
  /// As SetText, but the lines view `text` itself instead of a copy: the
  /// caller keeps those characters alive and unchanged until this list is
  /// cleared, set again or destroyed (as a snapshot keeps its text beside the
  /// list it makes of it). The first copy of the list copies them into a block
  /// that the list and all its copies then share. `expectedLines`, when the
  /// caller knows about how many lines the text holds (0 when not), sizes the
  /// list without a count of them first; a wrong one costs only time.
  void SetTextView(std::string_view text, std::size_t expectedLines = 0);

  /// Text() of a list that is done with, built in the storage of `viewed`
  /// when the list views it (SetTextView(viewed)), the text fits in its
  /// capacity and no line of it stands in front of its place there: the lines
  /// then move towards the end of that storage, and a unit's text is not held
  /// twice. Otherwise the text is built as Text() builds it. The list is left
  /// empty, its storage freed, and `viewed` is left empty either way.
  std::string TakeText(std::string& viewed);

  friend bool operator==(const TStrings& a, const TStrings& b);

 private:
  // A line: a view into one of blocks_, or (Store > 0) the changed line
  // store_[Store - 1]. Store < 0 marks a block line whose std::string copy
  // store_[-Store - 1] Strings() has made.
  struct TLine {
    const char* Data;
    std::uint32_t Size;
    mutable std::int32_t Store;
  };

  std::string_view ViewOf(const TLine& line) const {
    if (line.Store > 0) return store_[static_cast<std::size_t>(line.Store - 1)];
    return {line.Data, line.Size};
  }
  // True when `next` views the characters right behind `previous` with just
  // CR LF between them (two lines one after the other in the text they were
  // cut from, or with empty lines deleted between them): runs of such lines
  // are copied as one piece.
  static bool FollowsWithCrLf(const TLine& previous, const TLine& next) {
    if (previous.Store > 0 || next.Store > 0) return false;
    const char* end = previous.Data + previous.Size;
    return next.Data == end + 2 && end[0] == '\r' && end[1] == '\n';
  }
  [[noreturn]] static void IndexError(int index);
  void CheckIndex(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
  }
  // Appends the lines of `block` to `cut` as views into it; the list keeps the block.
  void CutIntoBlock(std::shared_ptr<const std::string> block, std::vector<TLine>& cut);
  // Appends the lines of `text`, which the list does not own, to `cut`. Setting
  // a list's text cuts into its own vector, so a list set again and again (a
  // document's lines after each edit) reuses that storage instead of faulting
  // in a fresh block each time.
  // `expectedLines` (0: unknown) sizes the list without counting the lines first.
  void Cut(std::string_view text, std::vector<TLine>& cut, std::size_t expectedLines = 0);
  std::int32_t StoreString(std::string line) const;
  void Release(const TLine& line);
  TLine OwnLine(std::string line) const { return TLine{nullptr, 0, StoreString(std::move(line)) + 1}; }
  void CopyLines(const TStrings& source);
  void BlockViewedText() const;
  // True when `line` views the caller's text `viewed`.
  static bool Views(const TLine& line, std::string_view viewed) {
    return line.Store <= 0 && !std::less<const char*>{}(line.Data, viewed.data()) &&
           !std::less<const char*>{}(viewed.data() + viewed.size(), line.Data + line.Size);
  }
  // The size of the text when TakeText can build it in the storage of
  // `viewed`, else 0 (as for a list without lines, which views nothing).
  std::size_t TextSizeIn(const std::string& viewed) const;
  // Builds the text of `size` characters in `viewed`'s storage, last line first.
  void BuildTextIn(std::string& viewed, std::size_t size);
  // Moves the lines of `source` here; `source` is left empty.
  void Take(TStrings& source) noexcept;

  std::vector<TLine> lines_;
  std::vector<std::shared_ptr<const std::string>> blocks_;
  std::string_view viewed_;                      // the caller's text that SetTextView's lines view
  mutable std::deque<std::string> store_;        // stable references: lines handed out stay put
  mutable std::vector<std::int32_t> freeStore_;  // entries of store_ no line uses
};

/// The concrete line list.
class TStringList : public TStrings {
  WEX_CLASS(TStringList, TStrings)

  using TStrings::TStrings;
};
