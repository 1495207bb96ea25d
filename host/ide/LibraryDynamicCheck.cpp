#include "ide/LibraryDynamicCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

namespace {

// The library's tables as the loader sees them once its loadable segments are
// mapped: a virtual address is read from the file through the segment whose
// file bytes hold it.
class TImage {
 public:
  TImage(int fd, const std::vector<ElfW(Phdr)>& segments) : fd_(fd), segments_(segments) {}

  // The file offset of [address, address + bytes), when the bytes in the file
  // of one loadable segment mapped readable (and with every flag of `flags`)
  // hold all of it.
  std::optional<std::uint64_t> Offset(std::uint64_t address, std::uint64_t bytes, std::uint32_t flags = PF_R) const {
    for (const ElfW(Phdr)& p : segments_) {
      if (p.p_type != PT_LOAD || address < p.p_vaddr || (p.p_flags & (flags | PF_R)) != (flags | PF_R)) continue;
      const std::uint64_t into = address - p.p_vaddr;
      if (into <= p.p_filesz && bytes <= p.p_filesz - into) return p.p_offset + into;
    }
    return std::nullopt;
  }

  // Whether [address, address + bytes) lies in the memory of one loadable
  // segment mapped with every flag of `flags`.
  bool InMemory(std::uint64_t address, std::uint64_t bytes, std::uint32_t flags = 0) const {
    for (const ElfW(Phdr)& p : segments_) {
      if (p.p_type != PT_LOAD || address < p.p_vaddr || (p.p_flags & flags) != flags) continue;
      const std::uint64_t into = address - p.p_vaddr;
      if (into <= p.p_memsz && bytes <= p.p_memsz - into) return true;
    }
    return false;
  }

  // `count` entries of T at `address`, or nothing when they are not all in the file.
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
  // The tables lie close together and are walked a few bytes at a time (a
  // version entry, then the next): a small read is served from a window of
  // the file read from its offset on, one system call for many entries.
  static constexpr std::size_t kWindow = 16 << 10;

  bool ReadFile(char* into, std::size_t bytes, std::uint64_t offset) const {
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

  bool InWindow(std::size_t bytes, std::uint64_t offset) const {
    return offset >= windowAt_ && offset - windowAt_ <= window_.size() && bytes <= window_.size() - (offset - windowAt_);
  }

  // Reads up to `bytes` at `offset`; answers how many it got (fewer at the
  // end of the file or on an error).
  std::size_t PreadAll(char* into, std::size_t bytes, std::uint64_t offset) const {
    std::size_t done = 0;
    while (done < bytes) {
      const ssize_t n = ::pread(fd_, into + done, bytes - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  int fd_;
  const std::vector<ElfW(Phdr)>& segments_;
  mutable std::vector<char> window_;
  mutable std::uint64_t windowAt_ = 0;
};

// The dynamic section's entries by tag (the last of each tag), and every
// string offset it names (needed libraries, soname, search paths).
struct TDynamic {
  std::map<std::int64_t, std::uint64_t> Values;
  std::vector<std::uint64_t> Names;

  bool Has(std::int64_t tag) const { return Values.count(tag) != 0; }
  std::uint64_t operator[](std::int64_t tag) const {
    const auto it = Values.find(tag);
    return it == Values.end() ? 0 : it->second;
  }
};

// The number of symbols the GNU hash table at `address` reaches: past the
// highest bucket's chain. Nothing when the table does not fit or a chain runs
// past the file.
std::optional<std::uint64_t> GnuHashSymbols(const TImage& image, std::uint64_t address) {
  const auto header = image.Read<std::uint32_t>(address, 4);
  if (!header) return std::nullopt;
  const std::uint32_t buckets = (*header)[0], first = (*header)[1], bloomWords = (*header)[2];
  if (buckets == 0 || bloomWords == 0) return std::nullopt;  // the loader divides by one and masks by the other
  const std::uint64_t bucketsAt = address + 16 + std::uint64_t{bloomWords} * sizeof(ElfW(Addr));
  const auto table = image.Read<std::uint32_t>(bucketsAt, buckets);
  if (!table) return std::nullopt;
  std::uint32_t highest = 0;
  for (const std::uint32_t b : *table) {
    if (b != 0 && b < first) return std::nullopt;
    highest = std::max(highest, b);
  }
  if (highest == 0) return first;
  const std::uint64_t chainsAt = bucketsAt + std::uint64_t{buckets} * 4;
  for (std::uint64_t symbol = highest;; ++symbol) {
    const auto link = image.Read<std::uint32_t>(chainsAt + (symbol - first) * 4, 1);
    if (!link) return std::nullopt;
    if (((*link)[0] & 1u) != 0) return symbol + 1;
  }
}

// The number of symbols of the SysV hash table at `address`; nothing when a
// bucket or chain names a symbol past it.
std::optional<std::uint64_t> SysvHashSymbols(const TImage& image, std::uint64_t address) {
  const auto header = image.Read<std::uint32_t>(address, 2);
  if (!header || (*header)[0] == 0) return std::nullopt;
  const auto table = image.Read<std::uint32_t>(address + 8, std::uint64_t{(*header)[0]} + (*header)[1]);
  if (!table) return std::nullopt;
  for (const std::uint32_t index : *table)
    if (index >= (*header)[1]) return std::nullopt;
  return (*header)[1];
}

// The highest version index the version definitions and needs give, or
// nothing when their linked lists leave the file or name a string past the
// string table.
std::optional<std::uint32_t> HighestVersion(const TImage& image, const TDynamic& d) {
  std::uint32_t highest = 1;
  const std::uint64_t strings = d[DT_STRSZ];
  if (d.Has(DT_VERDEF)) {
    std::uint64_t at = d[DT_VERDEF];
    for (std::uint64_t n = 0; n < d[DT_VERDEFNUM]; ++n) {
      const auto def = image.Read<ElfW(Verdef)>(at, 1);
      if (!def) return std::nullopt;
      highest = std::max<std::uint32_t>(highest, (*def)[0].vd_ndx & 0x7fff);
      const auto aux = image.Read<ElfW(Verdaux)>(at + (*def)[0].vd_aux, 1);
      if (!aux || (*aux)[0].vda_name >= strings) return std::nullopt;
      if ((*def)[0].vd_next == 0) break;
      at += (*def)[0].vd_next;
    }
  }
  if (d.Has(DT_VERNEED)) {
    std::uint64_t at = d[DT_VERNEED];
    for (std::uint64_t n = 0; n < d[DT_VERNEEDNUM]; ++n) {
      const auto need = image.Read<ElfW(Verneed)>(at, 1);
      if (!need || (*need)[0].vn_file >= strings) return std::nullopt;
      std::uint64_t auxAt = at + (*need)[0].vn_aux;
      for (std::uint32_t k = 0; k < (*need)[0].vn_cnt; ++k) {
        const auto aux = image.Read<ElfW(Vernaux)>(auxAt, 1);
        if (!aux || (*aux)[0].vna_name >= strings) return std::nullopt;
        highest = std::max<std::uint32_t>(highest, (*aux)[0].vna_other & 0x7fff);
        if ((*aux)[0].vna_next == 0) break;
        auxAt += (*aux)[0].vna_next;
      }
      if ((*need)[0].vn_next == 0) break;
      at += (*need)[0].vn_next;
    }
  }
  return highest;
}

// A relocation's symbol index and type, as this word size packs them.
constexpr std::uint64_t RelocationSymbol(std::uint64_t info) { return sizeof(void*) == 8 ? info >> 32 : info >> 8; }
constexpr std::uint64_t RelocationType(std::uint64_t info) { return sizeof(void*) == 8 ? info & 0xffffffffu : info & 0xffu; }

// Checks the relocations (`Rel` or `Rela` entries) at `at`, `bytes` long,
// and raises `symbols` to cover every symbol one of them names.
template <class Relocation>
std::string RelocationsFault(const TImage& image, std::uint64_t at, std::uint64_t bytes, std::uint32_t targetFlags,
                             std::uint64_t& symbols) {
  if (bytes == 0) return {};
  const auto relocations = image.Read<Relocation>(at, bytes / sizeof(Relocation));
  if (bytes % sizeof(Relocation) != 0 || !relocations) return "its relocations do not lie inside the file";
  for (const Relocation& r : *relocations) {
    if (RelocationType(r.r_info) == 0) continue;  // no operation
    symbols = std::max(symbols, RelocationSymbol(r.r_info) + 1);
    if (!image.InMemory(r.r_offset, sizeof(ElfW(Addr)), targetFlags))
      return "a relocation writes outside the library's writable memory";
  }
  return {};
}

}  // namespace

std::string DynamicTablesFault(int fd, const std::vector<ElfW(Phdr)>& segments) {
  const TImage image(fd, segments);
  const auto dynamicSegment =
      std::find_if(segments.begin(), segments.end(), [](const ElfW(Phdr)& p) { return p.p_type == PT_DYNAMIC; });
  if (dynamicSegment == segments.end()) return "it has no dynamic section";
  // The loader adjusts the dynamic section's addresses in place: it must lie
  // in a writable segment.
  const auto entries =
      image.Read<ElfW(Dyn)>(dynamicSegment->p_vaddr, dynamicSegment->p_filesz / sizeof(ElfW(Dyn)), PF_R | PF_W);
  if (!entries || entries->empty()) return "its dynamic section does not lie in a writable segment inside the file";
  for (const ElfW(Phdr)& p : segments)
    if (p.p_type == PT_GNU_RELRO && !image.InMemory(p.p_vaddr, p.p_memsz))
      return "its read-only-after-relocation range lies outside the library";

  TDynamic d;
  bool ended = false;
  for (const ElfW(Dyn)& e : *entries) {
    if (e.d_tag == DT_NULL) {
      ended = true;
      break;
    }
    if (e.d_tag == DT_NEEDED || e.d_tag == DT_SONAME || e.d_tag == DT_RPATH || e.d_tag == DT_RUNPATH)
      d.Names.push_back(e.d_un.d_val);
    else
      d.Values[e.d_tag] = e.d_un.d_val;
  }
  if (!ended) return "its dynamic section has no end";

  if (!d.Has(DT_STRTAB) || !image.Offset(d[DT_STRTAB], d[DT_STRSZ])) return "its string table does not lie inside the file";
  for (const std::uint64_t name : d.Names)
    if (name >= d[DT_STRSZ]) return "its dynamic section names a string past the string table";

  std::optional<std::uint64_t> symbols;
  if (d.Has(DT_GNU_HASH))
    symbols = GnuHashSymbols(image, d[DT_GNU_HASH]);
  else if (d.Has(DT_HASH))
    symbols = SysvHashSymbols(image, d[DT_HASH]);
  else
    return "it has no symbol hash table";
  if (!symbols) return "its symbol hash table is damaged";
  // The hash table covers the symbols that are looked up by name; the
  // relocations may name further ones (those the library only uses).
  // Without text relocations the loader writes only where the segment is
  // writable (it does not unprotect the others first).
  const bool textRelocations = d.Has(DT_TEXTREL) || (d[DT_FLAGS] & DF_TEXTREL) != 0;
  const std::uint32_t writes = textRelocations ? 0 : PF_W;
  if ((d.Has(DT_RELAENT) && d[DT_RELAENT] != sizeof(ElfW(Rela))) || (d.Has(DT_RELENT) && d[DT_RELENT] != sizeof(ElfW(Rel))))
    return "its relocations are damaged";
  if (std::string fault = RelocationsFault<ElfW(Rela)>(image, d[DT_RELA], d[DT_RELASZ], writes, *symbols); !fault.empty())
    return fault;
  if (std::string fault = RelocationsFault<ElfW(Rel)>(image, d[DT_REL], d[DT_RELSZ], writes, *symbols); !fault.empty())
    return fault;
  const bool pltRela = !d.Has(DT_PLTREL) || d[DT_PLTREL] == DT_RELA;
  if (std::string fault = pltRela ? RelocationsFault<ElfW(Rela)>(image, d[DT_JMPREL], d[DT_PLTRELSZ], writes, *symbols)
                                  : RelocationsFault<ElfW(Rel)>(image, d[DT_JMPREL], d[DT_PLTRELSZ], writes, *symbols);
      !fault.empty())
    return fault;

  if (!d.Has(DT_SYMTAB) || (d.Has(DT_SYMENT) && d[DT_SYMENT] != sizeof(ElfW(Sym))))
    return "its symbol table is damaged";
  const auto table = image.Read<ElfW(Sym)>(d[DT_SYMTAB], *symbols);
  if (!table) return "its symbol table does not lie inside the file (or a relocation names a symbol past it)";
  for (const ElfW(Sym)& s : *table) {
    if (s.st_name >= d[DT_STRSZ]) return "a symbol's name lies past the string table";
    // A defined symbol is a place in the library (a routine in its code): a
    // relocation or a call through it lands there.
    const unsigned type = ELF64_ST_TYPE(s.st_info);
    if (s.st_shndx == SHN_UNDEF || s.st_shndx == SHN_ABS || type == STT_TLS) continue;
    if (!image.InMemory(s.st_value, 0, type == STT_FUNC || type == STT_GNU_IFUNC ? PF_X : 0))
      return "a symbol lies outside the library";
  }

  if (d.Has(DT_VERSYM)) {
    const auto versions = image.Read<ElfW(Half)>(d[DT_VERSYM], *symbols);
    const std::optional<std::uint32_t> highest = HighestVersion(image, d);
    if (!versions || !highest) return "its symbol versions are damaged";
    for (const ElfW(Half) v : *versions)
      if ((v & 0x7fff) > *highest) return "its symbol versions are damaged";
  }

  for (const auto& [array, size] : {std::pair{DT_INIT_ARRAY, DT_INIT_ARRAYSZ}, std::pair{DT_FINI_ARRAY, DT_FINI_ARRAYSZ}})
    if (d.Has(array) && !image.InMemory(d[array], d[size])) return "its initialisers lie outside the library";
  return {};
}
