// TWexProjectCreator and its adapter, against the scripted fake IDE.
#include <gtest/gtest.h>

#include "CreatorsFixture.h"
#include "vcl/Classes.h"

namespace {

// Takes a single argument, the program name. The tests build the expected text with Program rather
// than with the formatter under test.
const std::string kProgramTemplate =
    "program %s;\r\n\r\nuses\r\n  Forms;\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\n  Application.Initialize;\r\n  "
    "Application.Run;\r\nend.\r\n";

std::string Program(const std::string& name) {
  return "program " + name + ";\r\n\r\nuses\r\n  Forms;\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\n  Application.Initialize;\r\n  "
         "Application.Run;\r\nend.\r\n";
}

// Holds a fresh project creator for each test and reads the result back through the fake's
// LastEditor, which still works after ProjectCreate has released the module. With no editor,
// Written gives an empty string, so it cannot tell "nothing inserted" from "no editor".
class ProjectCreatorTest : public CreatorsTest {
 protected:
  void SetUp() override {
    CreatorsTest::SetUp();
    creator = New<TWexProjectCreator>(owner.get());
  }
  /// What the last ProjectCreate left in the returned project's buffer.
  std::string Written() const { return ide->LastEditor ? ide->LastEditor->Buffer : ""; }

  TWexProjectCreator* creator = nullptr;
};

TEST_F(ProjectCreatorTest, StartsWithTheProgramTemplateAndNoFlags) {
  EXPECT_FALSE(creator->Existing());
  EXPECT_EQ(creator->FileName(), "");
  EXPECT_EQ(creator->FileSystem(), "");
  // Unlike the module creator, this one starts with an empty set, which by itself selects the path
  // with a creator.
  EXPECT_TRUE(creator->Flags().Empty());
  EXPECT_EQ(creator->NewProjectSource()->Text(), kProgramTemplate);
  EXPECT_FALSE(creator->OnProjectResource.Assigned());
  EXPECT_FALSE(creator->OnDefaultModule.Assigned());
  EXPECT_FALSE(creator->OnModuleCreated.Assigned());
}

// Which way ProjectCreate goes, and what ends up in the new project's buffer.
TEST_F(ProjectCreatorTest, ChoosesItsPathFromTheKindFlagsAndTheNames) {
  // Each row gives the settings, the file name the host reports, and the two outcomes: whether the
  // host gets a creator, and what ProjectCreate itself writes into the buffer.
  struct Row {
    const char* name;
    TCreateProjectFlags flags;
    std::string fileName;
    std::string fileSystem;
    bool existing;
    const char* editorFile;  // the returned project's file name
    bool creatorExpected;
    std::string writtenExpected;  // custom source at the start of the buffer
  };
  const std::string demo = Program("Demo");
  // In these rows the host gets no creator when cpApplication, cpLibrary or cpCustom is set while
  // both names are empty and Existing is false. Of those, only cpCustom without the other two has
  // its source written. A file name, a file system or Existing brings the creator back, and then
  // the host asks for the source. The three cpCustom rows with different paths all give "Demo":
  // folder, drive and extension are removed, and both kinds of slash count.
  const std::vector<Row> rows = {
      {"initial settings", {}, "", "", false, "C:\\P\\Demo.dpr", true, ""},
      {"initial settings, a name set", {}, "X.dpr", "", false, "C:\\P\\Demo.dpr", true, ""},
      {"cpCanShowSource", {cpCanShowSource}, "", "", false, "C:\\P\\Demo.dpr", true, ""},
      {"cpExisting", {cpExisting}, "", "", false, "C:\\P\\Demo.dpr", true, ""},
      {"cpConsole", {cpConsole}, "", "", false, "C:\\P\\Demo.dpr", true, ""},
      {"the three other flags", {cpCanShowSource, cpExisting, cpConsole}, "", "", false, "C:\\P\\Demo.dpr", true, ""},
      {"cpApplication", {cpApplication}, "", "", false, "C:\\P\\Demo.dpr", false, ""},
      {"cpLibrary", {cpLibrary, cpConsole}, "", "", false, "C:\\P\\Demo.dpr", false, ""},
      {"cpCustom", {cpCustom}, "", "", false, "C:\\Projects\\Demo.dpr", false, demo},
      {"cpCustom, a slash path", {cpCustom, cpCanShowSource}, "", "", false, "/home/jane/Demo.dpr", false, demo},
      {"cpCustom, no extension", {cpCustom}, "", "", false, "D:Demo", false, demo},
      {"cpCustom with cpApplication", {cpCustom, cpApplication}, "", "", false, "C:\\P\\Demo.dpr", false, ""},
      {"cpCustom with cpLibrary", {cpCustom, cpLibrary}, "", "", false, "C:\\P\\Demo.dpr", false, ""},
      {"cpCustom with FileName", {cpCustom}, "C:\\P\\Mine.dpr", "", false, "C:\\P\\Demo.dpr", true, ""},
      {"cpCustom with FileSystem", {cpCustom}, "", "FS", false, "C:\\P\\Demo.dpr", true, ""},
      {"cpCustom with Existing", {cpCustom}, "", "", true, "C:\\P\\Demo.dpr", true, ""},
      {"cpApplication with Existing", {cpApplication}, "", "", true, "C:\\P\\Demo.dpr", true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ide->Clear();
    // The Source step runs only if a creator is handed over, so Sources shows which path was taken
    // independently of CreatorGiven.
    ide->Script = {THostStep::Source};
    ide->EditorFileName = row.editorFile;
    creator->SetFlags(row.flags);
    creator->SetFileName(row.fileName);
    creator->SetFileSystem(row.fileSystem);
    creator->SetExisting(row.existing);

    // UsesCreator is asked before the call and has to agree with what the host then receives.
    EXPECT_EQ(creator->UsesCreator(), row.creatorExpected);
    creator->ProjectCreate();
    EXPECT_EQ(ide->CreatorGiven, row.creatorExpected);
    EXPECT_EQ(Log()[0], std::string("ProjectCreate ") + (row.creatorExpected ? "creator" : "none") +
                            " flags=" + std::to_string(row.flags.Bits()));
    // With a creator the host asks for the source, formatted with its project name.
    EXPECT_EQ(ide->Sources, row.creatorExpected ? std::vector<std::string>{Program("Project1")}
                                                : std::vector<std::string>{});
    // Has to be read before the Reset below, which drops the last reference to the buffer.
    EXPECT_EQ(Written(), row.writtenExpected);
    ide->LastEditor.Reset();
    EXPECT_EQ(LiveHostObjects(), 1) << "only the fake IDE is left; " << LiveKinds();
  }
}

TEST_F(ProjectCreatorTest, CustomSourceIsWrittenThenOnModuleCreatedThenEverythingReleased) {
  creator->SetFlags({cpCustom});
  creator->OnModuleCreated = LogModule("OnModuleCreated");
  creator->ProjectCreate();
  // No line carries "(adapter alive)", as this path makes no adapter. The writer is released
  // before OnModuleCreated fires, so the handler meets a buffer that is already filled and has no
  // open writer.
  const std::vector<std::string> expected = {
      "ProjectCreate none flags=1",
      "return Project",
      "GetEditorInterface",
      "CreateWriter",
      "Insert at 0",
      "release Writer",
      "OnModuleCreated live",
      "release Project",
  };
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(Written(), Program("Demo"));
  // The one left is LastEditor's. The module's reference went with "release Project", and the
  // writer's with "release Writer".
  EXPECT_EQ(ide->LastEditor->RefCount(), 1) << "CustomSource gave its editor reference back";
}

TEST_F(ProjectCreatorTest, CustomWithAnEmptyTemplateWritesNothing) {
  creator->SetFlags({cpCustom});
  // An empty template stops the custom path early: the expected log has no "GetEditorInterface",
  // so the editor is not even asked for. OnModuleCreated still fires.
  creator->NewProjectSource()->Clear();
  creator->OnModuleCreated = LogModule("OnModuleCreated");
  creator->ProjectCreate();
  const std::vector<std::string> expected = {"ProjectCreate none flags=1", "return Project", "OnModuleCreated live",
                                             "release Project"};
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(Written(), "");
}

TEST_F(ProjectCreatorTest, CreatorPathEventsFireAsTheHostCalls) {
  ide->Script = {THostStep::Queries, THostStep::DefaultModule, THostStep::ProjectResource, THostStep::Source};
  creator->SetExisting(true);
  creator->SetFileSystem("FS");
  creator->OnDefaultModule = LogNotify("OnDefaultModule");
  creator->OnProjectResource = LogModule("OnProjectResource");
  creator->OnModuleCreated = LogModule("OnModuleCreated");
  creator->ProjectCreate();
  // Each event appears directly after the host call that triggers it. The resource module is
  // released as soon as its handler is done, while the project module is released only after
  // OnModuleCreated.
  const std::vector<std::string> expected = {
      "ProjectCreate creator flags=0",
      "Existing=1",
      "GetFileName=",
      "GetFileSystem=FS",
      "NewDefaultModule",
      "OnDefaultModule (adapter alive)",
      "NewProjectResource",
      "OnProjectResource live (adapter alive)",
      "release Resource (adapter alive)",
      "NewProjectSource",
      "return Project",
      "OnModuleCreated live (adapter alive)",
      "release Project (adapter alive)",
  };
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(Written(), "") << "the creator path never writes the buffer itself";
}

TEST_F(ProjectCreatorTest, WithoutHandlersOnlyTheHostCallAndTheReleases) {
  // Both steps have an event that is left unassigned here. The resource module must still be
  // released, since its reference was handed over whether or not a handler is there.
  ide->Script = {THostStep::DefaultModule, THostStep::ProjectResource};
  creator->ProjectCreate();
  const std::vector<std::string> expected = {
      "ProjectCreate creator flags=0", "NewDefaultModule", "NewProjectResource", "release Resource (adapter alive)",
      "return Project", "release Project (adapter alive)",
  };
  EXPECT_EQ(Log(), expected);
}

TEST_F(ProjectCreatorTest, EveryReferenceComesBackWhenAStepRaises) {
  // Builds a handler that logs and then throws. OnProjectResource and OnModuleCreated share one
  // event type, so it serves for both.
  auto raise = [this](const char* what) {
    return TModuleCreatedEvent::FromFunction(owner.get(), [this, what](TObject*, TIModuleInterface*) {
      ide->Note(what);
      throw Exception("handler failed");
    });
  };
  struct Row {
    const char* name;
    TCreateProjectFlags flags;
    bool raiseInResource;
    bool raiseInModuleCreated;
    const char* brokenTemplate;  // nullptr: the program template
    std::vector<std::string> expected;
  };
  // "program %1:s;" asks for a second argument where only the name is given, so formatting raises.
  // On the custom path this happens after the writer was made: the log has "CreateWriter" and
  // "release Writer" with no insert between them. On the creator path it happens inside the host's
  // call, so no "return Project" follows.
  const std::vector<Row> rows = {
      {"OnProjectResource raises", {}, true, false, nullptr,
       {"ProjectCreate creator flags=0", "NewProjectResource", "raise (adapter alive)",
        "release Resource (adapter alive)"}},
      {"OnModuleCreated raises, creator path", {}, false, true, nullptr,
       {"ProjectCreate creator flags=0", "NewProjectResource", "release Resource (adapter alive)", "return Project",
        "raise (adapter alive)", "release Project (adapter alive)"}},
      {"OnModuleCreated raises, custom path", {cpCustom}, false, true, nullptr,
       {"ProjectCreate none flags=1", "return Project", "GetEditorInterface", "CreateWriter", "Insert at 0",
        "release Writer", "raise", "release Project"}},
      {"the custom template cannot be formatted", {cpCustom}, false, false, "program %1:s;",
       {"ProjectCreate none flags=1", "return Project", "GetEditorInterface", "CreateWriter", "release Writer",
        "release Project"}},
      {"the host's template cannot be formatted", {}, false, false, "program %1:s;",
       {"ProjectCreate creator flags=0", "NewProjectResource", "release Resource (adapter alive)",
        "NewProjectSource"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ide->Clear();
    ide->Script = {THostStep::ProjectResource};
    // Only the broken rows need the source step. With cpCustom it changes nothing, because the
    // fake skips its script when it gets no creator.
    if (row.brokenTemplate) ide->Script.push_back(THostStep::Source);
    creator->SetFlags(row.flags);
    // Sets the text in every row, so a broken template does not leak into the next one and the
    // rows can stand in any order.
    creator->NewProjectSource()->SetText(row.brokenTemplate ? row.brokenTemplate : kProgramTemplate);
    creator->OnProjectResource = row.raiseInResource ? raise("raise") : TModuleCreatedEvent();
    creator->OnModuleCreated = row.raiseInModuleCreated ? raise("raise") : TModuleCreatedEvent();
    if (row.brokenTemplate) {
      EXPECT_THROW(creator->ProjectCreate(), EConvertError);
    } else {
      try {
        creator->ProjectCreate();
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "handler failed");
      }
    }
    EXPECT_EQ(Log(), row.expected);
    if (row.brokenTemplate) {
      // For the host's template this holds because no module was made and LastEditor is empty; for
      // the custom one the editor exists but its buffer was left alone.
      EXPECT_EQ(Written(), "") << "nothing is inserted before the text is formatted";
    }
    ide->LastEditor.Reset();
    EXPECT_EQ(LiveHostObjects(), 1) << "only the fake IDE is left; " << LiveKinds();
  }
}

// What CustomSource does when the IDE gives it less than it needs.
TEST_F(ProjectCreatorTest, CustomSourceWithoutAModuleAnEditorOrAWriterWritesNothing) {
  struct Row {
    const char* name;
    bool returnsModule;
    bool hasEditor;
    bool hasWriter;
    std::vector<std::string> expected;
  };
  // Without a module, no editor is asked for. The last two logs are equal because the fake logs
  // "CreateWriter" only when it has a writer to give. OnModuleCreated fires in all three rows.
  const std::vector<Row> rows = {
      {"no module", false, true, true, {"ProjectCreate none flags=1", "return none", "OnModuleCreated none"}},
      {"no editor", true, false, true,
       {"ProjectCreate none flags=1", "return Project", "GetEditorInterface", "OnModuleCreated live",
        "release Project"}},
      {"no writer", true, true, false,
       {"ProjectCreate none flags=1", "return Project", "GetEditorInterface", "OnModuleCreated live",
        "release Project"}},
  };
  creator->SetFlags({cpCustom});
  creator->OnModuleCreated = LogModule("OnModuleCreated");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ide->Clear();
    ide->ReturnsModule = row.returnsModule;
    ide->ModuleHasEditor = row.hasEditor;
    ide->EditorHasWriter = row.hasWriter;
    creator->ProjectCreate();
    EXPECT_EQ(Log(), row.expected);
    EXPECT_EQ(Written(), "");
    ide->LastEditor.Reset();
    EXPECT_EQ(LiveHostObjects(), 1) << LiveKinds();
  }
  // A direct call with no module has to return quietly.
  EXPECT_NO_THROW(creator->CustomSource(nullptr));
}

TEST_F(ProjectCreatorTest, TheSourceIsCutAtTheTemplateLengthPlus1024OnBothPaths) {
  const std::string longName(3000, 'n');
  // The template has 107 characters, so the limit is 1131. The full text would have 107 - 2 + 3000
  // = 3105, so the cut falls inside the name: "program " and 1123 letters are left, and the rest
  // of the program is lost.
  const std::size_t expectedLength = kProgramTemplate.size() + 1024;

  ide->Script = {THostStep::Source};
  ide->ProjectName = longName;
  creator->ProjectCreate();
  ASSERT_EQ(ide->Sources.size(), 1u);
  EXPECT_EQ(ide->Sources[0].size(), expectedLength);
  EXPECT_EQ(ide->Sources[0], Program(longName).substr(0, expectedLength));

  ide->Clear();
  // The custom path takes the name from the editor's file, not from ProjectName, so the long name
  // has to be put here as well.
  ide->EditorFileName = "C:\\Projects\\" + longName + ".dpr";
  creator->SetFlags({cpCustom});
  creator->ProjectCreate();
  EXPECT_EQ(Written().size(), expectedLength);
  EXPECT_EQ(Written(), Program(longName).substr(0, expectedLength));
}

TEST_F(ProjectCreatorTest, WithoutToolServicesRaisesAndTouchesNothing) {
  // ProjectCreate has to raise before it reaches the host, which the empty log confirms.
  ToolServices = nullptr;
  try {
    creator->ProjectCreate();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot create a project: the IDE's tool services are not available");
  }
  EXPECT_TRUE(Log().empty());
}

TEST_F(ProjectCreatorTest, AssignedTemplateIsACopy) {
  TStringList lines;
  lines.SetText("program %s;");
  creator->SetNewProjectSource(lines);
  // Changes only the local list; the creator must still show the line as it was assigned.
  lines.Put(0, "changed");
  EXPECT_EQ(creator->NewProjectSource()->Text(), "program %s;\r\n");
}

}  // namespace
