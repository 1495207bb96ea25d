#pragma once
// What wexhost makes of the words it is given: numbers are plain decimal,
// and whatever it writes back of its input (file names, items, script lines)
// reaches the terminal with its control characters escaped, so that no input
// can move the cursor, clear the screen or forge a line of output.

#include <optional>
#include <string>
#include <string_view>

/// `text` with every control character (codes 0 to 31 and 127) written as
/// \xNN; every other byte as it is.
/// Example: "a\x1b[2Jb\n" -> "a\\x1b[2Jb\\x0a"
std::string EscapeControls(std::string_view text);

/// The value of `word` when it is a plain decimal number (digits only: no
/// sign, no blank, no 0x) from `min` to `max`; else none.
/// Example: ("14", 1, 99) -> 14; ("+14", ...), (" 14", ...), ("0x0e", ...) -> none
std::optional<int> PlainDecimal(std::string_view word, int min, int max);
