// Fuzzes the settings store's reader with random store files. Reading
// answers a value or the default, or raises ERegistryException naming the
// file; a store that cannot be read is never replaced by a write. A store
// that reads takes a write: afterwards the written value reads back, a value
// of another name keeps what it read before, and the store still reads.
//
// Input: the store's file; from the end, the key path, the two sections and
// names, and the value written (the rest after the file's "\xFF\xFF").

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"
#include "vcl/TypeInfo.h"

namespace {

std::string gStore;

const char* const kKeys[] = {"\\Software\\Vantrel Software", "\\Software\\Vantrel Software\\", "Software", "\\"};
const char* const kSections[] = {"Plovik", "plovik", "Stavik", "A\\B", "\\Plovik", ""};
const char* const kNames[] = {"Author", "author", "Comment", "X", "x y"};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <std::size_t N>
std::string Pick(FuzzedDataProvider& in, const char* const (&table)[N]) {
  return table[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

// The value, or none when the store raised (checked to name the file).
std::optional<std::string> Read(TRegIniFile& reg, const std::string& section, const std::string& name) {
  try {
    return reg.ReadString(section, name, "\x01" "default");
  } catch (const ERegistryException& e) {
    FUZZ_CHECK(e.Message().find(gStore) != std::string::npos, "a store error without the file: " + e.Message());
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/wex-fuzz-registry-XXXXXX"
                                                                   : "/tmp/wex-fuzz-registry-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  gStore = pattern + "/registry.ini";
  SetRegistryFile(gStore);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(gStore).parent_path(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find("\xFF\xFF");
  const std::string file = all.substr(0, cut);
  const std::string rest = cut == std::string::npos ? std::string() : all.substr(cut + 2);
  FuzzedDataProvider in(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
  const std::string key = Pick(in, kKeys);
  const std::string section = Pick(in, kSections), name = Pick(in, kNames);
  const std::string otherSection = Pick(in, kSections), otherName = Pick(in, kNames);
  const std::string value = in.ConsumeRemainingBytesAsString();

  std::ofstream(gStore, std::ios::binary | std::ios::trunc) << file;
  TRegIniFile reg(key);
  const std::optional<std::string> before = Read(reg, section, name);
  const std::optional<std::string> other = Read(reg, otherSection, otherName);
  FUZZ_CHECK(before.has_value() == other.has_value(), "the same store read and failed");

  try {
    reg.WriteString(section, name, value);
  } catch (const ERegistryException& e) {
    FUZZ_CHECK(e.Message().find(gStore) != std::string::npos, "a store error without the file: " + e.Message());
    FUZZ_CHECK(ReadFile(gStore) == file, "a store that could not be written was changed");
    return 0;
  }
  FUZZ_CHECK(before.has_value(), "a store that cannot be read was written");
  const std::optional<std::string> after = Read(reg, section, name);
  FUZZ_CHECK(after.has_value(), "a written store does not read");
  FUZZ_CHECK(*after == value, "the written value does not read back");
  if (!SameIdent(name, otherName))
    FUZZ_CHECK(Read(reg, otherSection, otherName) == other, "a write changed a value of another name");
  return 0;
}
