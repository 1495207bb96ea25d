#pragma once
// Where new method bodies go: in the type's declaration order. A new body
// goes after the body of the nearest method declared before it (new or
// existing), else before the body of the nearest one declared after it,
// else after the unit's last routine body (or, with none, before
// `initialization`, `finalization` or the final `end.`). Blank lines between
// bodies follow the unit's style.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classtools/engine/Commands.h"
#include "classtools/engine/LineEdit.h"
#include "classtools/engine/UnitSource.h"
#include "classtools/engine/UnitStyle.h"

namespace classtools {

/// One method of a type, in declaration order.
struct TPlannedBody {
  const pascal::Routine* Existing = nullptr;  ///< its body, when the unit has one
  std::vector<std::string> NewLines;          ///< the body to add; empty when none is to be added
};

/// Lines to insert, gathered by the line they go before, and lines replaced; several commands'
/// parts (declarations, bodies) meet here and come out as one edit.
class TInsertions {
 public:
  /// Inserts `lines` before line `line`; `late` ones go after the others of
  /// that line (a body placed before the next body follows one placed after
  /// the previous body when both land on the same line).
  void Add(int line, std::vector<std::string> lines, bool late = false);
  /// Replaces line `line` by `text`; what is inserted before it stays before it.
  void Replace(int line, std::string text);
  TLineEdit Edit() const;
  /// Inserts `lines` before line `line` of the file at `path`, whose text is
  /// `text` (an include file of the unit), as Add does in the unit.
  void AddToFile(const std::string& path, std::string_view text, int line, std::vector<std::string> lines, bool late);
  /// The edits of other files, by path.
  std::vector<TFileEdit> FileEdits() const;
  bool Empty() const { return lines_.empty() && replaced_.empty() && files_.empty(); }

 private:
  using TLines = std::map<std::pair<int, bool>, std::vector<std::string>>;
  struct TOtherFile {
    std::string Text;
    TLines Lines;
  };
  std::map<std::pair<int, bool>, std::vector<std::string>> lines_;
  std::map<int, std::string> replaced_;
  std::map<std::string, TOtherFile> files_;
};

/// The command's answer: the edits of `out`, with `note` beside them.
TCommandResult InsertionsResult(const TInsertions& out, std::string note = {});

/// Places the new bodies of `order`. `notBefore` is the first line where a
/// body of this type may stand (the line after the type's declaration when
/// it is declared in the implementation part). Raises std::runtime_error
/// when the unit has no implementation part to put them in.
void PlaceBodies(const TUnitSource& source, const TUnitStyle& style, const std::vector<TPlannedBody>& order,
                 int notBefore, TInsertions& out);

}  // namespace classtools
