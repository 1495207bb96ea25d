#pragma once
// What a read is asked to do: the defines it follows and whether it may use
// several threads (see Reader.h).

#include <set>
#include <string>

namespace pascal {

/// The symbols FPC 3.2.2 defines for x86_64 Linux (upper case), e.g. FPC,
/// UNIX, LINUX, CPU64, CPUX86_64, ENDIAN_LITTLE, VER3_2_2.
std::set<std::string> DefaultDefines();

struct ReadOptions {
  std::set<std::string> defines = DefaultDefines();  // upper case
  /// Every symbol starting FPC_HAS_FEATURE_ counts as defined (all features
  /// are on for this platform).
  bool allFeatures = true;
  /// A text of 2 MiB or more may be read in parts on several threads (the
  /// same model); false reads it on the caller's thread alone.
  bool parallel = true;
};

}  // namespace pascal
