#pragma once
// An edit of a unit as the commands give it: line replacements in ascending
// order, each naming only the lines it changes.
//
//   {First 12, Removed 0, Lines {"", "procedure TFoo.Run;", "begin", "end;"}}
//
// inserts four lines before line 12 (lines count from 0); Removed > 0 drops
// that many lines from First before the new ones go in. Replacements never
// overlap: each starts at or after the line where the one before it ended.

#include <string>
#include <vector>

namespace classtools {

struct TLineReplacement {
  int First = 0;
  int Removed = 0;
  std::vector<std::string> Lines;
  friend bool operator==(const TLineReplacement&, const TLineReplacement&) = default;
};

using TLineEdit = std::vector<TLineReplacement>;

/// An edit of another file than the unit (an include file it reads), with
/// the text it was made for: a writer checks that the file still holds it.
struct TFileEdit {
  std::string Path;
  std::string Text;
  TLineEdit Edit;
  friend bool operator==(const TFileEdit&, const TFileEdit&) = default;
};

/// The text after applying `edit` to `text` (CR LF, LF or CR line ends; new
/// lines get CR LF). Used by tests and by the checks of callers that need the
/// result without a buffer.
std::string ApplyLineEdit(const std::string& text, const TLineEdit& edit);

}  // namespace classtools
