// Reference counting of host objects, the holder, and expert registration
// without a host.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ota/ToolsAPI.h"

namespace {

// A host object that records its destruction.
class TProbe : public TIEditReader {
 public:
  explicit TProbe(int* destroyed) : destroyed_(destroyed) {}
  int GetText(int, char*, int) override { return 0; }

 protected:
  // The destructor is protected here, so a test cannot delete a probe directly. It ends through
  // Release or TInterface::Free, which is the path under test.
  ~TProbe() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

// googletest builds a new fixture for each test, so destroyed starts at 0 every time. The probes
// hold a pointer to it and must therefore die before the fixture does.
class TInterfaceTest : public testing::Test {
 protected:
  // Checks after each test that no host object is left alive, so a leaked reference fails the test
  // that leaked it.
  void TearDown() override { EXPECT_EQ(LiveHostObjects(), 0); }
  int destroyed = 0;
};

TEST_F(TInterfaceTest, CountsLiveObjectsByKindUntilTheLastRelease) {
  TProbe* p = new TProbe(&destroyed);
  EXPECT_EQ(p->RefCount(), 1);
  EXPECT_STREQ(p->Kind(), "TIEditReader");
  EXPECT_EQ(LiveHostObjects("TIEditReader"), 1);
  EXPECT_EQ(LiveHostObjectsByKind(), (std::map<std::string, int>{{"TIEditReader", 1}}));
  EXPECT_EQ(p->AddRef(), 2);
  EXPECT_EQ(p->Release(), 1);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(p->Release(), 0);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(LiveHostObjects("TIEditReader"), 0);
  EXPECT_TRUE(LiveHostObjectsByKind().empty());
}

TEST_F(TInterfaceTest, FreeOfNoneDoesNothingAndFreeOfADeadObjectIsCountedNotTouched) {
  // The error count is compared with this starting value and not with 0, so errors counted earlier
  // in the same process do not matter.
  int errors = HostReferenceErrors();
  TInterface::Free(nullptr);
  EXPECT_EQ(HostReferenceErrors(), errors);
  TProbe* p = new TProbe(&destroyed);
  TInterface::Free(p);
  EXPECT_EQ(destroyed, 1);
  TInterface::Free(p);   // a second release: detected without dereferencing
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(HostReferenceErrors(), errors + 1);
}

TEST_F(TInterfaceTest, HolderAdoptsRetainsMovesAndDetaches) {
  TProbe* p = new TProbe(&destroyed);
  {
    // Adopt takes over the reference that new created, and Retain adds one of its own, which makes
    // 1 + 1 = 2.
    Ref<TIEditReader> adopted = Ref<TIEditReader>::Adopt(p);
    Ref<TIEditReader> retained = Ref<TIEditReader>::Retain(p);
    EXPECT_EQ(p->RefCount(), 2);
    Ref<TInterface> moved = std::move(retained);   // to a base holder
    EXPECT_FALSE(retained);
    EXPECT_EQ(p->RefCount(), 2);
    // Detach gives up the pointer without releasing it. The reference travels on in handedOn until
    // Adopt takes it over, again without adding one.
    TIEditReader* handedOn = adopted.Detach();
    EXPECT_FALSE(adopted);
    Ref<TIEditReader> again = Ref<TIEditReader>::Adopt(handedOn);
    // The count goes from 2 to 1 and the last reference is in moved. Leaving the block releases
    // that one, which is why destroyed is 1 only after the brace.
    again = Ref<TIEditReader>();   // assignment releases what it held
    EXPECT_EQ(p->RefCount(), 1);
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(Ref<TIEditReader>::Adopt(nullptr));
  EXPECT_FALSE(Ref<TIEditReader>::Retain(nullptr));
}

TEST_F(TInterfaceTest, HolderReleasesWhenAnExceptionPasses) {
  // The throw leaves the lambda while r still holds the only reference, so stack unwinding has to
  // run the holder's destructor and destroy the probe.
  auto use = [&] {
    Ref<TIEditReader> r = Ref<TIEditReader>::Adopt(new TProbe(&destroyed));
    throw std::runtime_error("passing");
  };
  EXPECT_THROW(use(), std::runtime_error);
  EXPECT_EQ(destroyed, 1);
}

class TCountedExpert : public TIExpert {
 public:
  explicit TCountedExpert(int* destroyed) : destroyed_(destroyed) {}
  std::string GetName() override { return "n"; }
  std::string GetAuthor() override { return ""; }
  std::string GetComment() override { return ""; }
  std::string GetPage() override { return ""; }
  HICON GetGlyph() override { return 0; }
  TExpertStyle GetStyle() override { return esAddIn; }
  TExpertState GetState() override { return {}; }
  std::string GetIDString() override { return "n"; }
  std::string GetMenuText() override { return ""; }
  void Execute() override {}

 protected:
  ~TCountedExpert() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST_F(TInterfaceTest, RegisterLibraryExpertWithoutAHostReleasesTheExpert) {
  ASSERT_EQ(ToolServices, nullptr);
  // RegisterLibraryExpert takes over the caller's reference even when it answers false. The test
  // must not free the expert afterwards.
  EXPECT_FALSE(RegisterLibraryExpert(new TCountedExpert(&destroyed)));
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(RegisterLibraryExpert(nullptr));
}

TEST_F(TInterfaceTest, RegisterLibraryExpertHandsTheReferenceToTheRegistrar) {
  TIExpert* received = nullptr;
  SetExpertRegistrar([&](TIExpert* e) {
    received = e;
    return true;
  });
  TCountedExpert* expert = new TCountedExpert(&destroyed);
  EXPECT_TRUE(RegisterLibraryExpert(expert));
  // The registrar captures the local variable received by reference. It is removed here so that no
  // later registration can call it once this test has returned.
  SetExpertRegistrar(nullptr);
  EXPECT_EQ(received, expert);
  EXPECT_EQ(expert->RefCount(), 1);   // the registrar's now
  TInterface::Free(received);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
