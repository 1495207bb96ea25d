// wexhost under a limit of its address space (RLIMIT_AS, `ulimit -v`), on a
// unit large enough to be read in parts on several threads. Whatever the
// limit, a run either does the job, with the output of a run without a
// limit, or ends with status 1 or 2 and a message; it is never ended by a
// signal or by the C library (status 127, "cannot allocate memory for
// thread-local data"), which is what becomes of a thread that cannot get the
// memory of its first throw.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "build_paths.h"

#if defined(__SANITIZE_ADDRESS__)
#define WEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WEX_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

constexpr int kClasses = 18000;

// About 4.8 MB: classes with two methods each, their bodies, and a last
// class whose method has no body yet. Returns the 1-based line of that
// method's declaration.
int WriteUnit(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "unit U;\n\ninterface\n\ntype\n";
  int line = 5;
  for (int i = 0; i < kClasses; ++i) {
    out << "  TC" << i << " = class\n  private\n    FValue: Integer;\n  public\n    procedure Run" << i
        << "(A: Integer);\n    function Get" << i << ": Integer;\n  end;\n\n";
    line += 8;
  }
  out << "  TLast = class\n  public\n    procedure Fresh(A: Integer);\n  end;\n\nimplementation\n\n";
  const int fresh = line + 3;
  for (int i = 0; i < kClasses; ++i)
    out << "procedure TC" << i << ".Run" << i << "(A: Integer);\nbegin\n  FValue := A + 1;\nend;\n\nfunction TC" << i
        << ".Get" << i << ": Integer;\nbegin\n  Result := FValue;\nend;\n\n";
  out << "end.\n";
  return fresh;
}

class AddressSpace : public testing::Test {
 protected:
  void SetUp() override {
#ifdef WEX_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer maps more than any limit here allows";
#endif
    char pattern[] = "/tmp/wex-address-space-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    line_ = WriteUnit(folder_ + "/U.pas");
    ASSERT_GT(std::filesystem::file_size(folder_ + "/U.pas"), std::uintmax_t{4} << 20);
  }
  void TearDown() override {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  TChildResult Run(long limitMiB) {
    return RunChild({TestWexhost(), "run", "U.pas", "--line", std::to_string(line_), "--click", "Complete Method",
                     "--diff"},
                    folder_, {"WEX_REGISTRY=" + folder_ + "/registry.ini"}, 300, limitMiB << 20);
  }

  std::string folder_;
  int line_ = 0;
};

TEST_F(AddressSpace, AReadInPartsThatCannotHaveItsThreadsMemoryEndsNormally) {
  const TChildResult free = Run(0);
  ASSERT_EQ(free.Status, 0) << free.Err;
  ASSERT_NE(free.Out.find("+procedure TLast.Fresh(A: Integer);"), std::string::npos) << free.Out;

  // From room for every thread down to too little for the unit itself.
  for (const long limitMiB : {600L, 400L, 300L, 260L, 230L, 200L, 180L, 160L, 140L, 120L, 100L, 80L}) {
    SCOPED_TRACE("address space limited to " + std::to_string(limitMiB) + " MiB");
    const TChildResult r = Run(limitMiB);
    ASSERT_FALSE(r.Killed) << "wexhost did not end";
    EXPECT_EQ(r.Signal, 0) << "wexhost was ended by a signal: " << r.Err;
    EXPECT_TRUE(r.Status == 0 || r.Status == 1 || r.Status == 2) << "status " << r.Status << ": " << r.Err;
    if (r.Status == 0) {
      EXPECT_EQ(r.Out, free.Out) << "a run that did the job did another one";
    } else {
      EXPECT_FALSE(r.Err.empty()) << "a failure without a message";
    }
  }
}

}  // namespace
