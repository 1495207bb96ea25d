#pragma once
// Resources carried by packages: stored forms (by name, e.g. "TWEXADDCLASS")
// and string tables (strings by number). A package lists them in its
// description; the package loader registers them here when it loads the
// package and unregisters them when it unloads it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// One resource of a package: `Name` in capitals, its bytes. A string table is
/// the resource named "STRINGTABLE".
struct TResourceEntry {
  const char* Name;
  const unsigned char* Data;
  unsigned long Size;
};

/// Registers the resources of `package`, loaded from folder `dir` (where its
/// language module, if any, is looked for). Registering a package again
/// replaces its resources. The bytes are not copied: they must stay valid
/// until the package is unregistered. A malformed string table raises
/// EReadError and registers nothing.
///
/// Language module: the data file `<dir>/<package>.<lang>.strings`, in the
/// string-table format, where lang is the user's language from WEX_LANG, else
/// LC_ALL, LC_MESSAGES or LANG ("fi_FI.UTF-8" tries "fi_FI", then "fi"). Its
/// strings replace the built-in ones of the same number. A missing module is
/// normal; one that cannot be read or parsed is reported through
/// Application->HandleException and the built-in strings stay.
void RegisterResources(const std::string& package, const std::string& dir, const TResourceEntry* entries,
                       std::size_t count);
void UnregisterResources(const std::string& package);

/// The bytes of the named resource over all registered packages, the most
/// recently registered first; none when no package has it.
std::optional<std::string_view> FindResource(std::string_view name);

/// String `id` of `package`'s string table, taken from the package's language
/// module when one was loaded beside it. Raises EResNotFound
/// "String <id> of package <package> not found" when absent.
std::string LoadResString(const std::string& package, int id);
