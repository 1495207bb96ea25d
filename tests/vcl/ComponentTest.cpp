// Components: ownership (also when construction fails), names, state.
#include <gtest/gtest.h>

#include "TestComponents.h"

namespace {

TEST(Component, OwnerDestroysWhatItOwnsAndADeletedChildLeavesIt) {
  {
    // The inner scope ends the owner's life before the final count. The owner is a plain
    // TComponent and is not in that count.
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* a = New<TTestItem>(owner.get());
    auto* b = New<TTestItem>(owner.get());
    // It belongs to a, so the owner's count stays at 2. After b is deleted the live count is 2 as
    // well: a and this grandchild.
    New<TTestItem>(a);  // a grandchild
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(a->Owner(), owner.get());
    delete b;
    ASSERT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->Components(0), a);
    EXPECT_EQ(LiveTestComponents(), 2);
  }
  EXPECT_EQ(LiveTestComponents(), 0);
}

TEST(Component, OwnedComponentsAreDestroyedLastInsertedFirst) {
  // The log is declared before the owner's scope because the destructors write to it while the
  // owner is going away.
  std::vector<std::string> order;
  struct TNoted : TComponent {
    TNoted(TComponent* o, std::vector<std::string>* log, std::string n) : TComponent(o), log_(log), n_(std::move(n)) {}
    ~TNoted() override { log_->push_back(n_); }
    std::vector<std::string>* log_;
    std::string n_;
  };
  {
    TComponent owner(nullptr);
    // The pointer is not kept: passing the owner to the constructor hands the object over, and the
    // owner deletes it.
    new TNoted(&owner, &order, "a");
    new TNoted(&owner, &order, "b");
    new TNoted(&owner, &order, "c");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(Component, ConstructionFailingHalfWayLeavesNothingBehind) {
  TComponent owner(nullptr);
  // The owner may already have the component in its list when the constructor throws, so the
  // failure has to take it out again. Otherwise the owner would later delete an object that is
  // gone. The same is checked for a failing module and for creation through the class reference.
  EXPECT_THROW(New<TThrowingItem>(&owner), EComponentError);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_THROW(New<TFailingModule>(&owner), EComponentError);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_THROW(TFailingModule::StaticClass()->CreateInstance(&owner), EComponentError);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(LiveTestComponents(), 0);
}

TEST(Component, SetNameRejectsInvalidAndDuplicateNames) {
  TComponent owner(nullptr);
  auto* a = New<TTestItem>(&owner);
  auto* b = New<TTestItem>(&owner);
  a->SetName("Alpha");
  struct TCase {
    const char* name;
    std::string newName;
    const char* error;  // nullptr: accepted
  };
  const TCase cases[] = {
      {"valid", "Beta_2", nullptr},
      {"empty is allowed", "", nullptr},
      {"leading digit", "2b", "'2b' is not a valid component name"},
      {"space", "a b", "'a b' is not a valid component name"},
      {"duplicate", "Alpha", "A component named Alpha already exists"},
      {"duplicate ignoring case", "ALPHA", "A component named ALPHA already exists"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a known name, so a refused name can be shown to have left the old one
    // in place.
    b->SetName("Before");
    if (c.error == nullptr) {
      b->SetName(c.newName);
      EXPECT_EQ(b->Name(), c.newName);
    } else {
      try {
        b->SetName(c.newName);
        // ADD_FAILURE notes the failure and goes on, so the remaining rows still run.
        ADD_FAILURE() << "accepted " << c.newName;
      } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), c.error);
      }
      EXPECT_EQ(b->Name(), "Before");
    }
  }
  // The duplicate check has to pass over the component being renamed, or changing the case of a
  // name would collide with itself.
  a->SetName("alpha");  // its own name in another case
  EXPECT_EQ(a->Name(), "alpha");
  EXPECT_EQ(owner.FindComponent("ALPHA"), a);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, DesigningStateComesFromTheOwnerAndReachesOwnedComponents) {
  TComponent owner(nullptr);
  auto* a = New<TTestItem>(&owner);
  // The state travels in two ways: setting it on the owner passes it to a, which exists already,
  // and b takes it from the owner when it is created afterwards.
  owner.SetDesigning(true);
  EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
  auto* b = New<TTestItem>(&owner);
  EXPECT_TRUE(b->ComponentState().Contains(csDesigning));
  owner.SetDesigning(false);
  EXPECT_FALSE(b->ComponentState().Contains(csDesigning));
}

TEST(Component, IndexOutsideTheComponentsRaises) {
  TComponent owner(nullptr);
  New<TTestItem>(&owner);
  try {
    // With one component the valid index is 0, so 1 is the first one past the end. The message
    // carries the index that was asked for.
    owner.Components(1);
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (1)");
  }
  EXPECT_THROW(owner.Components(-1), EComponentError);
}

TEST(Component, DeletingAComponentClearsTheOwnersPublishedField) {
  TTestModule module(nullptr);
  module.First = New<TTestItem>(&module);
  // The name is the same as that of the published field. Deleting the component sets the field to
  // null, so the module does not keep a pointer to freed memory.
  module.First->SetName("First");
  delete module.First;
  EXPECT_EQ(module.First, nullptr);
}

TEST(Component, InsertComponentMovesOwnershipAndChecksTheName) {
  TComponent a(nullptr), b(nullptr);
  auto* x = New<TTestItem>(&a);
  x->SetName("X");
  auto* other = New<TTestItem>(&b);
  other->SetName("X");
  // The new owner already has an X. The name is checked before ownership changes, so after the
  // refusal x still belongs to a and not to neither of them.
  EXPECT_THROW(b.InsertComponent(x), EComponentError);
  EXPECT_EQ(x->Owner(), &a);
  other->SetName("Y");
  b.InsertComponent(x);
  EXPECT_EQ(x->Owner(), &b);
  EXPECT_EQ(a.ComponentCount(), 0);
  EXPECT_EQ(b.ComponentCount(), 2);
}

TEST(DataModule, OnCreateExceptionGoesToTheApplicationAndConstructionGoesOn) {
  std::vector<std::string> reported;
  // Application is shared by all tests and the handler captures a local vector by reference, so it
  // is taken off again before this test ends.
  Application->OnException = [&](TObject* sender, const std::string& message) {
    reported.push_back(message + (sender != nullptr ? " from " + sender->ClassName() : std::string()));
  };
  struct TCreating : TDataModule {
    explicit TCreating(TComponent* o) : TDataModule(o) {
      // The handler is set in the constructor because New fires OnCreate once the object is
      // complete. Its exception is reported and New still returns the module.
      OnCreate = TNotifyEvent::FromFunction(this, [](TObject*) { throw Exception("boom"); });
    }
  };
  std::unique_ptr<TCreating> m(New<TCreating>(nullptr));  // TDataModule's own class: no form
  Application->OnException = nullptr;
  // TCreating brings no class information of its own, so ClassName answers with the name of its
  // base.
  EXPECT_EQ(reported, (std::vector<std::string>{"boom from TDataModule"}));
}

TEST(DataModule, ADerivedModuleWithoutAStoredFormRaisesResourceNotFound) {
  try {
    // New constructs the module and then reads its form. When no form is found the finished module
    // has to be destroyed again, which the live count below confirms.
    New<TTestModule>(nullptr);
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource TTestModule not found");
  }
  EXPECT_EQ(LiveTestComponents(), 0);
  // CreateNew reads nothing and raises nothing.
  TTestModule plain(nullptr);
  EXPECT_EQ(plain.ComponentCount(), 0);
}

TEST(Application, HandleExceptionWithoutHandlerWritesTheMessageToStderr) {
  testing::internal::CaptureStderr();
  try {
    throw EConvertError("bad thing");
  } catch (...) {
    // The message is not passed in: HandleException takes it from the exception being handled, so
    // it has to be called inside the catch block.
    Application->HandleException(nullptr);
  }
  Application->HandleException(nullptr);  // outside a catch: nothing
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad thing\n");
}

}  // namespace
