#pragma once
// Minimal text edits between two versions of a document.
//
// The versions are compared line by line (the host's line difference,
// ide/LineDiff.h), and each run of differing lines is narrowed to the bytes
// that differ. An edit never starts or ends inside a
// UTF-8 sequence or between the CR and the LF of a line end, so every edit
// can be given as LSP positions.
//
//   MinimalEdits("a\nb\nc\n", "a\nb\nx\ny\nc\n")  // -> {{4, 4, "x\ny\n"}}

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ide/HostTypes.h"

/// Replaces bytes [Start, End) of the old text by NewText.
struct TTextEdit {
  std::size_t Start = 0;
  std::size_t End = 0;
  std::string NewText;
  friend bool operator==(const TTextEdit&, const TTextEdit&) = default;
};

/// The edits, in order and not overlapping, that turn `before` into `after`;
/// none when they are equal. Versions that hardly share a line (far beyond
/// what a command changes: DiffLines) get one edit for their differing middle.
std::vector<TTextEdit> MinimalEdits(std::string_view before, std::string_view after);

/// The edits that turn `original` into `after`, where `normalized` is
/// `original` with every line end written CR LF (the host's buffer) and
/// `after` is what a command made of `normalized`. The edits are those between
/// `normalized` and `after`, moved to the same line and column of `original`,
/// their new text's line ends written in `style`: the lines they do not touch
/// keep their own line ends, whatever the mix. One pass over each text.
std::vector<TTextEdit> MinimalEditsKeepingLineEnds(std::string_view original, std::string_view normalized,
                                                   std::string_view after, TLineEndStyle style);

/// `text` with the edits applied (edits as MinimalEdits gives them: in order,
/// not overlapping, offsets into `text`).
std::string ApplyEdits(std::string_view text, const std::vector<TTextEdit>& edits);
