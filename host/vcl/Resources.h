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
/// replaces its resources.
void RegisterResources(const std::string& package, const std::string& dir, const TResourceEntry* entries,
                       std::size_t count);
void UnregisterResources(const std::string& package);

/// The bytes of the named resource over all registered packages, the most
/// recently registered first; none when no package has it.
std::optional<std::string_view> FindResource(std::string_view name);

/// String `id` of `package`'s string table, taken from the package's language
/// module when one was loaded beside it. Raises EResNotFound when absent.
std::string LoadResString(const std::string& package, int id);
