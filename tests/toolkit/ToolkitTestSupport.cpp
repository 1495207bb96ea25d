/*
 * Sends the settings store to a file in a fresh temporary folder and keeps the test package's
 * stored forms in one map. The constructor installs OnWrite at the save seam, where it counts or
 * refuses writes; the destructor resets the seam and the path and removes the folder. The count
 * and the refusal flag belong to the whole process, so two TTempRegistry objects alive at once
 * would disturb each other.
 */
#include "ToolkitTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "save_seams.h"
#include "vcl/Registry.h"
#include "vcl/Resources.h"
#include "vcl/SysUtils.h"

namespace {
int gWrites = 0;
bool gFailWrites = false;

// Counts WriteString calls, not file rewrites: storing the value already
// there leaves the file alone, but is still a write the caller asked for.
void OnWrite(TSaveStep step, const std::string& /*file*/) {
  if (step != TSaveStep::StoreWrite) return;
  // A refused write raises before the count goes up, so Writes() leaves it out.
  if (gFailWrites) throw ERegistryException("settings store refused by the test");
  ++gWrites;
}

std::map<std::string, std::string>& Forms() {
  static std::map<std::string, std::string> forms;
  return forms;
}
}  // namespace

TTempRegistry::TTempRegistry() {
  std::string pattern = (std::filesystem::temp_directory_path() / "wex-registry-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs a writable buffer that ends in NUL.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw Exception("cannot make a temporary folder");
  dir_ = buffer.data();
  path_ = dir_ + "/registry.ini";
  SetRegistryFile(path_);
  TSaveSeams::Get().At = &OnWrite;
  gWrites = 0;
  gFailWrites = false;
}

TTempRegistry::~TTempRegistry() {
  TSaveSeams::Get() = {};
  SetRegistryFile("");
  gFailWrites = false;
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string TTempRegistry::DefaultAuthor() const {
  TRegIniFile settings("\\Software\\Vantrel Software");
  return settings.ReadString("Plovik", "Author", "");
}

void TTempRegistry::SetDefaultAuthor(const std::string& author) {
  TRegIniFile settings("\\Software\\Vantrel Software");
  settings.WriteString("Plovik", "Author", author);
  // The write above passed through OnWrite too; zeroing keeps this preparation out of the test's
  // count.
  gWrites = 0;
}

int TTempRegistry::Writes() { return gWrites; }
void TTempRegistry::ResetWrites() { gWrites = 0; }
void TTempRegistry::SetFailWrites(bool fail) { gFailWrites = fail; }

void RegisterTestForm(const std::string& resourceName, const std::string& text) {
  Forms()[resourceName] = text;
  std::vector<TResourceEntry> entries;
  // The entries point into strings the static map owns; adding a form does not move the others.
  for (const auto& [name, form] : Forms())
    entries.push_back({name.c_str(), reinterpret_cast<const unsigned char*>(form.data()),
                       static_cast<unsigned long>(form.size())});
  RegisterResources("ToolkitTests", "/nonexistent", entries.data(), entries.size());
}

void ClearTestForms() {
  UnregisterResources("ToolkitTests");
  Forms().clear();
}

std::string FormText(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}
