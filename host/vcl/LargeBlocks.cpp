#include "vcl/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>

void AdviseHugePages(const void* data, std::size_t size) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  if (size < 2 * kHugePage) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
  if (last <= first) return;
  // Only pages inside the block are advised, so no neighbour is affected; the
  // answer is ignored (a kernel without huge pages just keeps small ones).
  (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
