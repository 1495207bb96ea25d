/*
 * Turns the names in include directives and uses clauses into paths, and caches the text of the
 * files found and the models read from units. FindInclude and FindUnit both pass through Locate,
 * which picks a path, and Load, which compares the file's stamp on disk with the cached one at
 * each request. While FindUnit reads a unit, its finder calls back into FindInclude, so the cache
 * can grow in the middle of a read. Replaced files and models are retired rather than destroyed,
 * which keeps pointers and views handed out earlier valid for the object's life.
 */
#include "classtools/engine/SourceFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "classtools/engine/IncludedDefines.h"
#include "pascal/ReadError.h"
#include "pascal/Reader.h"

namespace classtools {

namespace fs = std::filesystem;

namespace {

// Equal stamps count as equal content. The default size of -1 matches no stamp taken from disk.
struct TStamp {
  std::int64_t size = -1;
  std::int64_t changed = 0;  // nanoseconds
  friend bool operator==(const TStamp&, const TStamp&) = default;
};

// Doubles as the existence test in Locate: a folder or device gives nullopt just like a missing
// file, while a link to a regular file counts, since stat follows it.
std::optional<TStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return TStamp{static_cast<std::int64_t>(st.st_size),
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 name stay intact.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// "a/b.pas" gives "a", "/b.pas" gives "/" and a bare "b.pas" gives ".", so the result is never
// empty for a file name.
std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash == 0 ? 1 : slash));
}

// A dot in a folder name does not count: "lib.d/foo" has no extension.
bool HasExtension(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

// The names a file may have on disk for `name` as written: as written, in
// lower case, in upper case, each with every suffix tried.
std::vector<std::string> Spellings(std::string_view name, const std::vector<std::string_view>& suffixes) {
  std::vector<std::string> bases{std::string(name)};
  const std::size_t slash = name.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash + 1);
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // Only the file part changes case; the folder stays as written. A name already in lower case
  // yields two bases instead of three.
  for (const std::string& other : {std::string(folder) + Lower(file), std::string(folder) + Upper(file)})
    if (std::find(bases.begin(), bases.end(), other) == bases.end()) bases.push_back(other);
  if (HasExtension(file)) return bases;
  std::vector<std::string> out;
  // The order is the order of preference: "Foo" with ".inc" gives Foo.inc, Foo.INC, foo.inc,
  // foo.INC, FOO.inc, FOO.INC, and only then the bare Foo, foo and FOO.
  for (const std::string& base : bases) {
    for (std::string_view suffix : suffixes) {
      out.push_back(base + std::string(suffix));
      out.push_back(base + Upper(suffix));
    }
  }
  for (const std::string& base : bases) out.push_back(base);
  return out;
}

// Folders of the Free Pascal sources that hold another platform's files.
constexpr std::array<std::string_view, 38> kOtherPlatforms = {
    "win",     "win32",   "win64",  "wince",   "windows", "darwin",  "macos",   "macosx", "ios",    "amiga",
    "aros",    "morphos", "atari",  "go32v2",  "msdos",   "os2",     "emx",     "netware", "netwlibc", "nativent",
    "freebsd", "netbsd",  "openbsd", "dragonfly", "solaris", "aix",  "haiku",   "beos",   "android", "embedded",
    "wasi",    "symbian", "gba",    "nds",     "palmos",  "watcom",  "qnx",     "sinclairql"};
constexpr std::array<std::string_view, 14> kOtherCpus = {"i386",  "arm",   "aarch64", "powerpc", "powerpc64", "sparc",
                                                         "sparc64", "m68k", "mips",    "mipsel",  "avr",       "riscv32",
                                                         "riscv64", "i8086"};

// A folder of the Free Pascal sources that holds no unit or include file a
// program for this platform uses: another platform's or processor's, tests,
// examples, the compiler's own sources.
bool SkippedFolder(const std::string& lower) {
  if (std::find(kOtherPlatforms.begin(), kOtherPlatforms.end(), lower) != kOtherPlatforms.end()) return true;
  if (std::find(kOtherCpus.begin(), kOtherCpus.end(), lower) != kOtherCpus.end()) return true;
  return lower == "tests" || lower == "test" || lower == "examples" || lower == "example" || lower == "demo" ||
         lower == "demos" || lower == "compiler" || lower == "utils" || lower == "doc" || lower == "docs";
}

// How well a file of the Free Pascal sources fits this platform and the file
// that asks for it: another platform's or processor's folder rules it out,
// this platform's folders count for it, then the folders it shares with `near`.
std::optional<int> Fitness(const std::string& path, std::string_view root, std::string_view near) {
  int score = 0;
  // The root is cut off first, so a folder above the sources that happens to be called "win" or
  // "tests" rules nothing out.
  std::string_view rest = std::string_view(path).substr(std::min(path.size(), root.size()));
  std::size_t at = 0;
  while (at < rest.size()) {
    const std::size_t slash = rest.find('/', at);
    // What follows the last slash is the file name, which earns no score.
    if (slash == std::string_view::npos) break;
    const std::string folder = Lower(rest.substr(at, slash - at));
    at = slash + 1;
    if (std::find(kOtherPlatforms.begin(), kOtherPlatforms.end(), folder) != kOtherPlatforms.end()) return std::nullopt;
    if (std::find(kOtherCpus.begin(), kOtherCpus.end(), folder) != kOtherCpus.end()) return std::nullopt;
    if (folder == "tests" || folder == "examples" || folder == "demo" || folder == "tests_") return std::nullopt;
    if (folder == "linux") score += 40;
    if (folder == "unix") score += 30;
    if (folder == "x86_64" || folder == "x86") score += 20;
    if (folder == "rtl") score += 10;
    if (folder == "src" || folder == "inc" || folder == "objpas") score += 5;
  }
  std::size_t common = 0;
  while (common < near.size() && common < path.size() && near[common] == path[common]) ++common;
  // The factor lets folder scores outweigh the shared prefix while that is under 1000 characters.
  // For example, rtl/linux/x86_64/a.inc scores 10 + 40 + 20 = 70, so 70000 plus the number of
  // leading characters it shares with `near`.
  return score * 1000 + static_cast<int>(common);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

// One version of a file. With `triedModel` set, a null `model` means the reader gave up on this
// text; without it, the text was never read as a unit.
struct TSourceFiles::TFile {
  TStamp stamp;
  std::string text;
  bool triedModel = false;
  std::unique_ptr<pascal::Unit> model;
};

struct TSourceFiles::TIndex {
  std::map<std::string, std::vector<std::string>> byName;  // lower-case file name -> paths
};

// Defined here, where TFile and TIndex are complete, because the unique_ptr members must be able
// to destroy them.
TSourceFiles::TSourceFiles() = default;
TSourceFiles::~TSourceFiles() = default;

const TSourceFiles::TFile* TSourceFiles::Load(const std::string& path) {
  const std::optional<TStamp> stamp = StampOf(path);
  if (!stamp) return nullptr;
  // Reached only once the stamp is known, so a missing file leaves no null entry behind; Unchanged
  // dereferences the entries it finds.
  auto& kept = files_[path];
  if (kept && kept->stamp == *stamp) return kept.get();
  // What was handed out of the old file stays valid: a command may hold it.
  if (kept) retired_.push_back(std::move(kept));
  auto file = std::make_unique<TFile>();
  // This stamp was taken before the text is read. If the file changes in between, the next request
  // sees a different stamp and reads it again.
  file->stamp = *stamp;
  file->text = ReadFile(path);
  kept = std::move(file);
  return kept.get();
}

std::optional<std::string_view> TSourceFiles::TextOf(const std::string& path) {
  const TFile* file = Load(path);
  if (!file) return std::nullopt;
  return std::string_view(file->text);
}

bool TSourceFiles::Unchanged(const std::vector<std::string>& paths) const {
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    const auto kept = files_.find(path);
    const std::optional<TStamp> now = StampOf(path);
    // A path that was never loaded counts as changed, as does one that has since disappeared.
    // Nothing is reloaded here.
    if (kept == files_.end() || !now || kept->second->stamp != *now) return false;
  }
  return true;
}

const TSourceFiles::TIndex& TSourceFiles::SourcesIndex(const std::string& root) {
  auto& kept = indexes_[root];
  if (kept) return *kept;
  // Stored before the walk, so a root that cannot be opened leaves an empty index and is not tried
  // again.
  kept = std::make_unique<TIndex>();
  std::error_code error;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
  // The increment sets `error` last: a failed type check skips just that entry, while a failed
  // step ends the walk with the names gathered so far.
  for (; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) {
      // Must come before the next increment, which would otherwise descend into the folder.
      if (SkippedFolder(Lower(it->path().filename().string()))) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    const std::string lower = Lower(name);
    if (lower.ends_with(".inc") || lower.ends_with(".pp") || lower.ends_with(".pas") || lower.ends_with(".p"))
      kept->byName[lower].push_back(it->path().string());
  }
  return *kept;
}

std::optional<std::string> TSourceFiles::Locate(std::string_view name, const std::vector<std::string>& folders,
                                                const std::vector<std::string_view>& suffixes, std::string_view near,
                                                const TSearchPaths& paths) {
  std::string written(name);
  std::replace(written.begin(), written.end(), '\\', '/');
  const std::vector<std::string> spellings = Spellings(written, suffixes);
  if (written.starts_with("/")) {
    for (const std::string& s : spellings)
      if (StampOf(s)) return s;
    return std::nullopt;
  }
  // Folder order outranks spelling: a lower-case match in the first folder wins over an exact
  // match in the second.
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    for (const std::string& s : spellings) {
      // Folding "src/../inc/a.inc" to "inc/a.inc" gives both the same cache key.
      const std::string path = (fs::path(folder) / s).lexically_normal().string();
      if (StampOf(path)) return path;
    }
  }
  // The index is keyed by bare file names, so a name with a folder part cannot be found there.
  if (paths.fpcSource.empty() || written.find('/') != std::string::npos) return std::nullopt;
  const TIndex& index = SourcesIndex(paths.fpcSource);
  std::optional<std::string> best;
  int bestScore = 0;
  for (const std::string& s : spellings) {
    const auto found = index.byName.find(Lower(s));
    if (found == index.byName.end()) continue;
    for (const std::string& path : found->second) {
      const std::optional<int> score = Fitness(path, paths.fpcSource, near);
      // On equal scores the path met first in the walk stays.
      if (score && (!best || *score > bestScore)) {
        best = path;
        bestScore = *score;
      }
    }
    // An earlier suffix wins over a better score: once a .inc file fits, .pp files are not
    // considered.
    if (best) return best;
  }
  return best;
}

std::optional<pascal::IncludeText> TSourceFiles::FindInclude(std::string_view name, std::string_view includer,
                                                             std::string_view unitFile, const TSearchPaths& paths) {
  std::vector<std::string> folders;
  if (!includer.empty()) folders.push_back(FolderOf(includer));
  if (!unitFile.empty()) folders.push_back(FolderOf(unitFile));
  folders.insert(folders.end(), paths.includePath.begin(), paths.includePath.end());
  // Steers only the choice among indexed sources; the folder search above it has its own order.
  const std::string_view near = includer.empty() ? unitFile : includer;
  const std::optional<std::string> path = Locate(name, folders, {".inc", ".pp", ".pas"}, near, paths);
  if (!path) return std::nullopt;
  const TFile* file = Load(*path);
  if (!file) return std::nullopt;
  return pascal::IncludeText{*path, file->text};
}

pascal::IncludeFinder TSourceFiles::FinderFor(std::string unitFile, TSearchPaths paths) {
  // The finder owns its copies of the unit's path and search paths but holds a plain `this`, so it
  // must not outlive this object.
  return [this, unitFile = std::move(unitFile), paths = std::move(paths)](std::string_view name,
                                                                          std::string_view includer) {
    return FindInclude(name, includer, unitFile, paths);
  };
}

std::optional<TSourceFiles::TFoundUnit> TSourceFiles::FindUnit(std::string_view name, std::string_view inFile,
                                                               std::string_view fromFile, const TSearchPaths& paths) {
  std::optional<std::string> path;
  if (!inFile.empty()) {
    std::string file(inFile);
    // The size test matters for a lone quote, which is both front and back: size() - 2 would wrap
    // around.
    if (file.size() >= 2 && file.front() == '\'' && file.back() == '\'') file = file.substr(1, file.size() - 2);
    // With no suffixes, only the name's own case variants are tried, and the unit path is not
    // searched.
    path = Locate(file, {FolderOf(fromFile)}, {}, fromFile, paths);
  } else {
    std::vector<std::string> folders{FolderOf(fromFile)};
    folders.insert(folders.end(), paths.unitPath.begin(), paths.unitPath.end());
    path = Locate(Lower(name), folders, {".pp", ".pas", ".p"}, fromFile, paths);
  }
  // A unit whose read is still in progress is reported as not found, which ends a uses cycle.
  if (!path || reading_.count(*path)) return std::nullopt;
  const TFile* loaded = Load(*path);
  if (!loaded) return std::nullopt;
  const auto found = [&](const TFile& f) -> std::optional<TFoundUnit> {
    if (!f.model) return std::nullopt;
    return TFoundUnit{*path, f.model.get()};
  };
  TFile& file = *files_[*path];
  // A changed unit arrives from Load as a new TFile with the flag cleared, so only its include
  // files remain to be checked. A failed read has none, and is not repeated until the unit itself
  // changes.
  if (file.triedModel) {
    // Kept only while every include file it read is as it was.
    bool current = true;
    if (file.model) {
      std::vector<std::string> included;
      for (const pascal::IncludedFile& f : file.model->includes) included.push_back(f.path);
      current = Unchanged(included);
    }
    if (current) return found(file);
  }
  file.triedModel = true;
  if (file.model) retiredModels_.push_back(std::move(file.model));
  reading_.insert(*path);
  // Ends the mark of a unit being read on every way out.
  struct TReadingMark {
    std::set<std::string>& reading;
    const std::string& path;
    ~TReadingMark() { reading.erase(path); }
  } mark{reading_, *path};
  // After either of these errors `model` stays null and `triedModel` stays set, so callers get
  // nullopt. Other exceptions pass through, with the reading mark removed on the way.
  try {
    pascal::ReadOptions options;
    options.parallel = false;
    options.interfaceOnly = true;  // all a unit shows to those that use it
    // Includes found during the read may add entries to files_; `file` stays valid, since a map
    // does not move its elements and replaced files are retired.
    if (MayIncludeFiles(file.text)) options.findInclude = FinderFor(*path, paths);
    file.model = std::make_unique<pascal::Unit>(pascal::ReadUnit(file.text, options));
  } catch (const pascal::ReadError&) {
  } catch (const pascal::ReadMemoryError&) {
  }
  return found(file);
}

TSourceFiles& SharedSourceFiles() {
  // Built on the first call and kept until the process exits.
  static TSourceFiles files;
  return files;
}

}  // namespace classtools
