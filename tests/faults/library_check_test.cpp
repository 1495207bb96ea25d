// Damaged package libraries: copies of the built libStavik.so cut at many
// lengths, with a changed header, and with a dynamic table pointing outside
// what holds it, loaded through the host and through
// `wexhost --package` (after the sound packages). Each is refused with a message naming it (status 2
// from wexhost), never a crash inside the dynamic loader; the host keeps
// nothing of it and loads the sound library afterwards.

#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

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
};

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
    EXPECT_EQ(r.Out, "");
  }
}

}  // namespace
