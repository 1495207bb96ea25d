// Package libraries with a few random bytes changed: copies of the built
// libStavik.so and libClassTools.so, each with 1 to 4 bytes changed (fixed
// seeds, so a failure names a case that can be made again), loaded by
// `wexhost --package` after the sound packages. Each is refused with a
// message naming it (status 2) or loads; none ends wexhost with a signal or
// the dynamic loader's own exit on an inconsistency. The changed bytes fall
// on the parts the loader reads (the headers and tables before the code, the
// dynamic section) as often as anywhere else: random places in a library
// mostly hit code or debugging information, which loading does not read.

#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "build_paths.h"
#include "host_fixture.h"

namespace {

// Where the loader reads: [0, end of the first loadable segment's file bytes)
// and the dynamic section's bytes.
struct TLoaderParts {
  std::size_t HeadEnd = 0, DynamicAt = 0, DynamicBytes = 0;
};

TLoaderParts LoaderParts(const std::string& bytes) {
  ElfW(Ehdr) h{};
  std::memcpy(&h, bytes.data(), sizeof h);
  TLoaderParts parts;
  for (int i = 0; i < h.e_phnum; ++i) {
    ElfW(Phdr) p{};
    std::memcpy(&p, bytes.data() + h.e_phoff + i * sizeof p, sizeof p);
    if (p.p_type == PT_LOAD && parts.HeadEnd == 0) parts.HeadEnd = p.p_offset + p.p_filesz;
    if (p.p_type == PT_DYNAMIC) parts.DynamicAt = p.p_offset, parts.DynamicBytes = p.p_filesz;
  }
  return parts;
}

// Built with AddressSanitizer, a library registers its globals with the
// sanitizer as it loads: damaged registration data can mark memory of the
// host's own as out of bounds, and the sanitizer stops wexhost with a report
// (status 1) when the host next reads it. That is the sanitizer's own
// bookkeeping, which a build without it does not have: such runs count apart.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct TChange {
  std::size_t At;
  char Bytes;  // xor-ed in: never zero, so the byte changes
};

// Case `n` of seed `seed`: 1 to 4 changes.
std::vector<TChange> ChangesOf(unsigned seed, unsigned n, std::size_t size, const TLoaderParts& parts) {
  std::mt19937 random(seed * 100003u + n);
  std::vector<TChange> changes(std::uniform_int_distribution<int>(1, 4)(random));
  for (TChange& c : changes) {
    const int where = std::uniform_int_distribution<int>(0, 2)(random);
    const std::size_t span = where == 0 ? parts.HeadEnd : where == 1 ? parts.DynamicBytes : size;
    c.At = (where == 1 ? parts.DynamicAt : 0) + std::uniform_int_distribution<std::size_t>(0, span - 1)(random);
    c.Bytes = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
  }
  return changes;
}

std::string Describe(const std::vector<TChange>& changes) {
  std::ostringstream out;
  for (const TChange& c : changes) out << " 0x" << std::hex << c.At << "^=0x" << (static_cast<unsigned>(c.Bytes) & 0xff);
  return out.str();
}

class CorruptedLibraries : public testing::TestWithParam<const char*> {};

TEST_P(CorruptedLibraries, AreRefusedOrLoadNeverCrashWexhost) {
  constexpr unsigned kSeed = 20270104, kCases = 1000;
  const std::string library = TestBuildDir() + "/lib/" + GetParam();
  const std::string bytes = ReadBytes(library);
  ASSERT_GT(bytes.size(), sizeof(ElfW(Ehdr)));
  const TLoaderParts parts = LoaderParts(bytes);
  ASSERT_GT(parts.HeadEnd, 0u);
  ASSERT_GT(parts.DynamicBytes, 0u);

  char pattern[] = "/tmp/wex-corrupt-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string wexhost = TestWexhost();

  // Each worker keeps one copy under a name of its own (not a package's, so
  // a copy that loads is refused for having no entry, after dlopen and
  // before any of its code but its initialisers runs): it changes the
  // case's bytes, runs wexhost, and changes them back.
  std::atomic<unsigned> next{0};
  std::mutex lock;
  std::vector<std::string> failures;
  unsigned refused = 0, loaded = 0, sanitizerReports = 0;
  auto work = [&](int worker) {
    const std::string path = folder + "/libCopy" + std::to_string(worker) + ".so";
    std::string copy = bytes;
    std::ofstream(path, std::ios::binary) << copy;
    for (unsigned n; (n = next++) < kCases;) {
      const std::vector<TChange> changes = ChangesOf(kSeed, n, bytes.size(), parts);
      for (const TChange& c : changes) copy[c.At] ^= c.Bytes;
      {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        for (const TChange& c : changes) out.seekp(static_cast<std::streamoff>(c.At)).put(copy[c.At]);
      }
      const TChildResult r = RunChild({wexhost, "--package", path, "menu"}, folder,
                                      {"WEX_REGISTRY=" + folder + "/registry" + std::to_string(worker) + ".ini"}, 60);
      const bool refusal = r.Status == 2 && r.Err.find("cannot load package '" + path + "': ") != std::string::npos;
      {
        std::lock_guard<std::mutex> hold(lock);
        if (refusal)
          ++refused;
        else if (r.Status == 0 && r.Signal == 0 && !r.Killed)
          ++loaded;
        else if (kSanitized && r.Status == 1 && r.Err.find("ERROR: AddressSanitizer") != std::string::npos)
          ++sanitizerReports;
        else
          failures.push_back("case " + std::to_string(n) + Describe(changes) + ": status " + std::to_string(r.Status) +
                             ", signal " + std::to_string(r.Signal) + (r.Killed ? ", killed" : "") + ": " +
                             r.Err.substr(0, 300));
      }
      for (const TChange& c : changes) copy[c.At] ^= c.Bytes;
      std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
      for (const TChange& c : changes) out.seekp(static_cast<std::streamoff>(c.At)).put(copy[c.At]);
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w) workers.emplace_back(work, w);
  for (std::thread& t : workers) t.join();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);

  for (const std::string& f : failures) ADD_FAILURE() << f;
  std::cout << GetParam() << ": " << refused << " refused, " << loaded << " loaded, "
            << (kSanitized ? std::to_string(sanitizerReports) + " stopped by the sanitizer, " : "") << failures.size()
            << " crashed of " << kCases << "\n";
}

INSTANTIATE_TEST_SUITE_P(BuiltPackages, CorruptedLibraries, testing::Values("libStavik.so", "libClassTools.so"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(3, name.size() - 6);
                         });

}  // namespace
