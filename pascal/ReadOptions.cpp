/*
 * Builds the default symbol set afresh on each call.
 */
#include "pascal/ReadOptions.h"

namespace pascal {

std::set<std::string> DefaultDefines() {
  // The version stands at three depths, so {$ifdef VER3} and {$ifdef VER3_2_2} both hold.
  return {"FPC", "VER3", "VER3_2", "VER3_2_2", "UNIX", "LINUX", "CPU64", "CPUX86_64", "CPUAMD64", "CPUX64",
          "ENDIAN_LITTLE", "FPC_LITTLE_ENDIAN", "CPUINTEL", "FPC_HAS_TYPE_EXTENDED", "FPC_HAS_TYPE_DOUBLE",
          "FPC_HAS_TYPE_SINGLE", "FPC_HAS_TYPE_COMP", "FPC_LINK_DYNAMIC", "FPC_PIC"};
}

}  // namespace pascal
