// The description of package WexExample, read by the package loader.
#include <iterator>

#include "WexExample.h"
#include "ota/Package.h"

// The module's stored form, embedded at build time from WexExample.dfm.
extern const unsigned char WexExampleForm_TWEXEXAMPLE[];
extern const unsigned long WexExampleForm_TWEXEXAMPLE_size;

WEX_PACKAGE(WexExample) {
  static const char* const kRequires[] = {"WexRun10", "vcl30", nullptr};
  static const TResourceEntry kResources[] = {
      {"TWEXEXAMPLE", WexExampleForm_TWEXEXAMPLE, WexExampleForm_TWEXEXAMPLE_size},
  };
  static const TPackageInfo kInfo = {kPackageAbiVersion,       "WexExample", "Wex example expert",
                                     TPackageKind::DesignOnly, kRequires,    kResources,
                                     std::size(kResources),    &Register};
  return &kInfo;
}
