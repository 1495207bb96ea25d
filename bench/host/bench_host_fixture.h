#pragma once
// What the host benchmarks share: one running host with both packages loaded
// (a second host cannot run beside it), a temporary folder for the units it
// opens, and the generated units written there.
//
//   TIdeHost& host = SharedHost();        // started on first use
//   const HostUnit& unit = GeneratedHostUnit(10000);
//   host.SetCurrentFile(unit.Path);

#include <string>
#include <string_view>

#include "common/unit_generator.h"
#include "ide/IdeHost.h"

/// The folder that holds libWexRun10.so and libStavik.so.
std::string PackageDir();

/// The benchmarks' temporary folder (removed at exit); the packages' settings
/// store lives there too, so the user's own is never touched.
const std::string& BenchFolder();
/// Writes `bytes` to the file `name` in the bench folder; answers its path.
std::string WriteBenchFile(const std::string& name, std::string_view bytes);

/// The running host with WexRun10 and Stavik loaded.
TIdeHost& SharedHost();
/// Stops the shared host, if it runs (package loading needs no host running).
void StopSharedHost();

/// A generated unit written to the bench folder and open in the shared host.
struct HostUnit {
  GeneratedUnit Source;   // Text is also the buffer's text: it has CR LF ends
  std::string Path;       // the host's full name of the file
  double BaselineNs = 0;  // memchr pass plus copy of Source.Text
};
const HostUnit& GeneratedHostUnit(int lineCount);
