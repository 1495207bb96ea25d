#include "toolkit/WexDefaultAuthor.h"

#include "vcl/Registry.h"

namespace {
constexpr const char* kKey = "\\Software\\Vantrel Software";
constexpr const char* kSection = "Plovik";
constexpr const char* kValue = "Author";
}  // namespace

// The settings object lives only for the one read or write; its destructor
// frees it also when the store raises.
std::string ReadDefaultAuthor() {
  TRegIniFile settings(kKey);
  return settings.ReadString(kSection, kValue, "");
}

void WriteDefaultAuthor(const std::string& author) {
  TRegIniFile settings(kKey);
  settings.WriteString(kSection, kValue, author);
}
