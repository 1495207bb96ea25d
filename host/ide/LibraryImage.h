#pragma once
// A package library's file seen as the dynamic loader sees it once its
// loadable segments are mapped: a virtual address is read from the file
// through the segment whose file bytes hold it. Used by the checks that run
// before the library is handed to the loader.

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TLibraryImage {
 public:
  TLibraryImage(int fd, const std::vector<ElfW(Phdr)>& segments) : fd_(fd), segments_(segments) {}

  const std::vector<ElfW(Phdr)>& Segments() const { return segments_; }

  /// The file offset of [address, address + bytes), when the bytes in the
  /// file of one loadable segment mapped readable (and with every flag of
  /// `flags`) hold all of it.
  std::optional<std::uint64_t> Offset(std::uint64_t address, std::uint64_t bytes, std::uint32_t flags = PF_R) const;

  /// Whether [address, address + bytes) lies in the memory of one loadable
  /// segment mapped with every flag of `flags`.
  bool InMemory(std::uint64_t address, std::uint64_t bytes, std::uint32_t flags = 0) const;

  /// `count` entries of T at `address`, or nothing when they are not all in the file.
  template <class T>
  std::optional<std::vector<T>> Read(std::uint64_t address, std::uint64_t count, std::uint32_t flags = PF_R) const {
    if (count > (std::uint64_t{1} << 40) / sizeof(T)) return std::nullopt;
    const std::optional<std::uint64_t> offset = Offset(address, count * sizeof(T), flags);
    if (!offset) return std::nullopt;
    std::vector<T> items(count);
    if (!ReadFile(reinterpret_cast<char*>(items.data()), count * sizeof(T), *offset)) return std::nullopt;
    return items;
  }

 private:
  bool ReadFile(char* into, std::size_t bytes, std::uint64_t offset) const;
  bool InWindow(std::size_t bytes, std::uint64_t offset) const;
  std::size_t PreadAll(char* into, std::size_t bytes, std::uint64_t offset) const;

  int fd_;
  const std::vector<ElfW(Phdr)>& segments_;
  mutable std::vector<char> window_;
  mutable std::uint64_t windowAt_ = 0;
};

/// The dynamic section's entries by tag (the last of each tag, as the loader
/// keeps them), and every string offset it names (needed libraries, soname,
/// search paths, filters).
struct TDynamic {
  std::map<std::int64_t, std::uint64_t> Values;
  std::vector<std::uint64_t> Names;
  std::vector<std::uint64_t> Needed;

  bool Has(std::int64_t tag) const { return Values.count(tag) != 0; }
  std::uint64_t operator[](std::int64_t tag) const {
    const auto it = Values.find(tag);
    return it == Values.end() ? 0 : it->second;
  }
};
