#include "vcl/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

struct THugeRange {
  std::uintptr_t First = 0, Last = 0;  // the aligned pages inside: [First, Last)
};

THugeRange HugePagesIn(const void* data, std::size_t size) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  return {(start + kHugePageBytes - 1) & ~(kHugePageBytes - 1), (start + size) & ~(kHugePageBytes - 1)};
}

}  // namespace

bool HoldsHugePage(const void* data, std::size_t size) {
  const THugeRange range = HugePagesIn(data, size);
  return range.Last > range.First;
}

void AdviseHugePages(const void* data, std::size_t size) {
  if (size < kHugePageBytes) return;
  const THugeRange range = HugePagesIn(data, size);
  if (range.Last <= range.First) return;
  // Only pages inside the block are advised, so no neighbour is affected; the
  // answer is ignored (a kernel without huge pages just keeps small ones).
  (void)::madvise(reinterpret_cast<void*>(range.First), range.Last - range.First, MADV_HUGEPAGE);
}
