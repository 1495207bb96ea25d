#pragma once
// A line edit as character splices of the text it was computed on, for a
// writer that goes forward through the old text: keep up to Offset, drop up
// to End, insert Text.

#include <string>
#include <string_view>
#include <vector>

#include "classtools/engine/LineEdit.h"

namespace classtools {

struct TTextSplice {
  std::size_t Offset = 0;  ///< where the old lines start
  std::size_t End = 0;     ///< where the old lines end (after their line ends)
  std::string Text;        ///< the new lines, each followed by CR LF
};

/// The splices of `edit` on `text`, in ascending order. New lines end with
/// CR LF; a text whose last line has no line end keeps it so (a line added
/// after it is preceded by one instead). Raises std::out_of_range for an
/// edit that does not fit the text (a fault of its maker).
std::vector<TTextSplice> ToTextSplices(std::string_view text, const TLineEdit& edit);

}  // namespace classtools
