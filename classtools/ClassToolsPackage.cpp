// The description of package ClassTools, which the host's package loader reads.

#include <iterator>

#include "classtools/ClassToolsEditorCommands.h"
#include "ota/Package.h"

// The stored form of TClassToolsModule, embedded from ClassTools.dfm by the build.
extern const unsigned char ClassToolsForm_TCLASSTOOLSMODULE[];
extern const unsigned long ClassToolsForm_TCLASSTOOLSMODULE_size;

WEX_PACKAGE(ClassTools) {
  static const char* const kRequires[] = {"WexRun10", "vcl30", nullptr};
  static const TResourceEntry kResources[] = {
      {"TCLASSTOOLSMODULE", ClassToolsForm_TCLASSTOOLSMODULE, ClassToolsForm_TCLASSTOOLSMODULE_size},
  };
  static const TPackageInfo kInfo = {kPackageAbiVersion,       "ClassTools", "Class completion tools",
                                     TPackageKind::DesignOnly, kRequires,    kResources,
                                     std::size(kResources),    &RegisterWithEditorCommands};
  return &kInfo;
}
