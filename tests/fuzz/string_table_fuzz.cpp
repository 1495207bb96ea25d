// Fuzzes the string-table reader and the language modules beside a package.
// A table parses or raises EReadError naming its source and line; what it
// parses writes back (number = quoted string) to a table that parses to the
// same strings. Registering a package with that table answers its strings;
// a malformed built-in table registers nothing; a language module replaces
// the strings it defines, and one that does not parse (or, asked for by name,
// is missing) is reported through Application->HandleException while the
// built-in strings stay.
//
// Input: the built-in table, "\xFF\xFF", the language module.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

#include "FuzzCheck.h"
#include "vcl/Forms.h"
#include "vcl/Resources.h"
#include "vcl/StringTable.h"
#include "vcl/Streaming.h"
#include "vcl/SysUtils.h"

namespace {

const std::string kPackage = "FuzzPkg";
std::string gFolder;
std::string gReported;   // what Application->HandleException was given

std::optional<std::map<int, std::string>> Parse(const std::string& text, const std::string& source) {
  try {
    return ParseStringTable(text, source);
  } catch (const EReadError& e) {
    FUZZ_CHECK(e.Message().starts_with("Error reading " + source + ", line "),
               "a table error without its source and line: " + e.Message());
    return std::nullopt;
  }
}

void CheckRoundTrip(const std::map<int, std::string>& table) {
  std::string text;
  for (const auto& [id, s] : table) text += std::to_string(id) + " = " + QuotedFormString(s) + "\r\n";
  std::map<int, std::string> again;
  try {
    again = ParseStringTable(text, "written");
  } catch (const EReadError& e) {
    FuzzFail("a written table does not parse: " + e.Message());
  }
  FUZZ_CHECK(again == table, "a written table parses to other strings");
}

bool NotFound(int id) {
  try {
    LoadResString(kPackage, id);
  } catch (const EResNotFound& e) {
    FUZZ_CHECK(e.Message() == "String " + std::to_string(id) + " of package " + kPackage + " not found",
               "EResNotFound with another message: " + e.Message());
    return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/wex-fuzz-strings-XXXXXX"
                                                                   : "/tmp/wex-fuzz-strings-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  gFolder = pattern;
  ::setenv("WEX_LANG", "fz", 1);
  Application->OnException = [](TObject*, const std::string& message) { gReported = message; };
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find("\xFF\xFF");
  const std::string builtIn = all.substr(0, cut);
  const std::string language = cut == std::string::npos ? std::string() : all.substr(cut + 2);
  const std::string modulePath = gFolder + "/" + kPackage + ".fz.strings";
  if (cut == std::string::npos) {
    std::filesystem::remove(modulePath);
  } else {
    std::ofstream(modulePath, std::ios::binary | std::ios::trunc) << language;
  }

  const std::string source = kPackage + " STRINGTABLE";
  const auto table = Parse(builtIn, source);
  std::optional<std::map<int, std::string>> module;
  if (cut != std::string::npos) module = Parse(language, modulePath);
  if (table) CheckRoundTrip(*table);
  if (module) CheckRoundTrip(*module);

  const TResourceEntry entry{"STRINGTABLE", reinterpret_cast<const unsigned char*>(builtIn.data()),
                             static_cast<unsigned long>(builtIn.size())};
  gReported.clear();
  try {
    RegisterResources(kPackage, gFolder, &entry, 1);
    FUZZ_CHECK(table.has_value(), "a malformed table was registered");
  } catch (const EReadError& e) {
    FUZZ_CHECK(!table, "a table that parses was refused: " + e.Message());
    FUZZ_CHECK(NotFound(1) && !FindResource("STRINGTABLE"), "a refused table left strings registered");
    return 0;
  }

  // WEX_LANG asks for the module by name, so a missing one is reported too
  // (for a package that has strings to replace).
  const bool moduleBroken = cut != std::string::npos && !module;
  const bool moduleMissing = cut == std::string::npos && !table->empty();
  FUZZ_CHECK((moduleBroken || moduleMissing) == !gReported.empty(),
             "a broken or missing language module was not reported, or a good one was");
  if (moduleBroken) FUZZ_CHECK(gReported.find(modulePath) != std::string::npos, "the report does not name the module");
  if (moduleMissing)
    FUZZ_CHECK(gReported.find(kPackage + ".fz.strings") != std::string::npos, "the report does not name the module");
  for (const auto& [id, s] : *table) {
    const bool replaced = module && module->count(id) != 0;
    FUZZ_CHECK(LoadResString(kPackage, id) == (replaced ? module->at(id) : s), "LoadResString answered another string");
  }
  // A number in neither table.
  int absent = 0;
  while (table->count(absent) != 0 || (module && module->count(absent) != 0)) ++absent;
  FUZZ_CHECK(NotFound(absent), "a string that no table defines was found");

  UnregisterResources(kPackage);
  FUZZ_CHECK(NotFound(table->empty() ? 0 : table->begin()->first), "strings stayed after unregistering");
  return 0;
}
