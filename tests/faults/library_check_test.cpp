// Damaged package libraries: copies of the built libStavik.so cut at many
// lengths, with a changed header, with a dynamic table pointing outside
// what holds it, and with dynamic entries out of step with their tables or
// naming other code, loaded through the host and through
// `wexhost --package` (after the sound packages). Each is refused with a message naming it (status 2
// from wexhost), never a crash inside the dynamic loader; the host keeps
// nothing of it and loads the sound library afterwards.

#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "host_fixture.h"
#include "build_paths.h"

namespace {

std::string BuiltLibrary(const std::string& name) {
  return TestBuildDir() + "/lib/" + name;
}

struct TDamaged {
  std::string Name;
  std::string Bytes;
  std::string Why = "";  // a part of the refusal, where it says more than that the library is refused
};

// The library's file as the loader reads it: its program headers, its
// dynamic entries, and the file offset of an address.
class TLibraryFile {
 public:
  explicit TLibraryFile(const std::string& bytes) : bytes_(bytes) {
    std::memcpy(&header_, bytes.data(), sizeof header_);
    for (int i = 0; i < header_.e_phnum; ++i) {
      ElfW(Phdr) p{};
      std::memcpy(&p, bytes.data() + header_.e_phoff + i * sizeof p, sizeof p);
      segments_.push_back(p);
      if (p.p_type == PT_DYNAMIC) dynamic_ = p;
    }
  }

  std::size_t FileOffset(std::uint64_t address) const {
    for (const ElfW(Phdr)& p : segments_)
      if (p.p_type == PT_LOAD && address >= p.p_vaddr && address - p.p_vaddr < p.p_filesz)
        return p.p_offset + (address - p.p_vaddr);
    return 0;
  }

  /// The file offset of the dynamic entry with `tag`, or 0.
  std::size_t Entry(std::int64_t tag) const {
    for (std::size_t e = dynamic_.p_offset; e + sizeof(ElfW(Dyn)) <= dynamic_.p_offset + dynamic_.p_filesz;
         e += sizeof(ElfW(Dyn)))
      if (Read<ElfW(Dyn)>(e).d_tag == tag) return e;
    return 0;
  }
  std::uint64_t Value(std::int64_t tag) const { return Read<ElfW(Dyn)>(Entry(tag)).d_un.d_val; }

  /// The address of the section named `name` (the test reads the section
  /// headers, which the loader does not need), or 0.
  std::uint64_t SectionAddress(const std::string& name) const {
    const auto names = Read<ElfW(Shdr)>(header_.e_shoff + header_.e_shstrndx * sizeof(ElfW(Shdr)));
    for (int i = 0; i < header_.e_shnum; ++i) {
      const auto section = Read<ElfW(Shdr)>(header_.e_shoff + i * sizeof(ElfW(Shdr)));
      if (bytes_.compare(names.sh_offset + section.sh_name, name.size() + 1, name.c_str(), name.size() + 1) == 0)
        return section.sh_addr;
    }
    return 0;
  }

  template <class T>
  T Read(std::size_t at) const {
    T value{};
    std::memcpy(&value, bytes_.data() + at, sizeof value);
    return value;
  }

 private:
  const std::string& bytes_;
  ElfW(Ehdr) header_{};
  std::vector<ElfW(Phdr)> segments_;
  ElfW(Phdr) dynamic_{};
};

// Damaged dynamic entries and the tables they name, each of which the loader
// follows without asking: a tag changed (the entry is no longer the one it
// was), a size or count out of step with its table, version records that
// disagree, initialisers that run other code, an import of the routine that
// takes the library's exit routines back renamed.
std::vector<TDamaged> DynamicEntryDamages(const std::string& bytes) {
  const TLibraryFile file(bytes);
  std::vector<TDamaged> copies;
  auto poked = [&](const std::string& why, std::size_t at, auto value, const std::string& refusal = "") {
    if (at == 0) return;
    std::string copy = bytes;
    std::memcpy(copy.data() + at, &value, sizeof value);
    copies.push_back({why, copy, refusal});
  };
  const auto value = [](std::size_t entry) { return entry + offsetof(ElfW(Dyn), d_un); };
  // One byte of the tag changed: the loader relocates the procedure linkage
  // table through a size it no longer has.
  poked("procedure linkage table's size tag with one byte changed", file.Entry(DT_PLTRELSZ), std::uint8_t{DT_PLTRELSZ ^ 0x40});
  poked("main relocation table without its size", file.Entry(DT_RELASZ), std::int64_t{0x4242});
  poked("main relocation table's entry size of 16", value(file.Entry(DT_RELAENT)), std::uint64_t{16});
  poked("procedure linkage table without its address", file.Entry(DT_JMPREL), std::int64_t{0x4242});
  poked("procedure linkage table of the other form", value(file.Entry(DT_PLTREL)), std::uint64_t{DT_REL});
  poked("relative count far past the table", value(file.Entry(DT_RELACOUNT)), std::uint64_t{1} << 20);
  if (file.Value(DT_RELACOUNT) < file.Value(DT_RELASZ) / sizeof(ElfW(Rela)))
    poked("relative count over a symbol's relocation", value(file.Entry(DT_RELACOUNT)), file.Value(DT_RELACOUNT) + 1);
  if (file.Value(DT_RELA) + file.Value(DT_RELASZ) == file.Value(DT_JMPREL))
    poked("main relocation table reaching into the procedure linkage one", value(file.Entry(DT_RELASZ)),
          file.Value(DT_RELASZ) + sizeof(ElfW(Rela)));
  poked("symbol version table's tag changed", file.Entry(DT_VERSYM), std::int64_t{0x6fffff34});
  poked("one version need fewer counted", value(file.Entry(DT_VERNEEDNUM)), file.Value(DT_VERNEEDNUM) - 1);
  poked("version need naming a file it does not need",
        file.FileOffset(file.Value(DT_VERNEED)) + offsetof(ElfW(Verneed), vn_file),
        static_cast<ElfW(Word)>(file.Read<ElfW(Dyn)>(file.Entry(DT_SONAME)).d_un.d_val));
  poked("finaliser array of no bytes", value(file.Entry(DT_FINI_ARRAYSZ)), std::uint64_t{0});
  poked("initialiser array without its size", file.Entry(DT_INIT_ARRAYSZ), std::int64_t{0x4242});
  poked("initialiser routine in data", value(file.Entry(DT_INIT)), file.Value(DT_STRTAB));
  poked("hash table with three filter words", file.FileOffset(file.Value(DT_GNU_HASH)) + 8, std::uint32_t{3});
  // Sound tables, wrong code: only loading shows it, in the trial process.
  poked("initialiser routine moved to the procedure linkage table's start", value(file.Entry(DT_INIT)),
        file.SectionAddress(".plt"), "in a trial process");
  const std::string finalize = "__cxa_finalize";
  const std::size_t strings = file.FileOffset(file.Value(DT_STRTAB));
  const std::size_t name = bytes.find(finalize + '\0', strings);
  if (name != std::string::npos && name < strings + file.Value(DT_STRSZ))
    poked("import of the routine that takes exit routines back renamed", name + finalize.size() - 1, 'f',
          "in a trial process");
  return copies;
}

// The sound library cut before every part the loader reads (inside the ELF
// header, the program headers, each loadable segment, the section headers)
// and with single header fields changed.
std::vector<TDamaged> DamagedCopies(const std::string& library) {
  const std::string bytes = ReadBytes(library);
  std::vector<TDamaged> copies;
  auto cut = [&](std::size_t length, const std::string& why) {
    if (length < bytes.size()) copies.push_back({"cut at " + std::to_string(length) + " (" + why + ")", bytes.substr(0, length)});
  };
  ElfW(Ehdr) h{};
  std::memcpy(&h, bytes.data(), sizeof h);
  cut(0, "empty");
  cut(3, "part of the magic");
  cut(40, "inside the ELF header");
  cut(h.e_phoff + h.e_phentsize * h.e_phnum / 2, "inside the program headers");
  for (int i = 0; i < h.e_phnum; ++i) {
    ElfW(Phdr) p{};
    std::memcpy(&p, bytes.data() + h.e_phoff + i * sizeof p, sizeof p);
    if (p.p_type == PT_LOAD && p.p_filesz > 0) cut(p.p_offset + p.p_filesz / 2, "inside loadable segment " + std::to_string(i));
  }
  cut(bytes.size() / 2, "half");
  cut(bytes.size() - 1, "one byte short, inside the section headers");
  auto changed = [&](const std::string& why, std::size_t at, char value) {
    std::string copy = bytes;
    copy[at] = value;
    copies.push_back({why, copy});
  };
  changed("other word size", EI_CLASS, ELFCLASS32);
  changed("other byte order", EI_DATA, ELFDATA2MSB);
  changed("other architecture", offsetof(ElfW(Ehdr), e_machine), static_cast<char>(h.e_machine + 1));
  // Tables the loader follows without bounds, each pointed outside what holds
  // it: these copies crashed inside dlopen while their headers fitted.
  auto segment = [&](int i) {
    ElfW(Phdr) p{};
    std::memcpy(&p, bytes.data() + h.e_phoff + i * sizeof p, sizeof p);
    return p;
  };
  auto fileOffset = [&](std::uint64_t address) -> std::size_t {
    for (int i = 0; i < h.e_phnum; ++i)
      if (const ElfW(Phdr) p = segment(i); p.p_type == PT_LOAD && address >= p.p_vaddr && address - p.p_vaddr < p.p_filesz)
        return p.p_offset + (address - p.p_vaddr);
    return 0;
  };
  auto poked = [&](const std::string& why, std::size_t at, auto value) {
    std::string copy = bytes;
    std::memcpy(copy.data() + at, &value, sizeof value);
    copies.push_back({why, copy});
  };
  for (int i = 0; i < h.e_phnum; ++i) {
    const std::size_t at = h.e_phoff + i * sizeof(ElfW(Phdr));
    const ElfW(Phdr) p = segment(i);
    if (p.p_type == PT_LOAD && (p.p_flags & PF_X) != 0)
      poked("code segment shorter in the file than in memory", at + offsetof(ElfW(Phdr), p_filesz), p.p_filesz - 0x100);
    if (p.p_type == PT_LOAD && i == 0)
      poked("first segment overlapping the next in memory", at + offsetof(ElfW(Phdr), p_memsz), p.p_memsz + 0x100000);
    if (p.p_type == PT_GNU_RELRO)
      poked("read-only range far past the library", at + offsetof(ElfW(Phdr), p_memsz), std::uint64_t{1} << 40);
    if (p.p_type != PT_DYNAMIC) continue;
    for (int j = 0; j < h.e_phnum; ++j)
      if (const ElfW(Phdr) l = segment(j); l.p_type == PT_LOAD && p.p_vaddr >= l.p_vaddr && p.p_vaddr < l.p_vaddr + l.p_memsz)
        poked("dynamic section in a segment that is not writable",
              h.e_phoff + j * sizeof(ElfW(Phdr)) + offsetof(ElfW(Phdr), p_flags), std::uint32_t{PF_R | PF_X});
    for (std::size_t e = p.p_offset; e + sizeof(ElfW(Dyn)) <= p.p_offset + p.p_filesz; e += sizeof(ElfW(Dyn))) {
      ElfW(Dyn) d{};
      std::memcpy(&d, bytes.data() + e, sizeof d);
      if (d.d_tag == DT_GNU_HASH) {
        poked("hash table without buckets", fileOffset(d.d_un.d_ptr), std::uint32_t{0});
        std::uint32_t bloomWords = 0;
        std::memcpy(&bloomWords, bytes.data() + fileOffset(d.d_un.d_ptr) + 8, sizeof bloomWords);
        poked("hash table whose bucket names a symbol far past the table",
              fileOffset(d.d_un.d_ptr) + 16 + bloomWords * sizeof(ElfW(Addr)), std::uint32_t{0x7fffffff});
      }
      if (d.d_tag == DT_SYMTAB) {
        std::size_t defined = fileOffset(d.d_un.d_ptr) + sizeof(ElfW(Sym));
        for (ElfW(Sym) sym{}; std::memcpy(&sym, bytes.data() + defined, sizeof sym), sym.st_shndx == SHN_UNDEF;)
          defined += sizeof sym;
        poked("a defined symbol far outside the library", defined + offsetof(ElfW(Sym), st_value), std::uint64_t{1} << 40);
      }
      if (d.d_tag == DT_SYMTAB)
        poked("a symbol named past the string table", fileOffset(d.d_un.d_ptr) + sizeof(ElfW(Sym)) + offsetof(ElfW(Sym), st_name),
              std::uint32_t{0x7fffffff});
      if (d.d_tag == DT_JMPREL) {
        ElfW(Rela) r{};
        std::memcpy(&r, bytes.data() + fileOffset(d.d_un.d_ptr), sizeof r);
        poked("a relocation of a symbol far past the table", fileOffset(d.d_un.d_ptr) + offsetof(ElfW(Rela), r_info),
              ELF64_R_INFO(0x7fffffffu, ELF64_R_TYPE(r.r_info)));
      }
      if (d.d_tag == DT_RELA)
        poked("a relocation writing far outside the library", fileOffset(d.d_un.d_ptr) + offsetof(ElfW(Rela), r_offset),
              std::uint64_t{1} << 44);
      if (d.d_tag == DT_NEEDED) poked("a needed library named past the string table", e + offsetof(ElfW(Dyn), d_un), std::uint64_t{1} << 31);
    }
  }
  for (TDamaged& copy : DynamicEntryDamages(bytes)) copies.push_back(std::move(copy));
  std::string far = bytes;  // program headers said to lie far past the end
  ElfW(Ehdr) moved = h;
  moved.e_phoff = bytes.size();
  std::memcpy(far.data(), &moved, sizeof moved);
  copies.push_back({"program headers past the end", far});
  return copies;
}

class DamagedLibraries : public THostFixture {
 protected:
  // Writes the copy as a library of its own name (the sound Stavik may be
  // loaded already, and a loaded name is answered without opening the file).
  std::string Place(const TDamaged& copy, int n) {
    const std::string path = Folder() + "/libDamaged" + std::to_string(n) + ".so";
    std::ofstream(path, std::ios::binary) << copy.Bytes;
    return path;
  }
};

TEST_F(DamagedLibraries, AreRefusedByTheHostNamingTheFile) {
  int n = 0;
  for (const TDamaged& copy : DamagedCopies(BuiltLibrary("libStavik.so"))) {
    SCOPED_TRACE(copy.Name);
    const std::string path = Place(copy, n++);
    try {
      host.LoadPackage(path);
      ADD_FAILURE() << "a damaged library loaded";
    } catch (const EPackageError& e) {
      EXPECT_EQ(e.Message().rfind("Cannot load package " + path + ": ", 0), 0u) << e.Message();
    }
    EXPECT_TRUE(host.Packages().empty());
    EXPECT_TRUE(host.Experts().empty());
  }
  // A folder and a FIFO named as the library.
  std::filesystem::create_directory(Folder() + "/libFolder.so");
  ASSERT_EQ(::mkfifo((Folder() + "/libFifo.so").c_str(), 0600), 0);
  for (const std::string name : {"libFolder.so", "libFifo.so"}) {
    const std::string path = Folder() + "/" + name;
    try {
      host.LoadPackage(path);
      ADD_FAILURE() << name << " loaded";
    } catch (const EPackageError& e) {
      EXPECT_EQ(e.Message(), "Cannot load package " + path + ": not a regular file");
    }
  }
  EXPECT_EQ(host.LoadPackage(BuiltLibrary("libStavik.so")).Name, "Stavik");
}

// The trial load waits for its child: a host that lets the system reap its
// children (SIGCHLD ignored) loses the child's status, and loads the sound
// library all the same; a damaged one is still refused by the file check.
TEST_F(DamagedLibraries, TheSoundLibraryLoadsWhereChildrenAreReapedUnseen) {
  struct sigaction ignore {}, saved{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &saved), 0);
  const std::vector<TDamaged> copies = DamagedCopies(BuiltLibrary("libStavik.so"));
  const std::string damaged = Place(copies.back(), 0);
  EXPECT_THROW(host.LoadPackage(damaged), EPackageError);
  EXPECT_EQ(host.LoadPackage(BuiltLibrary("libStavik.so")).Name, "Stavik");
  ::sigaction(SIGCHLD, &saved, nullptr);
}

TEST_F(DamagedLibraries, AreRefusedByWexhostWithStatusTwo) {
  const std::string wexhost = TestWexhost();
  int n = 0;
  for (const TDamaged& copy : DamagedCopies(BuiltLibrary("libStavik.so"))) {
    SCOPED_TRACE(copy.Name);
    const std::string path = Place(copy, n++);
    const TChildResult r =
        RunChild({wexhost, "--package", path, "menu"}, Folder(), {"WEX_REGISTRY=" + Folder() + "/registry.ini"}, 30);
    EXPECT_EQ(r.Signal, 0) << "wexhost crashed";
    EXPECT_EQ(r.Status, 2) << r.Err;
    EXPECT_NE(r.Err.find("cannot load package '" + path + "': Cannot load package " + path + ": "), std::string::npos)
        << r.Err;
    EXPECT_NE(r.Err.find(copy.Why), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
}

}  // namespace
