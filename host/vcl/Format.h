#pragma once
// Formatting of string arguments with the platform's format-string syntax.
//
//   %s      the next argument              Format("%s-%s", {"a", "b"}) -> "a-b"
//   %N:s    argument N (from 0); a later plain %s goes on with N+1
//                                          Format("%1:s %0:s %s", {"a", "b"}) -> "b a b"
//   %%      one percent sign
//   %-W.Ps  width W (padded with spaces on the left; with '-' on the right),
//           precision P (at most P characters of the argument)
//                                          Format("[%4s|%-4s|%.2s]", {"a", "b", "xyz"}) -> "[   a|b   |xy]"
//
// A directive the arguments cannot meet (an index beyond them, a type other
// than s, an unfinished directive) raises EConvertError
// "Format '<fmt>' invalid or incompatible with argument".

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

std::string Format(std::string_view fmt, std::span<const std::string> args);
std::string Format(std::string_view fmt, std::initializer_list<std::string> args);

/// Formats into `buffer`, writing at most `capacity` characters (no
/// terminating zero is added), and answers the count written. The result is
/// the first `capacity` characters of Format(fmt, args). Raises as Format does,
/// also for a bad directive past the capacity.
std::size_t FormatBuf(char* buffer, std::size_t capacity, std::string_view fmt, std::span<const std::string> args);
