// Building an expert module from its stored form, and CreateAndRegister's
// all-or-nothing outcome.

#include <gtest/gtest.h>

#include "FakeMenuHost.h"
#include "TestExperts.h"
#include "ToolkitTestSupport.h"
#include "toolkit/Wex.h"
#include "vcl/Forms.h"

namespace {

// Runs CreateAndRegister against the fake host, from a form registered as a resource to the
// finished module and the expert the host sees. Most tests register a form under the class name in
// capitals, create the module and then read it back through its own getters or through Experts.
// The fixture collects what reaches Application->OnException in Reported, which separates a
// handler's exception from one that ends the construction. The failure tests check the other side:
// the caller's variable is untouched and no expert object is left.
class WexConstructionTest : public TFakeHostTest {
 protected:
  void SetUp() override {
    TFakeHostTest::SetUp();
    // The lambda captures the fixture, so it must not stay installed longer than the fixture
    // lives; TearDown takes it out first.
    Application->OnException = [this](TObject* sender, const std::string& message) {
      Reported.push_back({sender, message});
    };
  }
  void TearDown() override {
    Application->OnException = nullptr;
    // Destroys the modules while the test forms and the fake host still exist; the base fixture is
    // taken down last.
    ReleaseExperts();
    ClearTestForms();
    TFakeHostTest::TearDown();
  }

  struct TReport {
    TObject* Sender;
    std::string Message;
  };
  std::vector<TReport> Reported;
};

TEST_F(WexConstructionTest, StoredPropertiesAndTheFollowingRules) {
  struct Row {
    const char* name;
    const char* defaultAuthor;
    std::string form;
    const char* author, *idString, *expertName, *menuText, *storedAuthor;
  };
  // The second and third rows load the same form and differ only in the default author. With none
  // stored, 'Jane' gives the IDString Jane.TestExpert; with Joe stored, IDString ends up empty. In
  // both, Jane becomes the new default.
  const Row rows[] = {
      {"no author anywhere: everything follows the name", "",
       FormText({"object TestExpert: TTestExpert", "end"}), "", "TestExpert", "TestExpert", "TestExpert", ""},
      {"stored author: IDString follows it and it becomes the default", "",
       FormText({"object TestExpert: TTestExpert", "  Author = 'Jane'", "end"}), "Jane", "Jane.TestExpert",
       "TestExpert", "TestExpert", "Jane"},
      {"default author: IDString does not follow the first name", "Joe",
       FormText({"object TestExpert: TTestExpert", "  Author = 'Jane'", "end"}), "Jane", "", "TestExpert",
       "TestExpert", "Jane"},
      {"stored IDString wins over the author applied before it", "Joe",
       FormText({"object TestExpert: TTestExpert", "  Author = 'Jane'", "  IDString = 'jane.tools.test'", "end"}),
       "Jane", "jane.tools.test", "TestExpert", "TestExpert", "Jane"},
      {"stored texts stop following", "",
       FormText({"object TestExpert: TTestExpert", "  ExpertName = 'Test expert'", "  MenuText = '&Test'", "end"}),
       "", "TestExpert", "Test expert", "&Test", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Written anew for each row, since loading a form with an Author changes the default: the
    // second row leaves Jane in the store.
    Registry->SetDefaultAuthor(row.defaultAuthor);
    RegisterTestForm("TTESTEXPERT", row.form);
    // Starts as null in each row, so the check after the call proves that this very call set it.
    TTestExpert* module = nullptr;
    TWexModule::CreateAndRegister(module);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Name(), "TestExpert");
    EXPECT_EQ(module->Author(), row.author);
    EXPECT_EQ(module->IDString(), row.idString);
    EXPECT_EQ(module->ExpertName(), row.expertName);
    EXPECT_EQ(module->GetMenuText(), row.menuText);
    EXPECT_EQ(Registry->DefaultAuthor(), row.storedAuthor);
    // Destroys this row's module before the next row registers another form under the same
    // resource name.
    ReleaseExperts();
  }
}

TEST_F(WexConstructionTest, StoredExpertPropertiesAndHandlersReachTheHost) {
  RegisterTestForm("TTESTEXPERT", FormText({
                                      "object TestExpert: TTestExpert",
                                      "  Comment = 'A test'",
                                      "  MenuState = [esEnabled]",
                                      "  MenuText = 'Test'",
                                      "  Page = 'Tests'",
                                      "  Style = esAddIn",
                                      "  OnExecute = Executed",
                                      "  OnMenuState = AddChecked",
                                      "  OnMenuText = StarText",
                                      "end",
                                  }));
  TTestExpert* module = nullptr;
  TWexModule::CreateAndRegister(module);
  // An assertion rather than an expectation, because the next line indexes the list.
  ASSERT_EQ(Experts.size(), 1u);
  TIExpert& expert = *Experts[0];
  EXPECT_EQ(expert.GetComment(), "A test");
  EXPECT_EQ(expert.GetPage(), "Tests");
  EXPECT_EQ(expert.GetStyle(), esAddIn);
  // The stored MenuState holds esEnabled alone; esChecked is added by the OnMenuState handler when
  // the host asks. The menu text works alike: 'Test' comes back from OnMenuText as '*Test'.
  EXPECT_EQ(expert.GetState(), (TExpertState{esEnabled, esChecked}));
  EXPECT_EQ(expert.GetMenuText(), "*Test");
  expert.Execute();
  // Comparing with a one-element list checks both that the handler ran once and that its sender
  // was the module.
  EXPECT_EQ(module->Executions, std::vector<TObject*>{module});
}

TEST_F(WexConstructionTest, OnCreateRunsOnceAndItsExceptionGoesToTheApplication) {
  RegisterTestForm("TTESTEXPERT", FormText({"object TestExpert: TTestExpert", "  OnCreate = ModuleCreated", "end"}));
  TTestExpert* module = nullptr;
  TWexModule::CreateAndRegister(module);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Created, std::vector<TObject*>{module});
  // The first module goes before the second form is registered, so the checks below concern the
  // failing handler alone.
  ReleaseExperts();

  RegisterTestForm("TTESTEXPERT", FormText({"object TestExpert: TTestExpert", "  OnCreate = CreateFails", "end"}));
  module = nullptr;
  TWexModule::CreateAndRegister(module);
  ASSERT_NE(module, nullptr) << "the module is still created";
  EXPECT_TRUE(module->Registered());
  // One report for the whole test: the first module's handler raised nothing, and the second one's
  // exception went to the application instead of leaving CreateAndRegister.
  ASSERT_EQ(Reported.size(), 1u);
  EXPECT_EQ(Reported[0].Sender, module);
  EXPECT_EQ(Reported[0].Message, "create handler failed");
}

TEST_F(WexConstructionTest, TheModuleClassItselfLoadsNothing) {
  RegisterTestForm("TWEXMODULE", FormText({"object Stored: TWexModule", "  Author = 'Jane'", "end"}));
  TWexModule* module = nullptr;
  TWexModule::CreateAndRegister(module);
  ASSERT_NE(module, nullptr);
  // Had the registered form been read, the name would be Stored and the author Jane.
  EXPECT_EQ(module->Name(), "");
  EXPECT_EQ(module->Author(), "");
}

TEST_F(WexConstructionTest, ADesignedModuleLoadsNoForm) {
  TComponent designer(nullptr);
  designer.SetDesigning(true);
  // Outside a designer the same class fails with a resource error, as the first row of the next
  // test shows.
  auto* module = New<TFormlessExpert>(&designer);  // no form, and none asked for
  EXPECT_EQ(module->Name(), "");
  EXPECT_EQ(LiveHostObjects("TIMenuItemIntf"), TreeItems());
}

// Each row fails the construction; the caller's variable keeps its value,
// nothing is registered and every host reference comes back.
TEST_F(WexConstructionTest, FailedConstructionLeavesNothingBehind) {
  struct Row {
    const char* name;
    TClass cls;
    std::string form;
    // Left empty where just the failure matters and the wording is not checked.
    std::string message;
    bool storeFails = false;
  };
  // In the second row FirstItem is already in the menu when BadItem fails, so the construction
  // ends halfway. In the third, the failure comes from storing Jane as the default author.
  const Row rows[] = {
      {"derived class without a stored form", TFormlessExpert::StaticClass(), "",
       "Resource TFormlessExpert not found"},
      {"menu item naming a missing IDE item", TTestExpert::StaticClass(),
       FormText({"object TestExpert: TTestExpert", "  object FirstItem: TWexMenuItem", "    InsertAction = iaChild",
                 "    InsertName = 'HelpMenu'", "  end", "  object BadItem: TWexMenuItem",
                 "    InsertName = 'NoSuchMenu'", "  end", "end"}),
       "Cannot find menu item: NoSuchMenu"},
      {"stored author the store refuses", TTestExpert::StaticClass(),
       FormText({"object TestExpert: TTestExpert", "  Author = 'Jane'", "end"}), "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The first row has no form to register; its class is expected to fail for that very reason.
    if (!row.form.empty()) RegisterTestForm("TTESTEXPERT", row.form);
    TTempRegistry::SetFailWrites(row.storeFails);
    // A marker that is neither null nor a module, so that a call which cleared the variable would
    // be noticed as well as one which set it.
    TWexModule* const before = reinterpret_cast<TWexModule*>(&Log);  // never dereferenced
    TWexModule* ref = before;
    try {
      TWexModule::CreateAndRegister(row.cls, ref);
      ADD_FAILURE() << "construction did not fail";
    } catch (const Exception& e) {
      if (!row.message.empty()) {
        EXPECT_EQ(e.Message(), row.message);
      }
    }
    // Reached after a caught exception and after an unexpected success alike. The switch is
    // static, so left on it would also fail the writes of later rows.
    TTempRegistry::SetFailWrites(false);
    EXPECT_EQ(ref, before);
    EXPECT_TRUE(Experts.empty());
    EXPECT_EQ(LiveHostObjects("TIExpert"), 0);
    // Equal counts mean one reference per item, the one the tree holds itself.
    EXPECT_EQ(TreeReferences(), TreeItems()) << "a menu reference was kept";
  }
  // The item that the first menu item had inserted stays in the IDE menu.
  EXPECT_EQ(Item("HelpMenu").Child(0)->GetName(), "FirstItem");
}

TEST_F(WexConstructionTest, ErrorInTheStoredFormPassesOn) {
  RegisterTestForm("TTESTEXPERT", FormText({"object TestExpert: TTestExpert", "  NoSuchProperty = 1", "end"}));
  TTestExpert* ref = nullptr;
  // The reader's own exception type reaches the caller unchanged, where an exception from OnCreate
  // would have gone to the application.
  EXPECT_THROW(TWexModule::CreateAndRegister(ref), EReadError);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(LiveHostObjects("TIExpert"), 0);
}

}  // namespace
