// The expert module on its own: the rules that keep ExpertName, MenuText and
// IDString following the name and the author, the default author in the
// settings store, the readers' handlers, the adapter's answers and the
// ownership between module and adapter.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FakeMenuHost.h"
#include "ToolkitTestSupport.h"
#include "toolkit/Wex.h"
#include "vcl/Graphics.h"

namespace {

// A module holder for tests that build a bare TWexModule by code.
struct TModuleDeleter {
  void operator()(TWexModule* m) const { delete m; }
};
using TModulePtr = std::unique_ptr<TWexModule, TModuleDeleter>;

// Calls in these tests leave owner null, so the returned pointer is what deletes the module. Tests
// where the host or a designer ends the module's life use New directly, since a second delete
// would follow otherwise.
TModulePtr NewModule(TComponent* owner = nullptr) { return TModulePtr(New<TWexModule>(owner)); }

// The tests look at the module from three sides: its own properties, the adapter the host sees,
// and what ends up in Registry and Experts.
class WexModuleTest : public TFakeHostTest {};

// A text follows a change as long as it still equals what the old name and author gave. IDString
// is the author, a dot and the name, or the name alone when the author is empty, so emptying the
// author turns Jane.Expert2 back into Expert2.
TEST_F(WexModuleTest, NameAndAuthorSequence) {
  // Each step acts on the same module, starting with an empty default author.
  struct Step {
    const char* name;
    std::function<void(TWexModule&)> act;
    const char* expertName;
    const char* menuText;
    const char* idString;
    const char* storedAuthor;
  };
  const Step steps[] = {
      {"named Expert1", [](TWexModule& m) { m.SetName("Expert1"); }, "Expert1", "Expert1", "Expert1", ""},
      {"author Jane", [](TWexModule& m) { m.SetAuthor("Jane"); }, "Expert1", "Expert1", "Jane.Expert1", "Jane"},
      {"renamed Expert2", [](TWexModule& m) { m.SetName("Expert2"); }, "Expert2", "Expert2", "Jane.Expert2", "Jane"},
      {"author emptied", [](TWexModule& m) { m.SetAuthor(""); }, "Expert2", "Expert2", "Expert2", ""},
  };
  TModulePtr module = NewModule();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // The steps build on each other: each expected row depends on the name and author left by the
    // one before, so they can't be reordered or run alone.
    step.act(*module);
    EXPECT_EQ(module->ExpertName(), step.expertName);
    EXPECT_EQ(module->GetMenuText(), step.menuText);
    EXPECT_EQ(module->IDString(), step.idString);
    EXPECT_EQ(Registry->DefaultAuthor(), step.storedAuthor);
  }
}

// Each row overrides one text and then changes both author and name. The overridden text must stay
// Mine while the other two go on following, which shows that each is tracked separately.
TEST_F(WexModuleTest, TextSetToSomethingElseStopsFollowing) {
  struct Row {
    const char* name;
    std::function<void(TWexModule&)> set;
    const char* expertName;
    const char* menuText;
    const char* idString;
  };
  const Row rows[] = {
      {"ExpertName", [](TWexModule& m) { m.SetExpertName("Mine"); }, "Mine", "Expert2", "Jane.Expert2"},
      {"MenuText", [](TWexModule& m) { m.SetMenuText("Mine"); }, "Expert2", "Mine", "Jane.Expert2"},
      {"IDString", [](TWexModule& m) { m.SetIDString("Mine"); }, "Expert2", "Expert2", "Mine"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The previous row stored Jane as the default author. A new module would start with it, and
    // its IDString would then not follow the first name.
    Registry->SetDefaultAuthor("");
    TModulePtr module = NewModule();
    module->SetName("Expert1");
    row.set(*module);
    // An IDString that still follows goes from Expert1 to Jane.Expert1 here and to Jane.Expert2
    // with the rename below.
    module->SetAuthor("Jane");
    module->SetName("Expert2");
    EXPECT_EQ(module->ExpertName(), row.expertName);
    EXPECT_EQ(module->GetMenuText(), row.menuText);
    EXPECT_EQ(module->IDString(), row.idString);
  }
}

TEST_F(WexModuleTest, NewModuleStartsWithTheDefaultAuthorWithoutWritingIt) {
  Registry->SetDefaultAuthor("Jane");
  TModulePtr module = NewModule();
  EXPECT_EQ(module->Author(), "Jane");
  // Reading the default must not count as an assignment: a write here would mean that merely
  // creating a module touches the settings.
  EXPECT_EQ(TTempRegistry::Writes(), 0);
  // "Jane." is not the empty IDString, so IDString does not follow the first name.
  module->SetName("Expert1");
  // ExpertName and MenuText do follow, because both are still empty like the old name. The author
  // plays no part in them.
  EXPECT_EQ(module->ExpertName(), "Expert1");
  EXPECT_EQ(module->GetMenuText(), "Expert1");
  EXPECT_EQ(module->IDString(), "");
}

// SetAuthor has no shortcut for an unchanged value. The module already says Jane, yet the
// assignment must still replace Someone else in the store.
TEST_F(WexModuleTest, EveryAuthorAssignmentWritesTheStore) {
  TModulePtr module = NewModule();
  module->SetAuthor("Jane");
  Registry->SetDefaultAuthor("Someone else");  // resets the write count
  module->SetAuthor("Jane");                   // the value it already has
  EXPECT_EQ(TTempRegistry::Writes(), 1);
  EXPECT_EQ(Registry->DefaultAuthor(), "Jane");
  module->SetAuthor("Jane");  // the store holds it too: still written (the file may stay as it is)
  EXPECT_EQ(TTempRegistry::Writes(), 2);
}

// Pins the order inside SetAuthor: the author is set first, then the store is written, then
// IDString is brought up to date. A failed write stops it between the last two, so Author is Jane
// while IDString is still Expert1.
TEST_F(WexModuleTest, FailingStoreInSetAuthorKeepsTheNewAuthorButNotTheIDString) {
  TModulePtr module = NewModule();
  module->SetName("Expert1");
  ASSERT_EQ(module->IDString(), "Expert1");
  TTempRegistry::SetFailWrites(true);
  EXPECT_THROW(module->SetAuthor("Jane"), ERegistryException);
  // The switch is static and outlives the module, so it is turned off before anything else can
  // write.
  TTempRegistry::SetFailWrites(false);
  EXPECT_EQ(module->Author(), "Jane");
  EXPECT_EQ(module->IDString(), "Expert1");
}

// The name is checked before any text that follows it is touched. Updating the texts first would
// leave them describing a name the component never got.
TEST_F(WexModuleTest, RejectedRenameChangesNothing) {
  TModulePtr module = NewModule();
  module->SetName("Expert1");
  EXPECT_THROW(module->SetName("not a name"), EComponentError);
  EXPECT_EQ(module->Name(), "Expert1");
  EXPECT_EQ(module->ExpertName(), "Expert1");
  EXPECT_EQ(module->GetMenuText(), "Expert1");
  EXPECT_EQ(module->IDString(), "Expert1");
}

// A rename compares the handler's answer, not the stored text, with the old name. In the second
// row Other is stored, but the handler answers Expert1, so the rename stores Expert2. In the third
// the answer is Expert1! and differs from the name, so the stored Expert1 stays.
TEST_F(WexModuleTest, MenuTextHandlerDecidesTheAnswerAndTheRename) {
  struct Row {
    const char* name;
    const char* storedBefore;                          // MenuText after naming Expert1
    std::function<void(TObject*, std::string&)> handler;
    const char* answerAfter;                           // GetMenuText after renaming to Expert2
    const char* storedAfter;                           // MenuText with the handler taken away
  };
  const Row rows[] = {
      {"handler changes the text: no longer the name", "Expert1",
       [](TObject*, std::string& c) { c = "Changed"; }, "Changed", "Expert1"},
      {"handler answers the name: follows", "Other",
       [](TObject* s, std::string& c) { c = static_cast<TComponent*>(s)->Name() == "Expert1" ? "Expert1" : c; },
       "Expert2", "Expert2"},
      {"handler sees the stored text by reference", "Expert1", [](TObject*, std::string& c) { c += "!"; },
       "Expert1!", "Expert1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModulePtr module = NewModule();
    module->SetName("Expert1");
    // Naming the module has already made MenuText Expert1, so only a row that starts from another
    // text has to set it.
    if (std::string(row.storedBefore) != "Expert1") module->SetMenuText(row.storedBefore);
    module->OnMenuText = TMenuTextEvent::FromFunction(nullptr, row.handler);
    module->SetName("Expert2");
    EXPECT_EQ(module->GetMenuText(), row.answerAfter);
    // The host asks through the adapter and must get the handler's answer too, not the stored
    // text.
    EXPECT_EQ(module->Adapter()->GetMenuText(), row.answerAfter);
    // With the handler gone, GetMenuText shows what is stored. This also proves that the handler's
    // edits went to a copy: Expert1! was answered, but Expert1 is still there.
    module->OnMenuText.Clear();
    EXPECT_EQ(module->GetMenuText(), row.storedAfter);
  }
}

TEST_F(WexModuleTest, RenameWhoseMenuTextHandlerRaisesRenamesNothing) {
  TModulePtr module = NewModule();
  module->SetName("Expert1");
  module->OnMenuText = TMenuTextEvent::FromFunction(nullptr, [](TObject*, std::string&) { throw Exception("no"); });
  // SetName has to ask for the menu text to decide whether it follows, and that runs the handler.
  // It does so before changing anything, so the exception leaves both Name and ExpertName as they
  // were.
  EXPECT_THROW(module->SetName("Expert2"), Exception);
  module->OnMenuText.Clear();
  EXPECT_EQ(module->Name(), "Expert1");
  EXPECT_EQ(module->ExpertName(), "Expert1");
}

TEST_F(WexModuleTest, MenuStateAnswersTheStoredSetUnlessTheHandlerChangesIt) {
  TModulePtr module = NewModule();
  THelperExpert* adapter = module->Adapter();
  EXPECT_EQ(adapter->GetState(), TExpertState{});  // esEnabled is not in a new module's state

  module->SetMenuState(TExpertState{esEnabled});
  EXPECT_EQ(adapter->GetState(), TExpertState{esEnabled});

  TObject* sender = nullptr;
  // The handler receives the stored set and may change it. It adds esChecked to esEnabled, so the
  // host sees both.
  module->OnMenuState = TMenuStateEvent::FromFunction(nullptr, [&](TObject* s, TExpertState& state) {
    sender = s;
    state.Include(esChecked);
  });
  EXPECT_EQ(adapter->GetState(), (TExpertState{esEnabled, esChecked}));
  EXPECT_EQ(sender, module.get());
  module->OnMenuState.Clear();
  // The stored set has not gained esChecked. If it had, one answer's change would still be there
  // at the next call.
  EXPECT_EQ(module->GetMenuState(), TExpertState{esEnabled});
}

// The adapter keeps no copies of the module's properties. That is why the new ExpertName, Later,
// is seen through the same adapter at once.
TEST_F(WexModuleTest, AdapterAnswersFromTheModuleAtEachCall) {
  TModulePtr module = NewModule();
  module->SetName("Expert1");
  module->SetAuthor("Jane");
  module->SetComment("Does things");
  module->SetPage("Experts");
  module->SetStyle(esAddIn);
  THelperExpert* adapter = module->Adapter();
  EXPECT_EQ(adapter->GetName(), "Expert1");
  EXPECT_EQ(adapter->GetAuthor(), "Jane");
  EXPECT_EQ(adapter->GetComment(), "Does things");
  EXPECT_EQ(adapter->GetPage(), "Experts");
  EXPECT_EQ(adapter->GetStyle(), esAddIn);
  EXPECT_EQ(adapter->GetIDString(), "Jane.Expert1");
  EXPECT_EQ(adapter->GetMenuText(), "Expert1");
  module->SetExpertName("Later");
  EXPECT_EQ(adapter->GetName(), "Later");

  std::vector<TObject*> senders;
  module->OnExecute = TNotifyEvent::FromFunction(nullptr, [&](TObject* s) { senders.push_back(s); });
  adapter->Execute();
  // The handler's sender is the module, not the adapter the host called, and it is called exactly
  // once.
  EXPECT_EQ(senders, std::vector<TObject*>{module.get()});
}

// The host can hold an adapter longer than its module lives. Such an adapter has to answer with
// empty values rather than reach for the module.
TEST_F(WexModuleTest, AdapterOfADestroyedModuleAnswersNothing) {
  TModulePtr module = NewModule();
  module->SetName("Expert1");
  module->SetStyle(esAddIn);
  bool executed = false;
  module->OnExecute = TNotifyEvent::FromFunction(nullptr, [&](TObject*) { executed = true; });
  // The second reference keeps the adapter alive when the module gives up its own.
  Ref<THelperExpert> adapter = Ref<THelperExpert>::Retain(module->Adapter());
  module.reset();

  EXPECT_EQ(adapter->Module(), nullptr);
  EXPECT_EQ(adapter->GetName(), "");
  EXPECT_EQ(adapter->GetAuthor(), "");
  EXPECT_EQ(adapter->GetComment(), "");
  EXPECT_EQ(adapter->GetPage(), "");
  EXPECT_EQ(adapter->GetGlyph(), 0u);
  // The module had esAddIn, so esStandard shows that the answer is the fallback and not a
  // remembered value.
  EXPECT_EQ(adapter->GetStyle(), esStandard);
  EXPECT_EQ(adapter->GetState(), TExpertState{});
  EXPECT_EQ(adapter->GetIDString(), "");
  EXPECT_EQ(adapter->GetMenuText(), "");
  // Must be harmless without a module: no handler runs and nothing is raised.
  adapter->Execute();
  EXPECT_FALSE(executed);
}

// Each GetGlyph call hands a handle over to the caller, who must destroy it. The icon makes a new
// one for the next call, so two calls give two different handles.
TEST_F(WexModuleTest, GlyphHandsOverAHandleTheIconNoLongerOwns) {
  TModulePtr module = NewModule();
  const int handlesBefore = LiveIconHandles();
  const int errorsBefore = IconHandleErrors();
  HICON first = module->Adapter()->GetGlyph();
  HICON second = module->Adapter()->GetGlyph();
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_FALSE(module->Icon()->HandleAllocated());
  module.reset();  // the icon goes; the handles it gave up stay
  // Both handles outlive the icon. A count that had not grown by 2 would mean that the icon had
  // destroyed a handle it no longer owned.
  EXPECT_EQ(LiveIconHandles(), handlesBefore + 2);
  EXPECT_TRUE(DestroyIcon(first));
  EXPECT_TRUE(DestroyIcon(second));
  // No new handle errors means that each handle was destroyed exactly once.
  EXPECT_EQ(IconHandleErrors(), errorsBefore);
}

// The module takes over the data, not the object. Its icon pointer stays the same, and a later
// change to the source doesn't reach it.
TEST_F(WexModuleTest, SetIconCopiesAndKeepsTheModulesOwnIcon) {
  TModulePtr module = NewModule();
  TIcon* own = module->Icon();
  TIcon other;
  other.SetData("icon bytes");
  module->SetIcon(&other);
  other.SetData("changed later");
  EXPECT_EQ(module->Icon(), own);
  EXPECT_EQ(module->Icon()->Data(), "icon bytes");
}

TEST_F(WexModuleTest, UnregisteredModuleGivesBackItsAdapter) {
  TModulePtr module = NewModule();
  EXPECT_EQ(LiveHostObjects("TIExpert"), 1);
  // The adapter exists from the module's construction, and this one reference is the module's.
  // Deleting the module therefore deletes an unregistered adapter as well.
  EXPECT_EQ(module->Adapter()->RefCount(), 1);
  module.reset();
  EXPECT_EQ(LiveHostObjects("TIExpert"), 0);
}

TEST_F(WexModuleTest, RegisteredModuleIsDestroyedWhenTheHostReleasesItsAdapter) {
  // A plain pointer, because the host's release deletes the module. A TModulePtr would delete it a
  // second time.
  TWexModule* module = New<TWexModule>(nullptr);
  bool destroyed = false;
  // The flag tells of the destruction from outside; the module itself can't be asked once
  // ReleaseExperts has run.
  module->OnDestroy = TNotifyEvent::FromFunction(nullptr, [&](TObject*) { destroyed = true; });
  EXPECT_TRUE(module->Register());
  EXPECT_TRUE(module->Registered());
  ASSERT_EQ(Experts.size(), 1u);
  EXPECT_EQ(Experts[0].get(), module->Adapter());
  // Registration moves the module's reference to the host. If the module kept one too, the count
  // would be 2 and the host's release could never end the pair.
  EXPECT_EQ(module->Adapter()->RefCount(), 1);  // the host's, and only the host's

  EXPECT_TRUE(module->Register());  // registered at most once
  EXPECT_EQ(Experts.size(), 1u);

  // The last reference goes, and the adapter takes its module with it. The module pointer is
  // invalid from here on.
  ReleaseExperts();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(LiveHostObjects("TIExpert"), 0);
}

// The opposite order of destruction: the module goes first and the adapter stays with the host,
// cut off and answering with empty values, until the host releases it.
TEST_F(WexModuleTest, ModuleDestroyedBeforeTheHostLetsGoLeavesTheAdapterToTheHost) {
  TWexModule* module = New<TWexModule>(nullptr);
  ASSERT_TRUE(module->Register());
  delete module;
  ASSERT_EQ(Experts.size(), 1u);
  EXPECT_EQ(Experts[0]->GetName(), "");
  EXPECT_EQ(LiveHostObjects("TIExpert"), 1);
  ReleaseExperts();
  EXPECT_EQ(LiveHostObjects("TIExpert"), 0);
}

// After a refusal the module still has its adapter and the only reference to it, so it is deleted
// in the ordinary way by its holder.
TEST_F(WexModuleTest, RefusedRegistrationLeavesTheModuleUnregistered) {
  RefuseExperts = true;
  TModulePtr module = NewModule();
  EXPECT_FALSE(module->Register());
  EXPECT_FALSE(module->Registered());
  EXPECT_EQ(module->Adapter()->Module(), module.get());
  EXPECT_EQ(module->Adapter()->RefCount(), 1);
}

TEST_F(WexModuleTest, CreateAndRegisterOfTheModuleClassItself) {
  TWexModule* ref = nullptr;
  // The new module is handed back through the reference parameter. Nothing is deleted here, since
  // a registered module belongs to the host's reference.
  TWexModule::CreateAndRegister(ref);
  ASSERT_NE(ref, nullptr);
  EXPECT_TRUE(ref->Registered());
  ASSERT_EQ(Experts.size(), 1u);
  EXPECT_EQ(Experts[0].get(), ref->Adapter());
}

// On refusal the newly made module is destroyed and the caller's variable isn't written. The count
// of 1 proves it: a leaked module would bring a second adapter.
TEST_F(WexModuleTest, CreateAndRegisterRefusedLeavesTheVariableAndNothingAlive) {
  RefuseExperts = true;
  TModulePtr existing = NewModule();
  TWexModule* ref = existing.get();
  TWexModule::CreateAndRegister(ref);
  EXPECT_EQ(ref, existing.get());
  EXPECT_TRUE(Experts.empty());
  EXPECT_EQ(LiveHostObjects("TIExpert"), 1);  // the existing module's own adapter
}

TEST_F(WexModuleTest, ModuleInTheDesignerStartsWithTheDefaultAuthorAndStoresEveryAuthor) {
  Registry->SetDefaultAuthor("Jane");
  TComponent designer(nullptr);
  designer.SetDesigning(true);
  // The designer is a local and deletes its components when it goes out of scope, so the test must
  // not delete the module.
  TWexModule* module = New<TWexModule>(&designer);  // owned by the designer
  EXPECT_TRUE(module->ComponentState().Contains(csDesigning));
  EXPECT_EQ(module->Author(), "Jane");
  module->SetName("Expert1");
  module->SetAuthor("Joe");
  EXPECT_EQ(Registry->DefaultAuthor(), "Joe");
  // The module began with author Jane and an empty IDString, so IDString wasn't following, and
  // neither the first name nor the change to Joe makes it start.
  EXPECT_EQ(module->IDString(), "");
}

}  // namespace
