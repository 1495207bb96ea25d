#include "vcl/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "vcl/Consts.h"
#include "vcl/Format.h"
#include "vcl/Forms.h"
#include "vcl/StringTable.h"
#include "vcl/SysUtils.h"
#include "vcl/TypeInfo.h"

namespace {

struct TPackageResources {
  std::string Package;
  std::string Dir;
  std::vector<TResourceEntry> Entries;   // the bytes stay in the package's image
  std::map<int, std::string> Strings;    // the built-in table
  std::map<int, std::string> Language;   // the language module's replacements
};

// In registration order; lookups go from the most recent.
std::vector<std::unique_ptr<TPackageResources>>& Packages() {
  static std::vector<std::unique_ptr<TPackageResources>> packages;
  return packages;
}

// A language code usable in a file name: letters, digits, '_' and '-'.
bool SafeLanguage(std::string_view lang) {
  if (lang.empty()) return false;
  for (char c : lang)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

// The language of a locale value without its encoding and modifier
// ("fi_FI.UTF-8" -> "fi_FI"); "" for C, POSIX and anything unsafe.
std::string LanguageCode(std::string_view value) {
  value = value.substr(0, value.find_first_of(".@"));
  if (value == "C" || value == "POSIX" || !SafeLanguage(value)) return {};
  return std::string(value);
}

// The user's language, most specific first: "fi_FI.UTF-8" -> {"fi_FI", "fi"}.
std::vector<std::string> UserLanguages() {
  std::string value;
  for (const char* var : {"WEX_LANG", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') {
      value = LanguageCode(v);
      break;
    }
  }
  std::vector<std::string> langs;
  if (value.empty()) return langs;
  langs.push_back(value);
  const auto cut = value.find('_');
  if (cut != std::string::npos && cut > 0) langs.push_back(value.substr(0, cut));
  return langs;
}

// The language the user asked for by name in WEX_LANG, or "" when the
// language comes from the locale (or is none).
std::string AskedLanguage() {
  const char* v = std::getenv("WEX_LANG");
  return v == nullptr ? std::string() : LanguageCode(v);
}

// Reads the first language module found beside the package. A module the
// locale would pick but that is not there is normal (built-in strings); one
// the user asked for in WEX_LANG but that is missing is reported, as is one
// that cannot be read or parsed. Either way the built-in strings stay.
void LoadLanguageModule(TPackageResources& p) {
  if (p.Dir.empty()) return;
  const std::vector<std::string> langs = UserLanguages();
  for (const std::string& lang : langs) {
    const std::string path = p.Dir + "/" + p.Package + "." + lang + ".strings";
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) continue;
    try {
      std::ostringstream text;
      text << in.rdbuf();
      if (in.bad()) throw EReadError("Cannot read language module " + path);
      p.Language = ParseStringTable(text.str(), path);
    } catch (...) {
      Application->HandleException(nullptr);
      p.Language.clear();
    }
    return;
  }
  const std::string asked = AskedLanguage();
  if (!asked.empty() && !p.Strings.empty()) {
    try {
      throw EResNotFound("Language module " + p.Package + "." + asked + ".strings not found in " + p.Dir +
                         "; the built-in strings are used");
    } catch (...) {
      Application->HandleException(nullptr);
    }
  }
}

TPackageResources* Find(const std::string& package) {
  for (auto& p : Packages())
    if (SameIdent(p->Package, package)) return p.get();
  return nullptr;
}

}  // namespace

void RegisterResources(const std::string& package, const std::string& dir, const TResourceEntry* entries,
                       std::size_t count) {
  auto p = std::make_unique<TPackageResources>();
  p->Package = package;
  p->Dir = dir;
  for (std::size_t i = 0; i < count; ++i) {
    const TResourceEntry& e = entries[i];
    if (e.Name == nullptr || (e.Data == nullptr && e.Size != 0)) continue;
    p->Entries.push_back(e);
    if (SameIdent(e.Name, "STRINGTABLE"))
      p->Strings = ParseStringTable(std::string_view(reinterpret_cast<const char*>(e.Data), e.Size),
                                    package + " STRINGTABLE");
  }
  LoadLanguageModule(*p);
  UnregisterResources(package);
  Packages().push_back(std::move(p));
}

void UnregisterResources(const std::string& package) {
  auto& packages = Packages();
  for (auto it = packages.begin(); it != packages.end(); ++it)
    if (SameIdent((*it)->Package, package)) {
      packages.erase(it);
      return;
    }
}

std::optional<std::string_view> FindResource(std::string_view name) {
  auto& packages = Packages();
  for (auto it = packages.rbegin(); it != packages.rend(); ++it)
    for (const TResourceEntry& e : (*it)->Entries)
      if (SameIdent(e.Name, name)) return std::string_view(reinterpret_cast<const char*>(e.Data), e.Size);
  return std::nullopt;
}

std::string LoadResString(const std::string& package, int id) {
  if (const TPackageResources* p = Find(package)) {
    if (auto it = p->Language.find(id); it != p->Language.end()) return it->second;
    if (auto it = p->Strings.find(id); it != p->Strings.end()) return it->second;
  }
  throw EResNotFound(Format(SResStringNotFound, {std::to_string(id), package}));
}
