#include "ide/LibraryRelocationCheck.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace {

// What this machine's loader does with relocation types: which table form it
// reads (the other one it ignores), and the types checked beyond "writes a
// word at its offset". A type of ~0 does not occur on the machine.
[[maybe_unused]] constexpr std::uint32_t kNoType = ~0u;
struct TMachineRelocations {
  bool Rela;
  std::uint32_t None, Relative, Irelative, Copy, TlsDescriptor;
  std::array<std::uint32_t, 4> FourBytes;
};
#if defined(__x86_64__)
constexpr TMachineRelocations kMachine{true, R_X86_64_NONE, R_X86_64_RELATIVE, R_X86_64_IRELATIVE, R_X86_64_COPY,
                                       R_X86_64_TLSDESC, {R_X86_64_PC32, R_X86_64_32, R_X86_64_32S, R_X86_64_SIZE32}};
#elif defined(__aarch64__)
constexpr TMachineRelocations kMachine{true, R_AARCH64_NONE, R_AARCH64_RELATIVE, R_AARCH64_IRELATIVE, R_AARCH64_COPY,
                                       R_AARCH64_TLSDESC, {kNoType, kNoType, kNoType, kNoType}};
#elif defined(__i386__)
constexpr TMachineRelocations kMachine{false, R_386_NONE, R_386_RELATIVE, R_386_IRELATIVE, R_386_COPY,
                                       R_386_TLS_DESC, {kNoType, kNoType, kNoType, kNoType}};
#else
constexpr TMachineRelocations kMachine{true, 0, kNoType, kNoType, kNoType, kNoType, {kNoType, kNoType, kNoType, kNoType}};
#endif

// A relocation's symbol index and type, as this word size packs them.
constexpr std::uint64_t RelocationSymbol(std::uint64_t info) { return sizeof(void*) == 8 ? info >> 32 : info >> 8; }
constexpr std::uint32_t RelocationType(std::uint64_t info) {
  return static_cast<std::uint32_t>(sizeof(void*) == 8 ? info & 0xffffffffu : info & 0xffu);
}

// The slots of an initialiser or finaliser array, and which of them an entry
// relocates: the loader calls every slot, and an unrelocated one holds no
// address of this library.
class TCalledSlots {
 public:
  TCalledSlots(std::uint64_t at, std::uint64_t bytes) : at_(at), relocated_(bytes / sizeof(ElfW(Addr))) {}

  // Whether `offset` is one of the slots; marks it relocated.
  bool Take(std::uint64_t offset) {
    if (offset < at_ || (offset - at_) % sizeof(ElfW(Addr)) != 0 || (offset - at_) / sizeof(ElfW(Addr)) >= relocated_.size())
      return false;
    relocated_[(offset - at_) / sizeof(ElfW(Addr))] = true;
    return true;
  }
  bool AllRelocated() const { return std::all_of(relocated_.begin(), relocated_.end(), [](bool r) { return r; }); }

 private:
  std::uint64_t at_;
  std::vector<bool> relocated_;
};

struct TWalk {
  const TLibraryImage& Image;
  std::uint32_t Writes;  // the flags a written segment must have
  std::uint64_t& Symbols;
  std::vector<TCalledSlots>& Called;

  // Marks `offset` in the called arrays; a base-relative slot must then hold
  // a routine of the library: `value`, or the word in the file when the
  // entry adds the base to what the slot holds.
  std::string CalledFault(std::uint64_t offset, std::optional<std::uint64_t> value, bool inPlace = false) const {
    for (TCalledSlots& slots : Called) {
      if (!slots.Take(offset)) continue;
      if (inPlace) {
        const auto word = Image.Read<ElfW(Addr)>(offset, 1);
        if (word) value = (*word)[0];
      }
      if ((value || inPlace) && (!value || !Image.InMemory(*value, 0, PF_X)))
        return "an initialiser or finaliser lies outside the library's code";
    }
    return {};
  }

  std::string WriteFault(std::uint64_t offset, std::uint64_t bytes) const {
    if (!Image.InMemory(offset, bytes, Writes)) return "a relocation writes outside the library's writable memory";
    return {};
  }
};

// The addend an entry carries (REL entries keep theirs in the place they relocate).
template <class Relocation>
std::uint64_t Addend(const Relocation& r) {
  if constexpr (std::is_same_v<Relocation, ElfW(Rela)>)
    return static_cast<std::uint64_t>(r.r_addend);
  else
    return 0;
}

// Checks `entries`, the first `relative` of which the loader applies as
// base-relative without reading their type.
template <class Relocation>
std::string EntriesFault(const TWalk& walk, const std::vector<Relocation>& entries, std::uint64_t relative) {
  constexpr bool explicitAddend = std::is_same_v<Relocation, ElfW(Rela)>;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Relocation& r = entries[i];
    const std::uint32_t type = RelocationType(r.r_info);
    // The loader reads the version of every entry's symbol, whatever its type.
    walk.Symbols = std::max(walk.Symbols, RelocationSymbol(r.r_info) + 1);
    if (i < relative && type != kMachine.Relative) return "its relocations are damaged (a counted relative one is not)";
    if (type == kMachine.None) continue;
    if (type == kMachine.Copy) return "it has a copy relocation, which only a program may have";
    const std::uint64_t bytes = std::find(kMachine.FourBytes.begin(), kMachine.FourBytes.end(), type) != kMachine.FourBytes.end() ? 4
                                : type == kMachine.TlsDescriptor ? 2 * sizeof(ElfW(Addr))
                                                                 : sizeof(ElfW(Addr));
    if (std::string fault = walk.WriteFault(r.r_offset, bytes); !fault.empty()) return fault;
    std::optional<std::uint64_t> value;
    if (explicitAddend && type == kMachine.Relative) {
      value = Addend(r);
      if (!walk.Image.InMemory(*value, 0)) return "a relocation points outside the library";
    }
    if (explicitAddend && type == kMachine.Irelative && !walk.Image.InMemory(Addend(r), 0, PF_X))
      return "a relocation calls a routine outside the library's code";
    if (std::string fault = walk.CalledFault(r.r_offset, value); !fault.empty()) return fault;
  }
  return {};
}

// A table named by its address, size and entry size tags: all three or none.
struct TTable {
  std::int64_t Address, Size, Entry;
};

// Whether the table's tags are complete; its address and size when present.
std::optional<std::pair<std::uint64_t, std::uint64_t>> TableOf(const TDynamic& d, TTable t, std::uint64_t entrySize,
                                                              std::string& fault) {
  const int present = d.Has(t.Address) + d.Has(t.Size) + (t.Entry == 0 || d.Has(t.Entry));
  if (!d.Has(t.Address) && !d.Has(t.Size) && (t.Entry == 0 || !d.Has(t.Entry))) return std::nullopt;
  if (present != 3 || (t.Entry != 0 && d[t.Entry] != entrySize) || d[t.Size] % entrySize != 0) {
    fault = "its relocations are damaged (a table's tags are incomplete or its entry size is wrong)";
    return std::nullopt;
  }
  return std::pair{d[t.Address], d[t.Size]};
}

template <class Relocation>
std::optional<std::vector<Relocation>> ReadTable(const TLibraryImage& image, std::pair<std::uint64_t, std::uint64_t> t) {
  return image.Read<Relocation>(t.first, t.second / sizeof(Relocation));
}

// The compact relative table: even words are addresses to relocate, odd
// ones a bitmap of the 63 words that follow the last address.
std::string RelrFault(const TWalk& walk, const std::vector<ElfW(Relr)>& entries) {
  constexpr std::uint64_t kWord = sizeof(ElfW(Addr));
  std::optional<std::uint64_t> where;
  for (const ElfW(Relr) e : entries) {
    if ((e & 1) == 0) {
      if (std::string fault = walk.WriteFault(e, kWord); !fault.empty()) return fault;
      if (std::string fault = walk.CalledFault(e, std::nullopt, true); !fault.empty()) return fault;
      where = e + kWord;
      continue;
    }
    if (!where) return "its relocations are damaged (a relative bitmap before any address)";
    std::uint64_t bits = e >> 1;
    for (std::uint64_t i = 0; bits != 0; ++i, bits >>= 1) {
      if ((bits & 1) == 0) continue;
      if (std::string fault = walk.WriteFault(*where + i * kWord, kWord); !fault.empty()) return fault;
      if (std::string fault = walk.CalledFault(*where + i * kWord, std::nullopt, true); !fault.empty()) return fault;
    }
    *where += (8 * sizeof(ElfW(Relr)) - 1) * kWord;
  }
  return {};
}

}  // namespace

std::string RelocationTablesFault(const TLibraryImage& image, const TDynamic& d, std::uint64_t& symbols) {
  // Without text relocations the loader writes only where the segment is
  // writable (it does not unprotect the others first).
  const bool textRelocations = d.Has(DT_TEXTREL) || (d[DT_FLAGS] & DF_TEXTREL) != 0;
  std::vector<TCalledSlots> called;
  for (const auto& [array, size] : {std::pair{DT_INIT_ARRAY, DT_INIT_ARRAYSZ}, std::pair{DT_FINI_ARRAY, DT_FINI_ARRAYSZ}}) {
    if (!d.Has(array) && !d.Has(size)) continue;
    // The loader reads the size whenever the array is there; a linker names
    // no empty array (one cut to nothing would skip the library's own
    // finalisers, and their registered exit routines would outlive it).
    if (!d.Has(array) || !d.Has(size) || d[size] == 0 || d[size] % sizeof(ElfW(Addr)) != 0)
      return "its initialiser or finaliser array is damaged (no size, or not a whole number of entries)";
    if (!image.InMemory(d[array], d[size])) return "its initialisers lie outside the library";
    called.emplace_back(d[array], d[size]);
  }
  const TWalk walk{image, textRelocations ? 0u : std::uint32_t{PF_W}, symbols, called};

  std::string fault;
  using TEntry = std::conditional_t<sizeof(void*) == 8, ElfW(Rela), ElfW(Rel)>;
  const std::int64_t mainTag = kMachine.Rela ? DT_RELA : DT_REL;
  const TTable main = kMachine.Rela ? TTable{DT_RELA, DT_RELASZ, DT_RELAENT} : TTable{DT_REL, DT_RELSZ, DT_RELENT};
  const std::int64_t countTag = kMachine.Rela ? DT_RELACOUNT : DT_RELCOUNT;
  const std::uint64_t entrySize = kMachine.Rela ? sizeof(ElfW(Rela)) : sizeof(ElfW(Rel));
  // The other form's tags: ignored by this machine's loader, but complete.
  (void)TableOf(d, kMachine.Rela ? TTable{DT_REL, DT_RELSZ, DT_RELENT} : TTable{DT_RELA, DT_RELASZ, DT_RELAENT},
                kMachine.Rela ? sizeof(ElfW(Rel)) : sizeof(ElfW(Rela)), fault);
  const auto dynamic = TableOf(d, main, entrySize, fault);
  // The procedure linkage table's entries: the loader reads all three tags
  // once DT_PLTREL is there, and asserts that it names this machine's form.
  const auto procedure = TableOf(d, TTable{DT_JMPREL, DT_PLTRELSZ, 0}, entrySize, fault);
  const bool procedureForm = !d.Has(DT_PLTREL) || d[DT_PLTREL] == static_cast<std::uint64_t>(mainTag);
  if (fault.empty() && (d.Has(DT_PLTREL) != procedure.has_value() || !procedureForm))
    fault = "its relocations are damaged (the procedure linkage table's tags are incomplete or name another form)";
  const auto relr = TableOf(d, TTable{DT_RELR, DT_RELRSZ, DT_RELRENT}, sizeof(ElfW(Relr)), fault);
  if (!fault.empty()) return fault;
  if (d.Has(countTag) && !dynamic) return "its relocations are damaged (a relative count without a table)";

  // The loader applies the main table, then the procedure linkage one; when
  // the main one ends where the other ends, it takes the other out of it.
  std::uint64_t mainBytes = dynamic ? dynamic->second : 0;
  if (dynamic && procedure) {
    const std::uint64_t mainEnd = dynamic->first + dynamic->second, procedureEnd = procedure->first + procedure->second;
    if (mainEnd == procedureEnd && procedure->second <= dynamic->second)
      mainBytes -= procedure->second;
    else if (dynamic->first < procedureEnd && procedure->first < mainEnd)
      return "its relocations are damaged (two tables overlap)";
  }
  if (dynamic) {
    const auto entries = ReadTable<TEntry>(image, {dynamic->first, mainBytes});
    if (!entries) return "its relocations do not lie inside the file";
    if (d[countTag] > entries->size()) return "its relocations are damaged (a relative count past the table)";
    if (std::string f = EntriesFault(walk, *entries, d[countTag]); !f.empty()) return f;
  }
  if (procedure) {
    const auto entries = ReadTable<TEntry>(image, *procedure);
    if (!entries) return "its relocations do not lie inside the file";
    if (std::string f = EntriesFault(walk, *entries, 0); !f.empty()) return f;
  }
  if (relr) {
    const auto entries = ReadTable<ElfW(Relr)>(image, *relr);
    if (!entries) return "its relocations do not lie inside the file";
    if (std::string f = RelrFault(walk, *entries); !f.empty()) return f;
  }
  for (const TCalledSlots& slots : called)
    if (!slots.AllRelocated()) return "an initialiser or finaliser is not relocated";
  for (const std::int64_t routine : {DT_INIT, DT_FINI})
    if (d.Has(routine) && !image.InMemory(d[routine], 0, PF_X)) return "an initialiser or finaliser lies outside the library's code";
  return {};
}
