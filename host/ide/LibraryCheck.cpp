#include "ide/LibraryCheck.h"

#include "ide/LibraryDynamicCheck.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// The architecture this process runs on, from its own program's header.
int ThisMachine() {
  static const int machine = [] {
    ElfW(Ehdr) self{};
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const bool read = ::pread(fd, &self, sizeof self, 0) == static_cast<ssize_t>(sizeof self);
    ::close(fd);
    return read ? static_cast<int>(self.e_machine) : -1;
  }();
  return machine;
}

// Whether [offset, offset + count * size) lies inside a file of `fileSize`
// bytes, without overflowing.
bool Fits(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize) {
  if (offset > fileSize) return false;
  if (size != 0 && count > (fileSize - offset) / size) return false;
  return true;
}

bool ReadAt(int fd, void* into, std::size_t bytes, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::pread(fd, static_cast<char*>(into) + done, bytes - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string HeaderFault(const ElfW(Ehdr)& h, std::uint64_t fileSize) {
  if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  if (h.e_ident[EI_CLASS] != kClass) return "an ELF file of the other word size";
  if (h.e_ident[EI_DATA] != kByteOrder) return "an ELF file of the other byte order";
  if (h.e_ident[EI_VERSION] != EV_CURRENT || h.e_version != EV_CURRENT) return "an ELF file of an unknown version";
  if (h.e_type != ET_DYN) return "not a shared library";
  if (ThisMachine() >= 0 && h.e_machine != ThisMachine()) return "a library for another architecture";
  if (h.e_ehsize != sizeof(ElfW(Ehdr))) return "its ELF header has a wrong size";
  if (h.e_phnum == 0 || h.e_phentsize != sizeof(ElfW(Phdr)) ||
      !Fits(h.e_phoff, h.e_phnum, h.e_phentsize, fileSize))
    return "its program headers do not fit inside the file";
  if (h.e_shoff != 0 && h.e_shnum != 0 &&
      (h.e_shentsize != sizeof(ElfW(Shdr)) || !Fits(h.e_shoff, h.e_shnum, h.e_shentsize, fileSize)))
    return "its section headers do not fit inside the file";
  return {};
}

// Every segment's bytes lie in the file: the loader maps the loadable ones
// and reads the others (dynamic section, notes) from the mapping or the file.
std::string SegmentFault(const ElfW(Phdr)& p, std::uint64_t fileSize) {
  if (p.p_filesz != 0 && !Fits(p.p_offset, 1, p.p_filesz, fileSize))
    return "a segment reaches past the end of the file (truncated?)";
  if (p.p_type == PT_LOAD && p.p_filesz > p.p_memsz) return "a segment is larger in the file than in memory";
  // The loader fills a segment's memory past its file bytes with zeros: code
  // cut that way would run zeros.
  if (p.p_type == PT_LOAD && (p.p_flags & PF_X) != 0 && p.p_filesz != p.p_memsz)
    return "a code segment is shorter in the file than in memory";
  return {};
}

// The loadable segments come in rising address order and do not overlap: the
// loader maps each one at a fixed place inside the range it reserved from the
// first's start to the last's end, and an overlap would map over memory that
// is not the library's.
std::string LayoutFault(const std::vector<ElfW(Phdr)>& segments) {
  const ElfW(Phdr)* previous = nullptr;
  for (const ElfW(Phdr)& p : segments) {
    if (p.p_type != PT_LOAD) continue;
    if (p.p_memsz > (std::uint64_t{1} << 40) || p.p_vaddr > (std::uint64_t{1} << 46))
      return "a segment is far larger than a library";
    if (previous != nullptr && p.p_vaddr < previous->p_vaddr + previous->p_memsz)
      return "its segments overlap or are out of order";
    previous = &p;
  }
  return {};
}

}  // namespace

std::string LibraryFileFault(const std::string& path) {
  // O_NONBLOCK: a FIFO given as a library must not block the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);

  ElfW(Ehdr) header{};
  if (fileSize < sizeof header) {
    char magic[SELFMAG] = {};
    const bool elf = fileSize >= SELFMAG && ReadAt(fd, magic, SELFMAG, 0) && std::memcmp(magic, ELFMAG, SELFMAG) == 0;
    return elf ? "too short for an ELF header (truncated?)" : "not an ELF file";
  }
  if (!ReadAt(fd, &header, sizeof header, 0)) return std::strerror(errno);
  if (std::string fault = HeaderFault(header, fileSize); !fault.empty()) return fault;

  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!ReadAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
    return "its program headers cannot be read";
  for (const ElfW(Phdr)& p : segments)
    if (std::string fault = SegmentFault(p, fileSize); !fault.empty()) return fault;
  if (std::string fault = LayoutFault(segments); !fault.empty()) return fault;
  return DynamicTablesFault(fd, segments);
}
