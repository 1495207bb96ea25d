#include "vcl/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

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

void (*gBeforeRename)(const std::string&) = nullptr;
void (*gOnWrite)(const std::string&) = nullptr;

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

[[noreturn]] void Corrupt(const std::string& file, int line, std::string_view what) {
  throw ERegistryException(Format(SRegistryCorrupt, {file, std::to_string(line), std::string(what)}));
}

// The store's sections; an absent file is an empty store.
TStore Load(const std::string& file) {
  TStore store;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return store;
    throw ERegistryException(Format(SRegistryRead, {file, ErrnoText()}));
  }
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = ErrnoText();
      ::close(fd);
      throw ERegistryException(Format(SRegistryRead, {file, why}));
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);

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

std::string Render(const TStore& store) {
  std::string out;
  for (const TSection& s : store) {
    out += "[" + s.Path + "]\n";
    for (const TEntry& e : s.Entries) out += e.Name + "=" + QuotedFormString(e.Value) + "\n";
    out += "\n";
  }
  return out;
}

// Creates the folders of `file` (mode 0700) as needed.
void MakeFolders(const std::string& file) {
  for (std::size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1)) {
    const std::string dir = file.substr(0, at);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
      throw ERegistryException(Format(SRegistryWrite, {file, "cannot create " + dir + ": " + ErrnoText()}));
  }
}

// Writes the whole store to a temporary file beside `file`, flushes it and
// renames it over `file`: a reader sees the old store or the new one, never
// a part.
void Save(const std::string& file, const TStore& store) {
  MakeFolders(file);
  std::string temp = file + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());  // mode 0600
  if (fd < 0) throw ERegistryException(Format(SRegistryWrite, {file, ErrnoText()}));
  bool open = true;
  try {
    const std::string text = Render(store);
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw ERegistryException(Format(SRegistryWrite, {file, ErrnoText()}));
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) throw ERegistryException(Format(SRegistryWrite, {file, ErrnoText()}));
    open = false;
    if (::close(fd) != 0) throw ERegistryException(Format(SRegistryWrite, {file, ErrnoText()}));
  } catch (...) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  try {
    if (gBeforeRename != nullptr) gBeforeRename(temp);
    if (::rename(temp.c_str(), file.c_str()) != 0) throw ERegistryException(Format(SRegistryWrite, {file, ErrnoText()}));
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // Make the rename itself durable.
  const auto slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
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
  if (bad) throw ERegistryException(Format(SRegistryWrite, {file, "invalid " + what + " '" + name + "'"}));
}

}  // namespace

void SetRegistryFile(std::string path) { ConfiguredFile() = std::move(path); }

std::string RegistryFile() {
  if (!ConfiguredFile().empty()) return ConfiguredFile();
  if (const char* env = std::getenv("WEX_REGISTRY"); env != nullptr && *env != '\0') return env;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/wex/registry.ini";
  const std::string home = HomeFolder();
  if (home.empty()) throw ERegistryException(Format(SRegistryRead, {"~/.config/wex/registry.ini", "no home folder"}));
  return home + "/.config/wex/registry.ini";
}

void SetRegistryBeforeRenameHook(void (*hook)(const std::string& tempPath)) { gBeforeRename = hook; }

void SetRegistryWriteHook(void (*hook)(const std::string& file)) { gOnWrite = hook; }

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
  const std::string path = SectionPath(keyPath_, section);
  CheckName(file, "key", path, true);
  CheckName(file, "value name", ident, false);
  if (gOnWrite != nullptr) gOnWrite(file);
  TStore store = Load(file);  // a corrupt store raises here and stays as it is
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
  // Every package load stores its expert's author, nearly always the value
  // already there: the store then stays as it is, without a rewrite and its
  // flushes. The store was still read, so a corrupt one has raised above.
  if (!changed) return;
  Save(file, store);
}
