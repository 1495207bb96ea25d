// The main of every test program. A program whose tests were all skipped
// (GTEST_SKIP: a tool it needs is not installed) ends with status 77, which
// CTest reports as "Skipped" rather than "Passed"; any failure still fails.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (status == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) return 77;
  return status;
}
