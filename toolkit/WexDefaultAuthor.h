#pragma once
// The default author: the author's name kept per user in the registry, key
// "\Software\Vantrel Software", section "Plovik", value "Author". Every new
// expert module starts with it; every assignment of a module's Author stores it.

#include <string>

/// The stored default author; "" when none is stored. A failing store raises.
std::string ReadDefaultAuthor();
/// Stores `author` as the default author. A failing store raises.
void WriteDefaultAuthor(const std::string& author);
