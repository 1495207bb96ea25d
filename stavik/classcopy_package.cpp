// The description of package Stavik, which the host's package loader reads.

#include <iterator>

#include "stavik/classcopy_editor_commands.h"
#include "ota/Package.h"

// The stored form of TWexAddClass, embedded from classcopy.dfm by the build.
extern const unsigned char StavikForm_TWEXADDCLASS[];
extern const unsigned long StavikForm_TWEXADDCLASS_size;

WEX_PACKAGE(Stavik) {
  static const char* const kRequires[] = {"WexRun10", "vcl30", nullptr};
  static const TResourceEntry kResources[] = {
      {"TWEXADDCLASS", StavikForm_TWEXADDCLASS, StavikForm_TWEXADDCLASS_size},
  };
  static const TPackageInfo kInfo = {kPackageAbiVersion, "Stavik",          "Luokka avustajia",
                                     TPackageKind::DesignOnly, kRequires,   kResources,
                                     std::size(kResources),    &RegisterWithEditorCommands};
  return &kInfo;
}
