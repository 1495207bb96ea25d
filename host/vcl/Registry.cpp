#include "vcl/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "save/AtomicSave.h"
#include "save/Descriptor.h"
#include "save/LockWait.h"
#include "save/SaveError.h"
#include "save/SaveSeams.h"
#include "vcl/Consts.h"
#include "vcl/FormLexer.h"
#include "vcl/Format.h"
#include "vcl/Streaming.h"
#include "vcl/SysUtils.h"
#include "vcl/TypeInfo.h"

namespace {

std::string& ConfiguredFile() {
  static std::string path;
  return path;
}

struct TEntry {
  std::string Name, Value;
};
struct TSection {
  std::string Path;
  std::vector<TEntry> Entries;
};
using TStore = std::vector<TSection>;

// "\Software\Vantrel Software" + "Plovik" -> "\Software\Vantrel Software\Plovik"
std::string SectionPath(const std::string& keyPath, const std::string& section) {
  std::string path = keyPath;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  if (path.empty() || path.front() != '\\') path.insert(path.begin(), '\\');
  std::string_view s = section;
  while (!s.empty() && s.front() == '\\') s.remove_prefix(1);
  if (!s.empty()) path += "\\" + std::string(s);
  return path;
}

std::string ErrnoText() { return std::strerror(errno); }

[[noreturn]] void ReadFailed(const std::string& file, const std::string& why) {
  throw ERegistryException(Format(SRegistryRead, {file, why}));
}

[[noreturn]] void WriteFailed(const std::string& file, const std::string& why) {
  throw ERegistryException(Format(SRegistryWrite, {file, why}));
}

[[noreturn]] void Corrupt(const std::string& file, int line, std::string_view what) {
  throw ERegistryException(Format(SRegistryCorrupt, {file, std::to_string(line), std::string(what)}));
}

// A store is one short value per package; anything this big is not a store
// (and /dev/zero-like sources never end).
constexpr off_t kMaxStoreBytes = 4 << 20;

// `file` with symbolic links in its last part followed: writing the store
// rewrites the link's target and leaves the link as it is. A dangling link
// answers the file it points to, which the first write creates.
std::string FollowLinks(const std::string& file) {
  std::string path = file;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return path;  // the open reports it
    std::string next(target.data(), static_cast<std::size_t>(n));
    if (next.empty() || next.front() != '/') {
      const auto slash = path.rfind('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  ReadFailed(file, "too many levels of symbolic links");
}

// The null device, whatever its path: the store that keeps nothing.
bool IsNullDevice(const struct stat& st) {
  return S_ISCHR(st.st_mode) && major(st.st_rdev) == 1 && minor(st.st_rdev) == 3;
}

const char* KindOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode)) return "a character device";
  if (S_ISBLK(st.st_mode)) return "a block device";
  return "of another kind";
}

// Refuses a store that is not a regular file before anything reads or
// writes it: a device or a FIFO is never read (it may block or never end)
// and never renamed over.
void CheckRegular(const std::string& file, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) ReadFailed(file, std::string("not a regular file (") + KindOf(st) + ")");
  if (st.st_size > kMaxStoreBytes) ReadFailed(file, "larger than 4 MiB, not a settings store");
}

enum class TStoreKind { Absent, Null, Regular };

// What `path` (links followed) is; raises for anything but a regular file,
// the null device or nothing.
TStoreKind Classify(const std::string& file, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return TStoreKind::Absent;
    ReadFailed(file, ErrnoText());
  }
  if (IsNullDevice(st)) return TStoreKind::Null;
  CheckRegular(file, st);
  return TStoreKind::Regular;
}

// Opens the regular file `path` for reading; O_NONBLOCK keeps a FIFO swapped
// in after the check from blocking, and the check on the open file refuses it.
int OpenRegular(const std::string& file, const std::string& path, int flags, struct stat& st) {
  const int fd = ::open(path.c_str(), flags | O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return fd;
  TDescriptor owned(fd);
  if (::fstat(fd, &st) != 0) ReadFailed(file, ErrnoText());
  CheckRegular(file, st);
  owned.Release();
  return fd;
}

// The whole store, at most its bound (it may have grown since the check).
std::string ReadText(const std::string& file, int fd) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ReadFailed(file, ErrnoText());
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    if (text.size() > static_cast<std::size_t>(kMaxStoreBytes)) ReadFailed(file, "larger than 4 MiB, not a settings store");
  }
  return text;
}

TStore Parse(const std::string& file, const std::string& text) {
  TStore store;
  std::size_t pos = 0;
  int line = 0;
  while (pos < text.size()) {
    ++line;
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view l(text.data() + pos, end - pos);
    pos = end + 1;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    const std::string trimmed = Trim(l);
    if (trimmed.empty() || trimmed[0] == ';') continue;
    if (trimmed[0] == '[') {
      if (trimmed.back() != ']') Corrupt(file, line, "']' expected");
      store.push_back({trimmed.substr(1, trimmed.size() - 2), {}});
      continue;
    }
    const auto eq = trimmed.find('=');
    if (eq == std::string::npos) Corrupt(file, line, "'=' expected");
    if (store.empty()) Corrupt(file, line, "value outside a section");
    const std::string name = Trim(std::string_view(trimmed).substr(0, eq));
    if (name.empty()) Corrupt(file, line, "value name expected");
    std::string value;
    try {
      TFormLexer lexer(std::string_view(trimmed).substr(eq + 1), file);
      TFormToken t = lexer.Next();
      if (t.Kind != TFormTokenKind::String || lexer.Peek().Kind != TFormTokenKind::End)
        Corrupt(file, line, "quoted string expected");
      value = std::move(t.Text);
    } catch (const EReadError&) {
      Corrupt(file, line, "invalid string");
    }
    store.back().Entries.push_back({name, std::move(value)});
  }
  return store;
}

// The store's sections; an absent store and the null device are empty.
TStore Load(const std::string& file) {
  const std::string path = FollowLinks(file);
  if (Classify(file, path) != TStoreKind::Regular) return {};
  struct stat st {};
  TDescriptor fd(OpenRegular(file, path, 0, st));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return {};
    ReadFailed(file, ErrnoText());
  }
  return Parse(file, ReadText(file, fd.Get()));
}

std::string Render(const TStore& store) {
  std::string out;
  for (const TSection& s : store) {
    out += "[" + s.Path + "]\n";
    for (const TEntry& e : s.Entries) out += e.Name + "=" + QuotedFormString(e.Value) + "\n";
    out += "\n";
  }
  return out;
}

// Creates the folders of `path` (mode 0700) as needed.
void MakeFolders(const std::string& file, const std::string& path) {
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string dir = path.substr(0, at);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) WriteFailed(file, "cannot create " + dir + ": " + ErrnoText());
  }
}

// The name a writer gives its new store just before the rename:
// "<store>.<pid>.tmp", so that a later writer knows whose it is; a killed
// writer's is removed by the next writer once its writer is gone.
TTempNaming TempNaming(const std::string& path) {
  const auto slash = path.rfind('/');
  return {(slash == std::string::npos ? path : path.substr(slash + 1)) + ".", ".tmp", false};
}

// The store's file opened and locked against other writers (flock on the
// store itself), created empty when it does not exist. A writer that waited
// while another replaced the store locks the new one. A lock held longer
// than the lock-wait limit (a writer stopped with Ctrl-Z, anyone who can
// open the store) raises "FILE is locked by another process".
struct TLockedStore {
  TDescriptor Fd;
  struct stat St {};
  bool Created = false;
};

void LockStore(const std::string& file, const std::string& path, TLockedStore& locked) {
  for (;;) {
    int fd = OpenRegular(file, path, O_CREAT | O_EXCL | O_NOFOLLOW, locked.St);
    locked.Created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = OpenRegular(file, path, O_NOFOLLOW, locked.St);
    if (fd < 0) WriteFailed(file, ErrnoText());
    locked.Fd.Reset(fd);
    try {
      if (!LockWithin(fd)) throw ERegistryException(Format(SRegistryLocked, {file}));
    } catch (const ESaveError& e) {
      WriteFailed(file, e.what());
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == locked.St.st_dev && now.st_ino == locked.St.st_ino) {
      ::fstat(fd, &locked.St);  // the size as it is now that no writer can change it
      return;
    }
  }
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return {};
}

void CheckName(const std::string& file, const std::string& what, const std::string& name, bool section) {
  const bool bad = name.find_first_of(section ? "\r\n[]" : "\r\n=[];") != std::string::npos ||
                   (!section && (name.empty() || Trim(name) != name));
  if (bad) WriteFailed(file, "invalid " + what + " '" + name + "'");
}

// Sets the value in `store`; answers whether that changed it.
bool Apply(TStore& store, const std::string& path, const std::string& ident, const std::string& value) {
  TSection* target = nullptr;
  // The first section of that name is the one ReadString answers from.
  for (TSection& s : store)
    if (SameIdent(s.Path, path)) {
      target = &s;
      break;
    }
  if (target == nullptr) {
    store.push_back({path, {}});
    target = &store.back();
  }
  bool found = false;
  bool changed = false;
  for (TEntry& e : target->Entries)
    if (SameIdent(e.Name, ident)) {
      if (e.Value != value) {
        e.Value = value;
        changed = true;
      }
      found = true;
    }
  if (!found) {
    target->Entries.push_back({ident, value});
    changed = true;
  }
  return changed;
}

}  // namespace

void SetRegistryFile(std::string path) { ConfiguredFile() = std::move(path); }

std::string RegistryFile() {
  if (!ConfiguredFile().empty()) return ConfiguredFile();
  if (const char* env = std::getenv("WEX_REGISTRY"); env != nullptr && *env != '\0') return env;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/wex/registry.ini";
  const std::string home = HomeFolder();
  if (home.empty()) ReadFailed("~/.config/wex/registry.ini", "no home folder");
  return home + "/.config/wex/registry.ini";
}

TRegIniFile::TRegIniFile(const std::string& keyPath) : keyPath_(keyPath) {}

TRegIniFile::~TRegIniFile() = default;

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
  const std::string file = RegistryFile();
  const std::string path = SectionPath(keyPath_, section);
  for (const TSection& s : Load(file))
    if (SameIdent(s.Path, path))
      for (const TEntry& e : s.Entries)
        if (SameIdent(e.Name, ident)) return e.Value;
  return def;
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  const std::string file = RegistryFile();
  const std::string sectionPath = SectionPath(keyPath_, section);
  CheckName(file, "key", sectionPath, true);
  CheckName(file, "value name", ident, false);
  if (save_seams::At) save_seams::At(TSaveStep::StoreWrite, file);
  const std::string path = FollowLinks(file);
  const TStoreKind kind = Classify(file, path);  // a device, FIFO or folder raises here, untouched
  if (kind == TStoreKind::Null) return;          // the store that keeps nothing
  // Every package load stores its expert's author, nearly always the value
  // already there: a store that holds it already stays as it is, found by
  // reading it without taking the lock (the write then happened at that
  // read). A store that cannot be read so is left to the locked write below,
  // which reports it as a writer does.
  if (kind == TStoreKind::Regular) {
    try {
      TStore current = Load(file);
      if (!Apply(current, sectionPath, ident, value)) return;
    } catch (const ERegistryException&) {
    }
  }
  if (kind == TStoreKind::Absent) MakeFolders(file, path);
  // Lock, read, apply the one value, write: concurrent writers of different
  // values all land.
  TLockedStore locked;
  LockStore(file, path, locked);
  try {
    TAtomicSave save(path, TempNaming(path));
    RemoveLeftovers(save.Folder(), TempNaming(path));
    TStore store = Parse(file, ReadText(file, locked.Fd.Get()));  // a corrupt store raises here and stays as it is
    // Another writer may have stored the value meanwhile: then no rewrite.
    if (Apply(store, sectionPath, ident, value)) {
      const std::string text = Render(store);
      save.Write(text, TReplaced::Of(locked.St, false));
      save.Replace();
    }
  } catch (const ESaveError& e) {
    if (locked.Created) ::unlink(path.c_str());
    WriteFailed(file, e.what());
  } catch (...) {
    // An empty store made only to be locked goes again when nothing was written.
    if (locked.Created) ::unlink(path.c_str());
    throw;
  }
}
