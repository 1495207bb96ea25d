// The description of package WexRun10, read by the package loader.
#include <iterator>

#include "ota/Package.h"
#include "toolkit/WexStrings.h"

// The string table, embedded at build time from WexRun10.strings.
extern const unsigned char WexRun10_StringTable[];
extern const unsigned long WexRun10_StringTable_size;

WEX_PACKAGE(WexRun10) {
  static const char* const kRequires[] = {"vcl30", nullptr};
  static const TResourceEntry kResources[] = {
      {"STRINGTABLE", WexRun10_StringTable, WexRun10_StringTable_size},
  };
  // Run-only: the toolkit registers nothing itself; experts built with it do.
  static const TPackageInfo kInfo = {
      kPackageAbiVersion, kWexPackageName, "Wex run-time package", TPackageKind::RunOnly, kRequires, kResources,
      std::size(kResources), nullptr};
  return &kInfo;
}
