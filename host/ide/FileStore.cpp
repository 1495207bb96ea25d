#include "ide/FileStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "save/AtomicSave.h"
#include "save/Descriptor.h"
#include "save/LockWait.h"
#include "save/SaveError.h"
#include "vcl/LargeBlocks.h"

namespace {

std::string Quoted(std::string_view shown) { return "'" + std::string(shown) + "'"; }

[[noreturn]] void FailOpen(std::string_view shown, const std::string& why) {
  throw EFileError("cannot open " + Quoted(shown) + ": " + why);
}

[[noreturn]] void FailSave(std::string_view shown, const std::string& why) {
  throw EFileError("cannot save " + Quoted(shown) + ": " + why);
}

// A 64-bit hash of a byte stream fed in pieces of any size: 32 bytes at a
// time into four lanes that do not wait for each other, each word mixed in by
// a multiply and a shift, the lanes folded together at the end. Not for
// adversaries: it tells a rewrite that left a file's size and times as they were.
class TByteHash {
 public:
  void Add(std::string_view bytes) {
    std::size_t i = 0;
    if (pending_ != 0) {
      const std::size_t take = std::min(bytes.size(), kBlock - pending_);
      std::memcpy(block_ + pending_, bytes.data(), take);
      pending_ += take;
      i = take;
      if (pending_ < kBlock) return;
      MixBlock(block_);
      pending_ = 0;
    }
    for (; i + kBlock <= bytes.size(); i += kBlock) MixBlock(bytes.data() + i);
    std::memcpy(block_, bytes.data() + i, bytes.size() - i);
    pending_ = bytes.size() - i;
  }
  std::uint64_t Value() const {
    std::uint64_t h = length_ + pending_;
    for (std::uint64_t lane : lanes_) h = Mixed(h, lane);
    for (std::size_t at = 0; at < pending_; at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, block_ + at, std::min<std::size_t>(8, pending_ - at));
      h = Mixed(h, word);
    }
    return h;
  }

 private:
  static constexpr std::size_t kBlock = 32;
  static std::uint64_t Mixed(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 29);
  }
  void MixBlock(const char* p) {
    for (int lane = 0; lane < 4; ++lane) {
      std::uint64_t word;
      std::memcpy(&word, p + 8 * lane, 8);
      lanes_[lane] = Mixed(lanes_[lane], word);
    }
    length_ += kBlock;
  }
  std::uint64_t lanes_[4] = {0x243f6a8885a308d3ull, 0x13198a2e03707344ull, 0xa4093822299f31d0ull,
                             0x082efa98ec4e6c89ull};
  std::uint64_t length_ = 0;
  char block_[kBlock] = {};
  std::size_t pending_ = 0;
};

// File systems keep times in ticks (a few ms on Linux, 2 s on FAT): a file
// modified within this much of being read may be written again without its
// times changing.
constexpr long kTimeTickNs = 2'000'000'000L;

bool Recent(const timespec& modified) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long age = (static_cast<long long>(now.tv_sec) - modified.tv_sec) * 1'000'000'000LL +
                        (now.tv_nsec - modified.tv_nsec);
  return age < kTimeTickNs;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Device, inode, size and modification time: what tells a file from the
// one it was, as far as they can.
bool SameMetadata(const TFileStamp& is, const TFileStamp& was) {
  return is.Device == was.Device && is.Inode == was.Inode && is.Size == was.Size && SameTime(is.Modified, was.Modified);
}

TFileStamp StampOf(const struct stat& st) {
  TFileStamp stamp;
  stamp.Known = true;
  stamp.Device = st.st_dev;
  stamp.Inode = st.st_ino;
  stamp.Size = st.st_size;
  stamp.Modified = st.st_mtim;
  return stamp;
}

bool ReadAll(int fd, char* into, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Calls onChunk for the file's bytes in pieces; false when it cannot be read.
template <class OnChunk>
bool ReadChunks(int fd, OnChunk onChunk) {
  auto chunk = std::make_unique_for_overwrite<char[]>(1 << 20);
  for (;;) {
    std::size_t got = 0;
    if (!ReadAll(fd, chunk.get(), 1 << 20, got)) return false;
    if (got == 0) return true;
    if (!onChunk(std::string_view(chunk.get(), got))) return true;
  }
}

std::uint64_t HashOfFile(int fd, bool& ok) {
  TByteHash hash;
  ok = ReadChunks(fd, [&](std::string_view piece) {
    hash.Add(piece);
    return true;
  });
  return hash.Value();
}

std::string TooLarge() { return "larger than " + std::to_string(kMaxTextFileSize >> 20) + " MiB"; }

}  // namespace

TFileText ReadTextFile(const std::string& path, std::string_view shown) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  TDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) FailOpen(shown, std::strerror(errno));
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) FailOpen(shown, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) FailOpen(shown, "is a directory");
  if (!S_ISREG(st.st_mode)) FailOpen(shown, "not a regular file");
  if (static_cast<std::size_t>(st.st_size) > kMaxTextFileSize) FailOpen(shown, TooLarge());

  TFileText file;
  file.Stamp = StampOf(st);
  // Sized once, so the common case never moves the bytes. The file is read in
  // chunks that stay in the cache: each is checked for NUL (and hashed when
  // the file is recent) there and appended, so the text's storage is written
  // once and no later pass reads it again. A file that grew since the fstat
  // is read on (and then never matches its stamp).
  std::string& bytes = file.Bytes;
  // The room behind the text (never touched, so it costs no memory) lets the
  // buffer that takes these bytes make its first edits without copying itself.
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  ReserveLarge(bytes, size + std::max<std::size_t>(4096, size / 64));
  const bool recentBefore = Recent(st.st_mtim);
  TByteHash hash;
  // The line starts are found while a CR LF file is read; the first other
  // line end turns that into a count of them (a file of any other style is
  // converted, and its index found, later).
  TCrLfLineStarts starts(size);
  TLineBreakCounter breaks;
  bool counting = false;
  std::size_t firstNul = std::string::npos;
  constexpr std::size_t kChunk = std::size_t{1} << 18;
  const auto chunk = std::make_unique_for_overwrite<char[]>(kChunk);
  for (;;) {
    std::size_t got = 0;
    if (!ReadAll(fd.Get(), chunk.get(), kChunk, got)) FailOpen(shown, std::strerror(errno));
    if (got == 0) break;
    if (bytes.size() + got > kMaxTextFileSize) FailOpen(shown, TooLarge());
    const std::string_view piece(chunk.get(), got);
    if (firstNul == std::string::npos)
      if (const void* nul = std::memchr(piece.data(), '\0', piece.size()))
        firstNul = bytes.size() + static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data());
    if (recentBefore) hash.Add(piece);
    bytes.append(piece);
    if (counting) {
      breaks.Add(piece);
    } else if (!starts.Scan(bytes)) {
      counting = true;
      breaks.Add(bytes);
    }
  }
  if (!counting && !starts.Finish(bytes)) {
    counting = true;
    breaks.Add(bytes);
  }
  if (firstNul != std::string::npos)
    FailOpen(shown, "not a text file (a NUL byte at offset " + std::to_string(firstNul) + ")");
  if (counting) {
    file.Breaks = breaks.Count();
  } else {
    file.LineStarts = starts.Take();
    const std::size_t ends = file.LineStarts.size() - 1;
    file.Breaks = TLineBreakCount{ends, ends};
  }
  // A file that changed while it was read is stamped so that it never matches.
  if (bytes.size() != size) file.Stamp.Size = -1;
  // Recent now is recent before the read too, unless the clock was set back
  // meanwhile; only then are the bytes hashed again.
  if (Recent(st.st_mtim)) {
    if (!recentBefore) hash.Add(bytes);
    file.Stamp.Hashed = true;
    file.Stamp.Hash = hash.Value();
  }
  return file;
}

bool FileHolds(const std::string& path, std::string_view bytes) {
  TDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<std::size_t>(st.st_size) != bytes.size()) return false;
  std::size_t at = 0;
  bool same = true;
  const bool ok = ReadChunks(fd.Get(), [&](std::string_view piece) {
    same = at + piece.size() <= bytes.size() && bytes.compare(at, piece.size(), piece) == 0;
    at += piece.size();
    return same;
  });
  return ok && same && at == bytes.size();
}

namespace {

// The file a save replaces: symbolic links are followed, so that a link stays
// a link and its target gets the new text. A path that does not exist yet is
// saved as given.
std::string ResolvedTarget(const TSaveTarget& target) {
  char resolved[PATH_MAX];
  if (::realpath(target.Path.c_str(), resolved)) return resolved;
  struct stat st {};
  if (errno == ENOENT && ::lstat(target.Path.c_str(), &st) != 0 && errno == ENOENT) return target.Path;
  FailSave(target.Shown, std::strerror(errno));
}

mode_t DefaultFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Whether this process may write the file. The superuser may write anything,
// so for it a file without any write permission counts as read-only.
bool Writable(const std::string& path, const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// How every saving wexhost names its new file of `name`: a hidden name, then
// the writer's process id, so that a later save can tell a leftover of a
// writer that is gone.
TTempNaming TemporaryNaming(const std::string& name) { return {"." + name + ".wex-", "", true}; }

// Whether the file at `path` is no longer the one `expected` describes; its
// bytes are compared too when `withBytes` and the times cannot tell.
bool ChangedSince(const std::string& path, const TFileStamp& expected, bool withBytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno != ENOENT;   // gone: nothing to lose
  if (!SameMetadata(StampOf(st), expected)) return true;
  if (!expected.Hashed || !withBytes) return false;
  TDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) return true;
  bool ok = false;
  const std::uint64_t hash = HashOfFile(fd.Get(), ok);
  return !ok || hash != expected.Hash;
}

}  // namespace

bool StillAsRead(const TFileText& now, const TFileStamp& was) {
  if (!SameMetadata(now.Stamp, was)) return false;
  if (!was.Hashed) return true;
  TByteHash hash;
  hash.Add(now.Bytes);
  return hash.Value() == was.Hash;
}

namespace {

// One target of a save, written beside it and not yet renamed over it.
struct TPreparedSave {
  const TSaveTarget* Target = nullptr;
  std::string Path;                      // symbolic links followed
  const TFileStamp* Expected = nullptr;  // none: not compared
  TTempNaming Naming;
  std::optional<TAtomicSave> Save;
  std::string_view Bytes;
  bool Locks = false;                    // takes its folder's lock (the first target in that folder)
};

// Every check that needs no lock, then the new file written.
void Prepare(TPreparedSave& prepared, const TSaveTarget& target, std::string_view bytes) {
  const std::string& shown = target.Shown;
  prepared.Target = &target;
  prepared.Bytes = bytes;
  prepared.Path = ResolvedTarget(target);
  const std::string& path = prepared.Path;
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) FailSave(shown, std::strerror(errno));
  if (exists && S_ISDIR(old.st_mode)) FailSave(shown, "is a directory");
  if (exists && !S_ISREG(old.st_mode)) FailSave(shown, "not a regular file");
  if (exists && !target.EvenReadOnly && !Writable(path, old)) throw EFileError(shown + " is read-only");
  prepared.Expected = target.Expected && target.Expected->Known ? target.Expected : nullptr;
  if (exists && prepared.Expected && ChangedSince(path, *prepared.Expected, false))
    throw EFileError(shown + " changed on disk since it was read");

  const std::size_t slash = path.rfind('/');
  prepared.Naming = TemporaryNaming(slash == std::string::npos ? path : path.substr(slash + 1));
  try {
    prepared.Save.emplace(path, prepared.Naming);
    prepared.Save->Write(bytes, exists ? TReplaced::Of(old, target.EvenLosingAttributes)
                                       : TReplaced::New(DefaultFileMode()));
  } catch (const ESaveError& e) {
    FailSave(shown, e.what());
  }
}

// Whether two open folders are one.
bool SameFolder(int a, int b) {
  struct stat sa {}, sb {};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The stamp of a saved file. Its times are just now, so its bytes' hash goes with them.
TFileStamp StampOfSaved(const TPreparedSave& prepared) {
  struct stat now {};
  TFileStamp stamp;
  if (::fstat(prepared.Save->File(), &now) == 0) {
    stamp = StampOf(now);
    TByteHash hash;
    hash.Add(prepared.Bytes);
    stamp.Hashed = true;
    stamp.Hash = hash.Value();
  }
  return stamp;
}

}  // namespace

TFileStamp SaveTextFile(const TSaveTarget& target, std::string_view bytes) {
  std::vector<TFileStamp> saved;
  SaveTextFiles({&target, 1}, {&bytes, 1}, saved);
  return saved.front();
}

void SaveTextFiles(std::span<const TSaveTarget> targets, std::span<const std::string_view> bytes,
                   std::vector<TFileStamp>& saved) {
  saved.clear();
  std::vector<TPreparedSave> saves(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) Prepare(saves[i], targets[i], bytes[i]);
  const TPreparedSave* current = nullptr;
  try {
    // Every saving wexhost holds the folder's lock from its check to its
    // rename; one lock per folder, as a second one of this process would wait
    // for the first. Closing the folders unlocks them on any failure.
    for (std::size_t i = 0; i < saves.size(); ++i) {
      current = &saves[i];
      saves[i].Locks = std::none_of(saves.begin(), saves.begin() + static_cast<std::ptrdiff_t>(i), [&](const auto& p) {
        return p.Locks && SameFolder(p.Save->Folder(), saves[i].Save->Folder());
      });
      if (saves[i].Locks && !LockWithin(saves[i].Save->Folder()))
        throw EFileError(saves[i].Target->Shown + " is locked by another process");
    }
    for (TPreparedSave& save : saves) {
      current = &save;
      RemoveLeftovers(save.Save->Folder(), save.Naming);
      if (save.Expected && ChangedSince(save.Path, *save.Expected, true))
        throw EFileError(save.Target->Shown + " changed on disk since it was read");
    }
    for (TPreparedSave& save : saves) {
      current = &save;
      save.Save->Replace();
      // The file is saved from here on: its stamp only describes it.
      saved.push_back(StampOfSaved(save));
    }
  } catch (const ESaveError& e) {
    FailSave(current->Target->Shown, e.what());
  }
  for (const TPreparedSave& save : saves)
    if (save.Locks) ::flock(save.Save->Folder(), LOCK_UN);
}
