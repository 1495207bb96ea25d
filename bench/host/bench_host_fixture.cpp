/*
 * Keeps one host, started on demand, and a cache of generated units open in it, both in
 * function-local statics shared by the benchmarks. A unit's first request writes its text to the
 * temporary folder, opens that file in the host and measures its baseline. Stopping the host
 * empties both, so references handed out earlier dangle.
 */
#include "bench_host_fixture.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "common/baseline.h"
#include "common/temp_folder.h"

std::string PackageDir() { return WEX_BENCH_PACKAGE_DIR; }

namespace {
const TempFolder& Folder() {
  static const TempFolder folder("wex-bench-host");
  return folder;
}
}  // namespace

const std::string& BenchFolder() {
  // Runs once; SharedHost calls it before Start, so the variable is already set when the host
  // comes up.
  static const std::string path = [] {
    ::setenv("WEX_REGISTRY", (Folder().Path() + "/registry.ini").c_str(), 1);
    return Folder().Path();
  }();
  return path;
}

std::string WriteBenchFile(const std::string& name, std::string_view bytes) {
  BenchFolder();
  return Folder().Write(name, bytes);
}

namespace {
std::unique_ptr<TIdeHost>& HostSlot() {
  static std::unique_ptr<TIdeHost> host;
  return host;
}
// Units open in the shared host; forgotten when it stops.
std::map<int, std::unique_ptr<HostUnit>>& Units() {
  static std::map<int, std::unique_ptr<HostUnit>> units;
  return units;
}
}  // namespace

TIdeHost& SharedHost() {
  auto& host = HostSlot();
  if (!host) {
    BenchFolder();
    host = std::make_unique<TIdeHost>();
    host->Start();
    host->LoadDefaultPackages(PackageDir());
  }
  return *host;
}

void StopSharedHost() {
  Units().clear();
  HostSlot().reset();  // stops it
}

const HostUnit& GeneratedHostUnit(int lineCount) {
  auto& unit = Units()[lineCount];
  if (!unit) {
    auto made = std::make_unique<HostUnit>();
    made->Source = GenerateUnit(lineCount);
    const std::string file = WriteBenchFile("Generated" + std::to_string(lineCount) + ".pas", made->Source.Text);
    made->Path = SharedHost().OpenFile(file);
    made->BaselineNs = TextBaselineNs(made->Source.Text);
    // Filled last: a throw above leaves the slot null, and the next call builds again.
    unit = std::move(made);
  }
  return *unit;
}
