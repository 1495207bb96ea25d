#pragma once
// What a package library tells the host about itself.
//
// Each package library exports one entry point,
//   extern "C" const TPackageInfo* WexPackage_<Name>();
// <Name> being the library's base name without "lib" and ".so"
// (libMyTools.so -> WexPackage_MyTools). Write it with WEX_PACKAGE:
//
//   WEX_PACKAGE(MyTools) {
//     static const char* const requires[] = {"vcl30", "WexRun10", nullptr};
//     static const TPackageInfo info = {kPackageAbiVersion, "MyTools", "My tools",
//                                       TPackageKind::DesignOnly, requires, kResources, 1, &Register};
//     return &info;
//   }

#include "vcl/Resources.h"

enum class TPackageKind { RunOnly, DesignOnly, RunAndDesign };

constexpr int kPackageAbiVersion = 1;

struct TPackageInfo {
  int AbiVersion;                    // kPackageAbiVersion
  const char* Name;                  // "WexRun10"
  const char* Description;           // "Wex run-time package"
  TPackageKind Kind;
  const char* const* Requires;       // nullptr-terminated package names; "vcl30" and "ota" are the host's own
  const TResourceEntry* Resources;   // registered with the package's folder when it loads
  unsigned long ResourceCount;
  void (*Register)();                // called once after loading; may be nullptr (a run-only package)
};

#define WEX_PACKAGE(Name) extern "C" __attribute__((visibility("default"))) const TPackageInfo* WexPackage_##Name()
