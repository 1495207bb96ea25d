// TWexModuleCreator and its adapter, against the scripted fake IDE.
#include <gtest/gtest.h>

#include "CreatorsFixture.h"
#include "vcl/Classes.h"

namespace {

// The arguments are numbered because the form name is used three times: 0 is the unit, 1 the form
// and 2 the ancestor, the last two without their leading T.
const std::string kUnitTemplate =
    "unit %0:s;\r\n\r\ninterface\r\n\r\nuses\r\n  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, "
    "Dialogs;\r\n\r\ntype\r\n  T%1:s = class(T%2:s)\r\n  private\r\n    { Private declarations }\r\n  public\r\n    { "
    "Public declarations }\r\n  end;\r\n\r\nvar\r\n  %1:s: T%1:s;\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\nend.\r\n";

// The template filled with the fake's default SourceArgs, "Unit2", "Form2" and "Form": T%1:s =
// class(T%2:s) becomes TForm2 = class(TForm).
const std::string kUnit2 =
    "unit Unit2;\r\n\r\ninterface\r\n\r\nuses\r\n  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, "
    "Dialogs;\r\n\r\ntype\r\n  TForm2 = class(TForm)\r\n  private\r\n    { Private declarations }\r\n  public\r\n    { "
    "Public declarations }\r\n  end;\r\n\r\nvar\r\n  Form2: TForm2;\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\nend.\r\n";

class ModuleCreatorTest : public CreatorsTest {
 protected:
  void SetUp() override {
    CreatorsTest::SetUp();
    creator = New<TWexModuleCreator>(owner.get());
  }
  TWexModuleCreator* creator = nullptr;
};

TEST_F(ModuleCreatorTest, StartsWithTheUnitTemplateAndFlags143) {
  EXPECT_FALSE(creator->Existing());
  EXPECT_EQ(creator->AncestorName(), "");
  EXPECT_EQ(creator->FileName(), "");
  EXPECT_EQ(creator->FileSystem(), "");
  EXPECT_EQ(creator->FormName(), "");
  EXPECT_EQ(creator->Flags(), (TCreateModuleFlags{cmAddToProject, cmShowSource, cmShowForm, cmUnNamed, cmMarkModified}));
  // One bit for each of the five flags above: 1 + 2 + 4 + 8 + 128 = 143. The logs below show this
  // number.
  EXPECT_EQ(creator->Flags().Bits(), 143);
  EXPECT_EQ(creator->NewModuleSource()->Text(), kUnitTemplate);
  EXPECT_FALSE(creator->OnFormCreated.Assigned());
  EXPECT_FALSE(creator->OnModuleCreated.Assigned());
}

TEST_F(ModuleCreatorTest, DefaultTemplateFormatsUnit2Form2Form) {
  ide->Script = {THostStep::Source};
  creator->ModuleCreate();
  ASSERT_EQ(ide->Sources.size(), 1u);
  EXPECT_EQ(ide->Sources[0], kUnit2);
}

TEST_F(ModuleCreatorTest, WithoutHandlersOnlyTheHostCallAndTwoReleases) {
  ide->Script = {THostStep::Queries, THostStep::Source, THostStep::Form};
  // cmShowSource is 2 and cmNewUnit is 16, hence flags=18 in the log.
  creator->SetFlags({cmNewUnit, cmShowSource});
  creator->ModuleCreate();
  // The form is released inside the FormCreated step, before the host returns. The module is
  // released after the return but while the adapter still lives, so the adapter has to be let go
  // last.
  const std::vector<std::string> expected = {
      "ModuleCreate creator flags=18",
      "Existing=0",
      "GetAncestorName=",
      "GetFileName=",
      "GetFileSystem=",
      "GetFormName=",
      "NewModuleSource",
      "FormCreated",
      "release Form (adapter alive)",
      "return Module",
      "release Module (adapter alive)",
  };
  EXPECT_EQ(Log(), expected);
}

TEST_F(ModuleCreatorTest, EventsFireWithTheObjectsTheHostHandsOver) {
  ide->Script = {THostStep::Form};
  creator->OnFormCreated = LogForm("OnFormCreated");
  creator->OnModuleCreated = LogModule("OnModuleCreated");
  creator->ModuleCreate();
  // OnFormCreated runs inside the host's call, OnModuleCreated only after it has returned. Both
  // see their object before its reference is dropped.
  const std::vector<std::string> expected = {
      "ModuleCreate creator flags=143",
      "FormCreated",
      "OnFormCreated live (adapter alive)",
      "release Form (adapter alive)",
      "return Module",
      "OnModuleCreated live (adapter alive)",
      "release Module (adapter alive)",
  };
  EXPECT_EQ(Log(), expected);
}

// OnModuleCreated fires even when there is no module, so a handler must be ready for null.
TEST_F(ModuleCreatorTest, NoModuleFromTheHostReachesOnModuleCreatedAsNone) {
  ide->ReturnsModule = false;
  creator->OnModuleCreated = LogModule("OnModuleCreated");
  creator->ModuleCreate();
  const std::vector<std::string> expected = {
      "ModuleCreate creator flags=143",
      "return none",
      "OnModuleCreated none (adapter alive)",
  };
  EXPECT_EQ(Log(), expected);
}

TEST_F(ModuleCreatorTest, QueriesAnswerTheSettingsAtTheMomentOfAsking) {
  // The Form step sits between two rounds of queries so that its handler can change settings
  // halfway. The second round must answer "Changed" and 0, which fails if the adapter copies the
  // settings when it is made.
  ide->Script = {THostStep::Queries, THostStep::Form, THostStep::Queries};
  creator->SetExisting(true);
  creator->SetAncestorName("DataModule");
  creator->SetFileName("C:\\P\\About.pas");
  creator->SetFileSystem("FS");
  creator->SetFormName("About");
  creator->OnFormCreated = TFormCreatedEvent::FromFunction(owner.get(), [this](TObject*, TIFormInterface*) {
    creator->SetFormName("Changed");
    creator->SetExisting(false);
  });
  creator->ModuleCreate();
  const std::vector<std::string> expected = {
      "ModuleCreate creator flags=143",
      "Existing=1",
      "GetAncestorName=DataModule",
      "GetFileName=C:\\P\\About.pas",
      "GetFileSystem=FS",
      "GetFormName=About",
      "FormCreated",
      "release Form (adapter alive)",
      "Existing=0",
      "GetAncestorName=DataModule",
      "GetFileName=C:\\P\\About.pas",
      "GetFileSystem=FS",
      "GetFormName=Changed",
      "return Module",
      "release Module (adapter alive)",
  };
  EXPECT_EQ(Log(), expected);
}

TEST_F(ModuleCreatorTest, EveryReferenceComesBackWhenAStepRaises) {
  struct Row {
    const char* name;
    bool raiseInFormCreated;
    bool raiseInModuleCreated;
    const char* brokenTemplate;  // nullptr: the default template
    std::vector<std::string> expected;
  };
  // The form step comes before the source step, so a raise in OnFormCreated ends the log before
  // "NewModuleSource". The broken template asks for argument 3 while only 0 to 2 are supplied, so
  // formatting raises after that line is logged.
  const std::vector<Row> rows = {
      {"OnModuleCreated raises", false, true, nullptr,
       {"ModuleCreate creator flags=143", "FormCreated", "release Form (adapter alive)", "NewModuleSource",
        "return Module", "raise (adapter alive)", "release Module (adapter alive)"}},
      {"OnFormCreated raises", true, false, nullptr,
       {"ModuleCreate creator flags=143", "FormCreated", "raise (adapter alive)", "release Form (adapter alive)"}},
      {"the template cannot be formatted", false, false, "unit %3:s;",
       {"ModuleCreate creator flags=143", "FormCreated", "release Form (adapter alive)", "NewModuleSource"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ide->Clear();
    ide->Script = {THostStep::Form, THostStep::Source};
    // Nothing puts the default text back afterwards, so a row with a broken template has to stay
    // last.
    if (row.brokenTemplate) creator->NewModuleSource()->SetText(row.brokenTemplate);
    auto raise = TFormCreatedEvent::FromFunction(owner.get(), [this](TObject*, TIFormInterface*) {
      ide->Note("raise");
      throw Exception("handler failed");
    });
    // The creator is shared by the rows, so both events are set anew each time to drop the
    // previous row's handler.
    creator->OnFormCreated = row.raiseInFormCreated ? raise : TFormCreatedEvent();
    creator->OnModuleCreated = TModuleCreatedEvent();
    if (row.raiseInModuleCreated) {
      creator->OnModuleCreated = TModuleCreatedEvent::FromFunction(owner.get(), [this](TObject*, TIModuleInterface*) {
        ide->Note("raise");
        throw Exception("handler failed");
      });
    }
    if (row.brokenTemplate) {
      EXPECT_THROW(creator->ModuleCreate(), EConvertError);
    } else {
      try {
        creator->ModuleCreate();
        // Reached only if ModuleCreate returns normally, which would mean the handler's exception
        // was swallowed.
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "handler failed");
      }
    }
    EXPECT_EQ(Log(), row.expected);
    // The fake IDE holds this editor for the test; it has to go before the count below can come
    // down to 1.
    ide->LastEditor.Reset();
    EXPECT_EQ(LiveHostObjects(), 1) << "only the fake IDE is left; " << LiveKinds();
  }
}

TEST_F(ModuleCreatorTest, EachCallMakesAndReleasesItsOwnAdapter) {
  ide->Script = {THostStep::Source};
  creator->ModuleCreate();
  const std::vector<std::string> first = Log();
  // Clear keeps the script, so the second call takes the same step. It also empties Sources, which
  // must then hold exactly one text.
  ide->Clear();
  creator->ModuleCreate();
  EXPECT_EQ(Log(), first);
  EXPECT_EQ(ide->Sources, std::vector<std::string>{kUnit2});
  EXPECT_EQ(LiveHostObjects("TIModuleCreator"), 0);
}

TEST_F(ModuleCreatorTest, WithoutToolServicesRaisesAndTouchesNothing) {
  // The check has to come before an adapter is made: the test expects the message, no live adapter
  // and an empty log.
  ToolServices = nullptr;
  try {
    creator->ModuleCreate();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot create a module: the IDE's tool services are not available");
  }
  EXPECT_EQ(LiveHostObjects("TIModuleCreator"), 0);
  EXPECT_TRUE(Log().empty());
}

TEST_F(ModuleCreatorTest, AssignedTemplateIsACopy) {
  TStringList lines;
  lines.SetText("unit %0:s;\r\nend.");
  creator->SetNewModuleSource(lines);
  lines.Put(0, "changed");
  lines.Add("more");
  // The later Put and Add do not show here. Text ends each line with a line break, so the result
  // has one after "end." that the assigned text lacked.
  EXPECT_EQ(creator->NewModuleSource()->Text(), "unit %0:s;\r\nend.\r\n");
  EXPECT_NE(creator->NewModuleSource(), &lines);
}

}  // namespace
