#pragma once
// String tables (internal): the source format of a package's resource
// strings and of its language modules.
//
//   # a comment: '#' followed by anything but a digit or '$'
//   65520 = 'Cannot get main menu'
//   65523 = 'unit %0:s;'#13#10 +
//     #13#10 +
//     'interface'#13#10
//
// One entry per number: <number> = <string>, the string written as in a
// stored form. A number defined twice is an error.

#include <map>
#include <string>
#include <string_view>

/// Parses a string table; raises EReadError naming `sourceName` and the line.
std::map<int, std::string> ParseStringTable(std::string_view text, std::string_view sourceName);
