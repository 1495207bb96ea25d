// Replays a fuzz target's seeds and kept findings through the target's own
// checks, in the ordinary build (any compiler, with or without sanitizers),
// so that every finding stays fixed. A broken check aborts the test with the
// property and the input's file name on stderr.
//
// WEX_REPLAY_TARGET names the target; its inputs are tests/fuzz/corpus/<target>/
// and tests/fuzz/regressions/inputs/<target>/.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "build_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Inputs() {
  const fs::path root = fs::path(TestSourceDir()) / "tests" / "fuzz";
  std::vector<fs::path> files;
  for (const fs::path& dir : {root / "corpus" / WEX_REPLAY_TARGET, root / "regressions" / "inputs" / WEX_REPLAY_TARGET}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzReplay, EverySeedAndKeptFindingPassesTheTargetsChecks) {
  if (LLVMFuzzerInitialize != nullptr) {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_EQ(LLVMFuzzerInitialize(&argc, &argv), 0);
  }
  const std::vector<fs::path> files = Inputs();
  ASSERT_FALSE(files.empty()) << "no seeds for " << WEX_REPLAY_TARGET;
  for (const fs::path& file : files) {
    std::fprintf(stderr, "replaying %s\n", file.c_str());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

}  // namespace
