#pragma once
// The host's line difference (ide/LineDiff.h) in the unified format that
// `diff -u` writes and `patch` reads.

#include <string>
#include <string_view>

/// The unified diff from `oldText` to `newText`, with the headers
/// "--- <oldLabel>" and "+++ <newLabel>" and `context` unchanged lines around
/// each change; "" when the texts are equal.
///
/// A line ends at LF, CR LF or a lone CR. A line keeps its own line end in the
/// output, so the hunks of a CR LF or LF file are byte for byte what `diff -u`
/// writes; a lone CR, which would overwrite the line on a terminal, is shown
/// as LF. A last line without a line end is followed by
/// "\ No newline at end of file".
///
/// Example: ("a\nb\n", "a\nc\n", "x", "x", 3) ->
///   "--- x\n+++ x\n@@ -1,2 +1,2 @@\n a\n-b\n+c\n"
std::string UnifiedDiff(std::string_view oldText, std::string_view newText, std::string_view oldLabel,
                        std::string_view newLabel, int context = 3);
