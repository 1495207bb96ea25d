#pragma once
// What a read is asked to do: the defines it follows and whether it may use
// several threads (see Reader.h).

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pascal {

/// The symbols FPC 3.2.2 defines for x86_64 Linux (upper case), e.g. FPC,
/// UNIX, LINUX, CPU64, CPUX86_64, ENDIAN_LITTLE, VER3_2_2.
std::set<std::string> DefaultDefines();

/// An include file's text as the caller found it for a {$i NAME} directive.
struct IncludeText {
  std::string path;       // where it was found, as the caller names files
  std::string_view text;  // must stay valid while the read runs
};

/// Finds the file that `{$i name}` names (`name` as written, without
/// quotes), `includer` being the path of the file whose directive it is ("" for
/// the text read); nullopt when there is none.
using IncludeFinder = std::function<std::optional<IncludeText>(std::string_view name, std::string_view includer)>;

struct ReadOptions {
  std::set<std::string> defines = DefaultDefines();  // upper case
  /// Every symbol starting FPC_HAS_FEATURE_ counts as defined (all features
  /// are on for this platform).
  bool allFeatures = true;
  /// A text of 2 MiB or more may be read in parts on several threads (the
  /// same model); false reads it on the caller's thread alone.
  bool parallel = true;
  /// When set, {$i NAME} and {$include NAME} in a branch that is read bring
  /// in the tokens of the file it finds (nested up to 16 deep), as the
  /// compiler reads them; the text is then read on one thread. Unset, such
  /// directives are passed over like comments.
  IncludeFinder findInclude;
  /// Read a unit's interface part only: the read ends at `implementation`
  /// (for a unit that another one uses, which shows only that part).
  bool interfaceOnly = false;
};

}  // namespace pascal
