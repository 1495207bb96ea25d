#pragma once
// The bytes that a buffer's file gets: the buffer's line ends in the file's style.

#include <string>
#include <string_view>

#include "ide/IdeHost.h"

/// `bufferText` with every line end (CR LF, lone CR, lone LF) written in
/// `style`; every other byte as it is. One pass.
/// Example: ("a\r\nb\r\n", TLineEndStyle::LF) -> "a\nb\n"
std::string WithLineEnds(std::string_view bufferText, TLineEndStyle style);

/// The number of lines in `bufferText`: its line ends plus one (a text that
/// ends with a line end has an empty last line, as the editor counts).
int LineCount(std::string_view bufferText);
