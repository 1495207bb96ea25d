#pragma once
// The files a unit names beyond itself, as the compiler would find them:
// include files ({$i NAME}) and the units of its `uses` clauses.
//
// Names are looked up as written, then in lower and in upper case; a name
// without an extension also as NAME.inc, .pp and .pas (include files) or
// NAME.pp, .pas and .p (units). Include files are looked for in the folder
// of the file whose directive names them, the unit's folder and the include
// path; units in the unit's folder and the unit path. Both are then looked
// for in the installed Free Pascal sources, indexed by name once, choosing
// among files of one name those for this platform and nearest the file that
// asks. A file is read once and kept, with its model for a unit, until its
// size or time of change on disk differs.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/Declarations.h"
#include "pascal/ReadOptions.h"

namespace classtools {

struct TSearchPaths {
  std::vector<std::string> unitPath;     // folders, in order
  std::vector<std::string> includePath;  // folders, in order
  std::string fpcSource;                 // root of the Free Pascal sources; empty: none

  friend bool operator==(const TSearchPaths&, const TSearchPaths&) = default;
};

class TSourceFiles {
 public:
  TSourceFiles();
  ~TSourceFiles();
  TSourceFiles(const TSourceFiles&) = delete;
  TSourceFiles& operator=(const TSourceFiles&) = delete;

  /// The text of the include file `name` that `includer` names (a path;
  /// `unitFile` is the unit whose read it is); nullopt when none is found.
  /// The text stays valid until the file is found changed on disk.
  std::optional<pascal::IncludeText> FindInclude(std::string_view name, std::string_view includer,
                                                 std::string_view unitFile, const TSearchPaths& paths);
  /// A finder for reads of `unitFile` (FindInclude with the unit and paths
  /// bound); the files found are named in the model's `includes`.
  pascal::IncludeFinder FinderFor(std::string unitFile, TSearchPaths paths);

  /// A used unit as found: its file and the reader's model of it.
  struct TFoundUnit {
    std::string path;
    const pascal::Unit* model = nullptr;
  };
  /// The unit `name` (`inFile`: the path of a `uses X in 'file'` clause, as
  /// written, else empty) used by `fromFile`; nullopt when no file is found
  /// or the reader cannot follow it. The model stays valid while this lives.
  std::optional<TFoundUnit> FindUnit(std::string_view name, std::string_view inFile, std::string_view fromFile,
                                     const TSearchPaths& paths);

  /// The text of the file at `path` as read here (read now when it was not,
  /// or changed since); nullopt when it cannot be read.
  std::optional<std::string_view> TextOf(const std::string& path);

  /// Whether each of `paths` still has the size and time of change it had
  /// when it was read here.
  bool Unchanged(const std::vector<std::string>& paths) const;

 private:
  struct TFile;
  struct TIndex;
  const TFile* Load(const std::string& path);
  std::optional<std::string> Locate(std::string_view name, const std::vector<std::string>& folders,
                                    const std::vector<std::string_view>& suffixes, std::string_view near,
                                    const TSearchPaths& paths);
  const TIndex& SourcesIndex(const std::string& root);

  std::map<std::string, std::unique_ptr<TFile>> files_;
  std::map<std::string, std::unique_ptr<TIndex>> indexes_;
  std::set<std::string> reading_;  // units being read now: a uses cycle ends there
  // Files and models read again after a change: kept, as a command may still
  // hold what they gave it.
  std::vector<std::unique_ptr<TFile>> retired_;
  std::vector<std::unique_ptr<pascal::Unit>> retiredModels_;
};

/// The files one process shares: every command of a package asks the same.
TSourceFiles& SharedSourceFiles();

}  // namespace classtools
