#include "ide/LibraryImage.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The tables lie close together and are walked a few bytes at a time (a
// version entry, then the next): a small read is served from a window of the
// file read from its offset on, one system call for many entries.
constexpr std::size_t kWindow = 16 << 10;

}  // namespace

std::optional<std::uint64_t> TLibraryImage::Offset(std::uint64_t address, std::uint64_t bytes,
                                                   std::uint32_t flags) const {
  for (const ElfW(Phdr)& p : segments_) {
    if (p.p_type != PT_LOAD || address < p.p_vaddr || (p.p_flags & (flags | PF_R)) != (flags | PF_R)) continue;
    const std::uint64_t into = address - p.p_vaddr;
    if (into <= p.p_filesz && bytes <= p.p_filesz - into) return p.p_offset + into;
  }
  return std::nullopt;
}

bool TLibraryImage::InMemory(std::uint64_t address, std::uint64_t bytes, std::uint32_t flags) const {
  for (const ElfW(Phdr)& p : segments_) {
    if (p.p_type != PT_LOAD || address < p.p_vaddr || (p.p_flags & flags) != flags) continue;
    const std::uint64_t into = address - p.p_vaddr;
    if (into <= p.p_memsz && bytes <= p.p_memsz - into) return true;
  }
  return false;
}

bool TLibraryImage::ReadFile(char* into, std::size_t bytes, std::uint64_t offset) const {
  if (bytes <= kWindow && !InWindow(bytes, offset)) {
    window_.resize(kWindow);
    window_.resize(PreadAll(window_.data(), kWindow, offset));
    windowAt_ = offset;
  }
  if (InWindow(bytes, offset)) {
    std::memcpy(into, window_.data() + (offset - windowAt_), bytes);
    return true;
  }
  return PreadAll(into, bytes, offset) == bytes;
}

bool TLibraryImage::InWindow(std::size_t bytes, std::uint64_t offset) const {
  return offset >= windowAt_ && offset - windowAt_ <= window_.size() && bytes <= window_.size() - (offset - windowAt_);
}

// Reads up to `bytes` at `offset`; answers how many it got (fewer at the end
// of the file or on an error).
std::size_t TLibraryImage::PreadAll(char* into, std::size_t bytes, std::uint64_t offset) const {
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::pread(fd_, into + done, bytes - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}
