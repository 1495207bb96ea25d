// No program or library of the build searches the folder it is started in:
// every run path entry of every ELF file in the build tree is absolute or
// relative to $ORIGIN (an empty entry is the current folder to the loader),
// and libraries planted in the working folder under the names the program
// needs are never loaded.

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "build_paths.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T>
std::optional<T> At(const std::string& image, std::uint64_t offset) {
  if (offset > image.size() || image.size() - offset < sizeof(T)) return std::nullopt;
  T value;
  std::memcpy(&value, image.data() + offset, sizeof(T));
  return value;
}

// The DT_RPATH and DT_RUNPATH strings of a 64-bit ELF image; nullopt when the
// image is not one or its dynamic section cannot be followed.
std::optional<std::vector<std::string>> RunPaths(const std::string& image) {
  const auto header = At<Elf64_Ehdr>(image, 0);
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
    return std::nullopt;
  std::vector<Elf64_Phdr> segments;
  for (unsigned i = 0; i < header->e_phnum; ++i) {
    const auto segment = At<Elf64_Phdr>(image, header->e_phoff + std::uint64_t{i} * sizeof(Elf64_Phdr));
    if (!segment) return std::nullopt;
    segments.push_back(*segment);
  }
  const auto fileOffset = [&](std::uint64_t address) -> std::optional<std::uint64_t> {
    for (const Elf64_Phdr& s : segments)
      if (s.p_type == PT_LOAD && address >= s.p_vaddr && address - s.p_vaddr < s.p_filesz)
        return s.p_offset + (address - s.p_vaddr);
    return std::nullopt;
  };
  std::vector<std::string> paths;
  for (const Elf64_Phdr& s : segments) {
    if (s.p_type != PT_DYNAMIC) continue;
    std::optional<std::uint64_t> strtab;
    std::vector<std::uint64_t> pathOffsets;
    for (std::uint64_t at = s.p_offset; at + sizeof(Elf64_Dyn) <= s.p_offset + s.p_filesz; at += sizeof(Elf64_Dyn)) {
      const auto entry = At<Elf64_Dyn>(image, at);
      if (!entry || entry->d_tag == DT_NULL) break;
      if (entry->d_tag == DT_STRTAB) strtab = fileOffset(entry->d_un.d_ptr);
      if (entry->d_tag == DT_RPATH || entry->d_tag == DT_RUNPATH) pathOffsets.push_back(entry->d_un.d_val);
    }
    if (!pathOffsets.empty() && !strtab) return std::nullopt;
    for (const std::uint64_t offset : pathOffsets) {
      if (*strtab + offset >= image.size()) return std::nullopt;
      paths.emplace_back(image.c_str() + *strtab + offset);
    }
  }
  return paths;
}

// The entries of a run path that the loader would take relative to the
// current folder: empty ones and those that start neither with / nor $ORIGIN.
std::vector<std::string> FolderRelativeEntries(const std::string& runPath) {
  std::vector<std::string> bad;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = runPath.find(':', start);
    const std::string entry = runPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!entry.starts_with('/') && !entry.starts_with("$ORIGIN") && !entry.starts_with("${ORIGIN}"))
      bad.push_back(entry.empty() ? "(empty)" : entry);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return bad;
}

TEST(RunPath, EntriesAreAbsoluteOrOriginRelative) {
  const fs::path build = TestBuildDir();
  int checked = 0;
  for (auto it = fs::recursive_directory_iterator(build); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && it->path().filename() == "CMakeFiles") {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->is_symlink()) continue;
    std::ifstream probe(it->path(), std::ios::binary);
    char magic[SELFMAG] = {};
    if (!probe.read(magic, SELFMAG) || std::memcmp(magic, ELFMAG, SELFMAG) != 0) continue;
    const std::string image = ReadFile(it->path());
    if (At<Elf64_Ehdr>(image, 0)->e_type == ET_REL) continue;  // an object file has no run path
    const auto paths = RunPaths(image);
    ASSERT_TRUE(paths) << it->path() << ": its dynamic section cannot be read";
    for (const std::string& path : *paths)
      for (const std::string& entry : FolderRelativeEntries(path))
        ADD_FAILURE() << it->path() << ": run path [" << path << "] has the folder-relative entry " << entry;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no ELF file under " << build;
}

TEST(RunPath, TellsFolderRelativeEntries) {
  EXPECT_EQ(FolderRelativeEntries("/a/lib:$ORIGIN/../lib/wex:$ORIGIN"), std::vector<std::string>{});
  EXPECT_EQ(FolderRelativeEntries("/a/lib::"), (std::vector<std::string>{"(empty)", "(empty)"}));
  EXPECT_EQ(FolderRelativeEntries("lib:/b"), std::vector<std::string>{"lib"});
  EXPECT_EQ(FolderRelativeEntries(""), std::vector<std::string>{"(empty)"});
}

// Libraries under the names of those the program and its libraries need,
// each leaving a mark when loaded, in the folder wexhost is started in.
TEST(RunPath, LibrariesPlantedInTheWorkingFolderAreNotLoaded) {
  const fs::path folder = fs::temp_directory_path() / ("wex-planted-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path planted = fs::path(TestBuildDir()) / "tests" / "faults" / "planted" / "libplanted.so";
  ASSERT_TRUE(fs::exists(planted)) << planted;
  for (const char* name : {"libstdc++.so.6", "libgcc_s.so.1", "libm.so.6", "libvcl30.so", "libide.so"})
    fs::copy_file(planted, folder / name);
  const fs::path mark = folder / "loaded";
  const std::vector<std::string> env{"WEX_PLANTED_MARK=" + mark.string(),
                                     "WEX_REGISTRY=" + (folder / "registry.ini").string()};
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{TestWexhost(), "menu"}, {TestWexhost(), "--version"}}) {
    const TChildResult r = RunChild(argv, folder.string(), env, 60);
    EXPECT_EQ(r.Status, 0) << argv.back() << ": " << r.Err;
    EXPECT_FALSE(fs::exists(mark)) << argv.back() << " loaded a library from the folder it was started in";
  }
  fs::remove_all(folder);
}

}  // namespace
