#include "ide/LibraryDynamicCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "ide/LibraryImage.h"
#include "ide/LibraryRelocationCheck.h"

namespace {

// The number of symbols the GNU hash table at `address` reaches: past the
// highest bucket's chain. Nothing when the table does not fit, the loader
// would refuse its shape (it asserts a power of two of filter words and
// divides by the bucket count), or a chain runs past the file.
std::optional<std::uint64_t> GnuHashSymbols(const TLibraryImage& image, std::uint64_t address) {
  const auto header = image.Read<std::uint32_t>(address, 4);
  if (!header) return std::nullopt;
  const std::uint32_t buckets = (*header)[0], first = (*header)[1], bloomWords = (*header)[2];
  if (buckets == 0 || bloomWords == 0 || (bloomWords & (bloomWords - 1)) != 0) return std::nullopt;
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
// bucket or chain names a symbol past it or a chain runs in a circle (a
// lookup would never end).
std::optional<std::uint64_t> SysvHashSymbols(const TLibraryImage& image, std::uint64_t address) {
  const auto header = image.Read<std::uint32_t>(address, 2);
  if (!header || (*header)[0] == 0) return std::nullopt;
  const std::uint32_t buckets = (*header)[0], symbols = (*header)[1];
  const auto table = image.Read<std::uint32_t>(address + 8, std::uint64_t{buckets} + symbols);
  if (!table) return std::nullopt;
  for (const std::uint32_t index : *table)
    if (index >= symbols) return std::nullopt;
  // Every symbol is on one chain at most: each is visited once over all buckets.
  std::vector<bool> seen(symbols);
  for (std::uint32_t b = 0; b < buckets; ++b)
    for (std::uint32_t s = (*table)[b]; s != 0; s = (*table)[buckets + s]) {
      if (seen[s]) return std::nullopt;
      seen[s] = true;
    }
  return symbols;
}

// The string table, ending in a zero byte so that every offset inside it
// names a string that ends inside it.
std::optional<std::vector<char>> StringTable(const TLibraryImage& image, const TDynamic& d) {
  if (!d.Has(DT_STRTAB) || d[DT_STRSZ] == 0) return std::nullopt;
  auto strings = image.Read<char>(d[DT_STRTAB], d[DT_STRSZ]);
  if (!strings || strings->back() != '\0') return std::nullopt;
  return strings;
}

// The highest version index the version definitions and needs give, or
// nothing when they are damaged. The loader follows their links until a zero
// one (not their counts), asserts that every needed file is one the library
// needs, and sizes its version array by the highest index.
std::optional<std::uint32_t> HighestVersion(const TLibraryImage& image, const TDynamic& d, const std::vector<char>& strings) {
  std::uint32_t highest = 0;
  const std::uint64_t size = strings.size();
  if (d.Has(DT_VERDEF) != d.Has(DT_VERDEFNUM) || d.Has(DT_VERNEED) != d.Has(DT_VERNEEDNUM)) return std::nullopt;
  if (d.Has(DT_VERDEF)) {
    std::uint64_t at = d[DT_VERDEF], n = 0;
    for (;; ++n) {
      const auto def = image.Read<ElfW(Verdef)>(at, 1);
      if (!def || n >= d[DT_VERDEFNUM] || (*def)[0].vd_version != VER_DEF_CURRENT) return std::nullopt;
      highest = std::max<std::uint32_t>(highest, (*def)[0].vd_ndx & 0x7fff);
      const auto aux = image.Read<ElfW(Verdaux)>(at + (*def)[0].vd_aux, 1);
      if (!aux || (*aux)[0].vda_name >= size) return std::nullopt;
      if ((*def)[0].vd_next == 0) break;
      if ((*def)[0].vd_next < sizeof(ElfW(Verdef))) return std::nullopt;
      at += (*def)[0].vd_next;
    }
    if (n + 1 != d[DT_VERDEFNUM]) return std::nullopt;
  }
  if (d.Has(DT_VERNEED)) {
    std::uint64_t at = d[DT_VERNEED], n = 0;
    for (;; ++n) {
      const auto need = image.Read<ElfW(Verneed)>(at, 1);
      if (!need || n >= d[DT_VERNEEDNUM] || (*need)[0].vn_version != VER_NEED_CURRENT || (*need)[0].vn_file >= size)
        return std::nullopt;
      const std::string_view file = strings.data() + (*need)[0].vn_file;
      if (std::none_of(d.Needed.begin(), d.Needed.end(), [&](std::uint64_t name) { return file == strings.data() + name; }))
        return std::nullopt;
      std::uint64_t auxAt = at + (*need)[0].vn_aux, k = 0;
      for (;; ++k) {
        const auto aux = image.Read<ElfW(Vernaux)>(auxAt, 1);
        if (!aux || k >= (*need)[0].vn_cnt || (*aux)[0].vna_name >= size) return std::nullopt;
        highest = std::max<std::uint32_t>(highest, (*aux)[0].vna_other & 0x7fff);
        if ((*aux)[0].vna_next == 0) break;
        if ((*aux)[0].vna_next < sizeof(ElfW(Vernaux))) return std::nullopt;
        auxAt += (*aux)[0].vna_next;
      }
      if (k + 1 != (*need)[0].vn_cnt) return std::nullopt;
      if ((*need)[0].vn_next == 0) break;
      if ((*need)[0].vn_next < sizeof(ElfW(Verneed))) return std::nullopt;
      at += (*need)[0].vn_next;
    }
    if (n + 1 != d[DT_VERNEEDNUM]) return std::nullopt;
  }
  return highest;
}

// Segments the loader or the unwinder reads in place once the library is
// mapped: each must lie in the file bytes of a loadable segment.
std::string MappedSegmentFault(const TLibraryImage& image) {
  for (const ElfW(Phdr)& p : image.Segments()) {
    if (p.p_type == PT_GNU_RELRO && !image.InMemory(p.p_vaddr, p.p_memsz))
      return "its read-only-after-relocation range lies outside the library";
    if ((p.p_type == PT_NOTE || p.p_type == PT_GNU_PROPERTY || p.p_type == PT_GNU_EH_FRAME) &&
        !image.Offset(p.p_vaddr, p.p_memsz))
      return "a segment it reads in place lies outside the library's loaded bytes";
    // Thread-local storage: its initial bytes are copied for every thread.
    if (p.p_type == PT_TLS &&
        (p.p_filesz > p.p_memsz || p.p_memsz > (std::uint64_t{1} << 30) || (p.p_align & (p.p_align - 1)) != 0 ||
         (p.p_filesz != 0 ? !image.Offset(p.p_vaddr, p.p_filesz) : !image.InMemory(p.p_vaddr, 0))))
      return "its thread-local storage segment is damaged";
  }
  return {};
}

}  // namespace

std::string DynamicTablesFault(int fd, const std::vector<ElfW(Phdr)>& segments) {
  const TLibraryImage image(fd, segments);
  const auto dynamicSegment =
      std::find_if(segments.begin(), segments.end(), [](const ElfW(Phdr)& p) { return p.p_type == PT_DYNAMIC; });
  if (dynamicSegment == segments.end()) return "it has no dynamic section";
  // The loader adjusts the dynamic section's addresses in place: it must lie
  // in a writable segment.
  const auto entries =
      image.Read<ElfW(Dyn)>(dynamicSegment->p_vaddr, dynamicSegment->p_filesz / sizeof(ElfW(Dyn)), PF_R | PF_W);
  if (!entries || entries->empty()) return "its dynamic section does not lie in a writable segment inside the file";
  if (std::string fault = MappedSegmentFault(image); !fault.empty()) return fault;

  TDynamic d;
  bool ended = false;
  for (const ElfW(Dyn)& e : *entries) {
    if (e.d_tag == DT_NULL) {
      ended = true;
      break;
    }
    if (e.d_tag == DT_NEEDED) d.Needed.push_back(e.d_un.d_val);
    if (e.d_tag == DT_NEEDED || e.d_tag == DT_SONAME || e.d_tag == DT_RPATH || e.d_tag == DT_RUNPATH ||
        e.d_tag == DT_AUXILIARY || e.d_tag == DT_FILTER)
      d.Names.push_back(e.d_un.d_val);
    else
      d.Values[e.d_tag] = e.d_un.d_val;
  }
  if (!ended) return "its dynamic section has no end";

  const std::optional<std::vector<char>> strings = StringTable(image, d);
  if (!strings) return "its string table does not lie inside the file";
  for (const std::uint64_t name : d.Names)
    if (name >= strings->size()) return "its dynamic section names a string past the string table";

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
  if (std::string fault = RelocationTablesFault(image, d, *symbols); !fault.empty()) return fault;
  if (d.Has(DT_PLTGOT) && !image.InMemory(d[DT_PLTGOT], 3 * sizeof(ElfW(Addr)), PF_W))
    return "its global offset table lies outside the library's writable memory";

  if (!d.Has(DT_SYMTAB) || (d.Has(DT_SYMENT) && d[DT_SYMENT] != sizeof(ElfW(Sym))))
    return "its symbol table is damaged";
  const auto table = image.Read<ElfW(Sym)>(d[DT_SYMTAB], *symbols);
  if (!table) return "its symbol table does not lie inside the file (or a relocation names a symbol past it)";
  for (const ElfW(Sym)& s : *table) {
    if (s.st_name >= strings->size()) return "a symbol's name lies past the string table";
    // A defined symbol is a place in the library (a routine in its code): a
    // relocation or a call through it lands there.
    const unsigned type = ELF64_ST_TYPE(s.st_info);
    if (s.st_shndx == SHN_UNDEF || s.st_shndx == SHN_ABS || type == STT_TLS) continue;
    if (!image.InMemory(s.st_value, 0, type == STT_FUNC || type == STT_GNU_IFUNC ? PF_X : 0))
      return "a symbol lies outside the library";
  }

  if (d.Has(DT_VERSYM) || d.Has(DT_VERNEED) || d.Has(DT_VERDEF)) {
    const std::optional<std::uint32_t> highest = HighestVersion(image, d, *strings);
    // With an index above zero the loader keeps a version array and reads
    // the symbols' version table; without one it keeps none, yet reads the
    // array for every symbol the table names.
    if (!highest || d.Has(DT_VERSYM) != (*highest > 0)) return "its symbol versions are damaged";
    if (d.Has(DT_VERSYM)) {
      const auto versions = image.Read<ElfW(Half)>(d[DT_VERSYM], *symbols);
      if (!versions) return "its symbol versions are damaged";
      for (const ElfW(Half) v : *versions)
        if ((v & 0x7fff) > *highest) return "its symbol versions are damaged";
    }
  }
  return {};
}
