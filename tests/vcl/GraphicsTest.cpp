// Icons and the accounting of their handles.
#include <gtest/gtest.h>

#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

namespace {

TEST(Icon, HandlesAreMadeOnDemandAndFreedOnceByWhoeverOwnsThem) {
  // The counts belong to the whole process, so the test compares with their values at the start
  // instead of with zero.
  const int live = LiveIconHandles();
  const int errors = IconHandleErrors();
  HICON given = 0;
  {
    TIcon icon;
    EXPECT_TRUE(icon.Empty());
    EXPECT_FALSE(icon.HandleAllocated());
    const HICON h = icon.GetHandle();
    EXPECT_NE(h, 0u);
    EXPECT_EQ(icon.GetHandle(), h);
    EXPECT_EQ(LiveIconHandles(), live + 1);
    given = icon.ReleaseHandle();
    EXPECT_EQ(given, h);
    // After the first release the icon has no handle left, so a second one answers 0 and creates
    // nothing.
    EXPECT_EQ(icon.ReleaseHandle(), 0u);
  }
  EXPECT_EQ(LiveIconHandles(), live + 1);  // released: the icon did not free it
  EXPECT_TRUE(DestroyIcon(given));
  EXPECT_EQ(LiveIconHandles(), live);
  EXPECT_FALSE(DestroyIcon(given));  // freed twice: counted
  EXPECT_FALSE(DestroyIcon(0));
  // The second free of the same handle and the free of 0 each count as one error.
  EXPECT_EQ(IconHandleErrors(), errors + 2);
  {
    TIcon owned;
    owned.GetHandle();
  }
  EXPECT_EQ(LiveIconHandles(), live);
  EXPECT_EQ(IconHandleErrors(), errors + 2);
}

TEST(Icon, AssignCopiesTheImageAndNotTheHandle) {
  const int live = LiveIconHandles();
  TIcon a, b;
  a.SetData("image");
  const HICON ha = a.GetHandle();
  b.GetHandle();
  b.Assign(a);
  EXPECT_EQ(b.Data(), "image");
  EXPECT_FALSE(b.HandleAllocated());  // its old handle was freed
  EXPECT_NE(b.GetHandle(), ha);
  // The two handles are a's first one and the one b has just made from the copied image. If b
  // shared a's handle, both icons would free it.
  EXPECT_EQ(LiveIconHandles(), live + 2);
}

}  // namespace
