#include "vcl/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const void* At(std::uintptr_t address) { return reinterpret_cast<const void*>(address); }

TEST(LargeBlocksTest, HoldsHugePageOnlyWithAWholeAlignedPageInside) {
  constexpr std::uintptr_t kPage = 2 << 20;
  struct TCase {
    std::uintptr_t Start;
    std::size_t Size;
    bool Holds;
  } cases[] = {
      {kPage, kPage, true},                  // exactly one page
      {kPage, kPage - 1, false},             // one byte short
      {kPage + 1, kPage, false},             // shifted by one
      {kPage - 4096, kPage + 4096, true},    // starts a little before a page
      {kPage + 1, 2 * kPage - 1, true},      // ends right at the next page's end
      {kPage + 1, 2 * kPage - 2, false},     // ends one byte before it
      {0x1000, 0, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(HoldsHugePage(At(c.Start), c.Size), c.Holds) << std::hex << c.Start << " + " << c.Size;
}

TEST(LargeBlocksTest, ReserveLargeLeavesABlockOfTwoToFourMiBHoldingAHugePage) {
  for (std::size_t size : {kHugePageBytes, kHugePageBytes + 700'000, 2 * kHugePageBytes - 1}) {
    std::string text;
    ReserveLarge(text, size);
    EXPECT_GE(text.capacity(), size);
    EXPECT_TRUE(HoldsHugePage(text.data(), text.capacity())) << size;
    std::vector<int> starts;
    ReserveLarge(starts, size / sizeof(int));
    EXPECT_TRUE(HoldsHugePage(starts.data(), starts.capacity() * sizeof(int))) << size;
  }
  // A smaller block is reserved as asked.
  std::string small;
  ReserveLarge(small, 100'000);
  EXPECT_GE(small.capacity(), 100'000u);
  EXPECT_LT(small.capacity(), 100'000u + kHugePageBytes);
}

}  // namespace
