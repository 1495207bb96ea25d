#pragma once
// Line ends between files and editor buffers, each conversion one pass.
// Buffers hold CR LF; a file keeps its own style, taken from its first line end.

#include <string>
#include <string_view>
#include <vector>

#include "ide/HostTypes.h"
#include "vcl/LineBreaks.h"

struct TNormalizedText {
  std::string Text;          // every CR LF, lone CR and lone LF made CR LF
  TLineEndStyle Style;       // the first line end's style; LF when there is none
  std::size_t LineEnds = 0;  // how many Text holds (as many as the bytes had), all CR LF
  std::vector<int> LineStarts;  // Text's line index when it was found already; else empty
};

/// Example: "a\nb\r\nc\r" -> {"a\r\nb\r\nc\r\n", LF}
TNormalizedText NormalizeLineEnds(std::string_view bytes);
/// The same; `bytes` itself (moved, not copied) when it holds CR LF only.
TNormalizedText NormalizeLineEnds(std::string&& bytes);
/// The same for bytes whose line ends were counted already (while reading
/// them): a text of CR LF only is taken without another pass over it.
TNormalizedText NormalizeLineEnds(std::string&& bytes, TLineBreakCount breaks);

/// Whether every line end of `text` is already written in `style`, so that
/// ApplyLineEndStyle would give `text` back as it is (true without line ends).
/// Example: ("a\r\nb", CRLF) -> true, ("a\r\nb\n", CRLF) -> false
bool InLineEndStyle(std::string_view text, TLineEndStyle style);

/// Every line end of `text` (CR LF, lone CR or lone LF) written in `style`.
/// Example: ("a\r\nb", CR) -> "a\rb"
std::string ApplyLineEndStyle(std::string_view text, TLineEndStyle style);
