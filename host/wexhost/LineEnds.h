#pragma once
// The bytes that a buffer's file gets: the buffer's line ends in the file's style.

#include <string>
#include <string_view>

#include "ide/IdeHost.h"

/// `bufferText` with every line end (CR LF, lone CR, lone LF) written in
/// `style`; every other byte as it is. One pass.
/// Example: ("a\r\nb\r\n", TLineEndStyle::LF) -> "a\nb\n"
std::string WithLineEnds(std::string_view bufferText, TLineEndStyle style);

/// Whether every line end of `text` is already written in `style`, so that
/// WithLineEnds would give `text` back as it is (true without line ends).
/// Example: ("a\r\nb", CRLF) -> true, ("a\r\nb\n", CRLF) -> false
bool InLineEndStyle(std::string_view text, TLineEndStyle style);
