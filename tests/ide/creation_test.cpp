// ModuleCreate and ProjectCreate: the creator is asked back as the flags
// require, names it lacks are chosen by the host, what is handed over is
// released, and the creator is never kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_chain.h"
#include "host_fixture.h"

namespace {

// Hands counted creator objects to ToolServices->ModuleCreate and ProjectCreate and checks the
// callbacks they receive and the modules that come back. The creators write their callbacks into
// one TCreatorLog, which the fixture owns and they hold by reference, so a loop that creates
// several modules must clear it first. Answers of the interfaces go straight into Ref::Adopt,
// which takes over the reference and tests false for none. Buffer text is read back through the
// module's editor.
struct TCreatorLog {
  // One entry per recorded callback, in call order. Tests compare the whole vector, so a missing,
  // extra or reordered call fails.
  std::vector<std::string> calls;
  std::string formName;       // what FormCreated was handed
  std::string resourceFile;   // what NewProjectResource was handed
};

// Answers the host's questions from public fields, which a test sets before ModuleCreate and may
// change between two calls on the same creator.
class TTestModuleCreator : public TIModuleCreator {
 public:
  explicit TTestModuleCreator(TCreatorLog& log) : log_(log) {}
  bool Existing() override { return existing; }
  std::string GetAncestorName() override { return ancestor; }
  std::string GetFileName() override { return fileName; }
  std::string GetFileSystem() override { return ""; }
  std::string GetFormName() override { return formName; }
  std::string NewModuleSource(const std::string& unit, const std::string& form, const std::string& ancestor) override {
    // The arguments are joined by single spaces, so an empty form name shows up as two spaces in a
    // row.
    log_.calls.push_back("NewModuleSource " + unit + " " + form + " " + ancestor);
    // Bare LF ends are deliberate: the tests expect CR LF in the buffer, which shows that the host
    // converted them.
    return "unit " + unit + ";\nend.\n";
  }
  void FormCreated(TIFormInterface* form) override {
    Ref<TIFormInterface> held = Ref<TIFormInterface>::Adopt(form);   // consumed
    log_.calls.push_back("FormCreated");
    log_.formName = held->FormName();
  }
  bool existing = false;
  // Empty means not named. With kStandardModule the host then fills in Unit1, Form1 and the
  // ancestor Form.
  std::string ancestor, fileName, formName;

 private:
  TCreatorLog& log_;
};

// Existing is fixed to false, so the host asks for the source. The callbacks only record;
// NewDefaultModule adds no unit of its own.
class TTestProjectCreator : public TIProjectCreator {
 public:
  explicit TTestProjectCreator(TCreatorLog& log) : log_(log) {}
  bool Existing() override { return false; }
  std::string GetFileName() override { return fileName; }
  std::string GetFileSystem() override { return ""; }
  std::string NewProjectSource(const std::string& name) override {
    log_.calls.push_back("NewProjectSource " + name);
    return "program " + name + ";\r\nbegin\r\nend.\r\n";
  }
  void NewDefaultModule() override { log_.calls.push_back("NewDefaultModule"); }
  void NewProjectResource(TIModuleInterface* module) override {
    Ref<TIModuleInterface> held = Ref<TIModuleInterface>::Adopt(module);
    log_.calls.push_back("NewProjectResource");
    // The folder is cut off, so the expected value does not depend on where the fixture works.
    log_.resourceFile = std::filesystem::path(held->FileName()).filename().string();
  }
  std::string fileName;

 private:
  TCreatorLog& log_;
};

// The flags for a unit with a form: the tests using this set expect a source request, then
// FormCreated, and a buffer marked modified.
const TCreateModuleFlags kStandardModule = TCreateModuleFlags::FromBits(143);

class TCreationTest : public THostFixture {
 protected:
  std::string TextOf(TIModuleInterface& module) {
    Ref<TIEditorInterface> editor = Ref<TIEditorInterface>::Adopt(module.GetEditorInterface());
    // The marker keeps a missing editor apart from an empty buffer, which is the right answer for
    // a custom project. Chunks of 64 make longer texts take several reads.
    return editor ? ReadThroughReader(*editor, 64) : "(no editor)";
  }
  TCreatorLog log;
};

// The second round runs after the first round's references are gone, yet the numbers must move on
// from Unit1 and Form1 to Unit2 and Form2.
TEST_F(TCreationTest, ANewUnitWithAFormIsNamedByTheHostAndReportsItsForm) {
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    // Without this the second round's log would still begin with the first round's two entries.
    log = {};
    Ref<TTestModuleCreator> creator = Ref<TTestModuleCreator>::Adopt(new TTestModuleCreator(log));
    // creator.get() only lends the pointer. The test keeps its own reference, so a count of 1
    // afterwards means the host holds none.
    Ref<TIModuleInterface> module = Ref<TIModuleInterface>::Adopt(ToolServices->ModuleCreate(creator.get(), kStandardModule));
    ASSERT_TRUE(module);
    EXPECT_EQ(creator->RefCount(), 1);   // not kept
    std::string unit = "Unit" + std::to_string(n), form = "Form" + std::to_string(n);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"NewModuleSource " + unit + " " + form + " Form", "FormCreated"}));
    EXPECT_EQ(log.formName, form);
    EXPECT_EQ(module->FileName(), Folder() + "/" + unit + ".pas");
    EXPECT_EQ(TextOf(*module), "unit " + unit + ";\r\nend.\r\n");   // line ends made CR LF
    EXPECT_EQ(ToolServices->GetCurrentFile(), module->FileName());
    EXPECT_TRUE(host.Modified(module->FileName()));   // cmMarkModified
    Ref<TIFormInterface> formIntf = Ref<TIFormInterface>::Adopt(module->GetFormInterface());
    ASSERT_TRUE(formIntf);
    EXPECT_EQ(formIntf->FileName(), Folder() + "/" + unit + ".dfm");
  }
}

TEST_F(TCreationTest, WhatTheCreatorNamesIsUsedAndAPlainUnitHasNoForm) {
  Ref<TTestModuleCreator> creator = Ref<TTestModuleCreator>::Adopt(new TTestModuleCreator(log));
  // The source callback gets the name without its extension: Shapes.
  creator->fileName = "Shapes.pas";
  creator->ancestor = "DataModule";
  Ref<TIModuleInterface> module =
      Ref<TIModuleInterface>::Adopt(ToolServices->ModuleCreate(creator.get(), TCreateModuleFlags{cmNewUnit}));
  ASSERT_TRUE(module);
  // The form argument is empty, hence the two spaces, and no FormCreated entry follows.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"NewModuleSource Shapes  DataModule"}));
  EXPECT_FALSE(Ref<TIFormInterface>::Adopt(module->GetFormInterface()));
  EXPECT_FALSE(host.Modified(module->FileName()));
  // The creator still names Shapes.pas, which is open, so the answer is none and not a renumbered
  // name.
  EXPECT_FALSE(Ref<TIModuleInterface>::Adopt(ToolServices->ModuleCreate(creator.get(), {cmNewUnit})))
      << "a second module of the same name";
  // A module needs a creator, unlike a project, which ProjectCreate also makes for nullptr.
  EXPECT_FALSE(Ref<TIModuleInterface>::Adopt(ToolServices->ModuleCreate(nullptr, kStandardModule)));

  // Emptying the name lets the host choose one again and so avoids the clash with Shapes.pas.
  creator->fileName = "";
  creator->formName = "MainWindow";
  module = Ref<TIModuleInterface>::Adopt(ToolServices->ModuleCreate(creator.get(), {cmNewUnit}));
  // Only FormCreated fills log.formName, so this shows that a form name brings a form even when
  // the flags are just cmNewUnit.
  EXPECT_EQ(log.formName, "MainWindow");
}

TEST_F(TCreationTest, AnExistingModuleIsOpenedFromItsFile) {
  std::string path = WriteFile("Old.pas", "unit Old;\nend.\n");
  Ref<TTestModuleCreator> creator = Ref<TTestModuleCreator>::Adopt(new TTestModuleCreator(log));
  creator->existing = true;
  creator->fileName = path;
  Ref<TIModuleInterface> module = Ref<TIModuleInterface>::Adopt(ToolServices->ModuleCreate(creator.get(), {cmExisting}));
  ASSERT_TRUE(module);
  // The file supplies everything, so the creator is asked for no source and told of no form.
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(TextOf(*module), "unit Old;\r\nend.\r\n");
  creator->fileName = Folder() + "/Missing.pas";
  // A file that is not there gives none, not an exception.
  EXPECT_FALSE(Ref<TIModuleInterface>::Adopt(ToolServices->ModuleCreate(creator.get(), {cmExisting})));
}

TEST_F(TCreationTest, ACreatorsExceptionLeavesNoModuleAndFaultsAnswerNone) {
  class TRaising : public TTestModuleCreator {
   public:
    using TTestModuleCreator::TTestModuleCreator;
    // Raises in the middle of ModuleCreate, after the host has begun asking the creator but before
    // it has any text for the module.
    std::string NewModuleSource(const std::string&, const std::string&, const std::string&) override {
      throw Exception("bad template");
    }
  };
  Ref<TRaising> raising = Ref<TRaising>::Adopt(new TRaising(log));
  EXPECT_THROW(ToolServices->ModuleCreate(raising.get(), kStandardModule), Exception);
  EXPECT_TRUE(host.OpenFiles().empty());

  // The switch makes ModuleCreate answer none for a creator and flags that otherwise succeed.
  Faults().NoModuleCreated = true;
  Ref<TTestModuleCreator> creator = Ref<TTestModuleCreator>::Adopt(new TTestModuleCreator(log));
  EXPECT_FALSE(Ref<TIModuleInterface>::Adopt(ToolServices->ModuleCreate(creator.get(), kStandardModule)));
  EXPECT_TRUE(host.OpenFiles().empty());
}

TEST_F(TCreationTest, AProjectWithACreatorAsksForSourceDefaultModuleAndResource) {
  Ref<TTestProjectCreator> creator = Ref<TTestProjectCreator>::Adopt(new TTestProjectCreator(log));
  // Empty flags count as an application, which gets all three callbacks.
  Ref<TIModuleInterface> project = Ref<TIModuleInterface>::Adopt(ToolServices->ProjectCreate(creator.get(), {}));
  ASSERT_TRUE(project);
  EXPECT_EQ(creator->RefCount(), 1);
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"NewProjectSource Project1", "NewDefaultModule", "NewProjectResource"}));
  EXPECT_EQ(log.resourceFile, "Project1.res");
  EXPECT_EQ(project->FileName(), Folder() + "/Project1.dpr");
  EXPECT_EQ(TextOf(*project), "program Project1;\r\nbegin\r\nend.\r\n");

  // The rows depend on their order: Project1 is taken above and the creator names no file, so the
  // host goes on to Project2 and Project3.
  struct TRow {
    const char* name;
    TCreateProjectFlags flags;
    std::vector<std::string> calls;
  } rows[] = {
      {"library: no default module", {cpLibrary}, {"NewProjectSource Project2", "NewProjectResource"}},
      {"console: neither", {cpApplication, cpConsole}, {"NewProjectSource Project3"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    log = {};
    Ref<TIModuleInterface> p = Ref<TIModuleInterface>::Adopt(ToolServices->ProjectCreate(creator.get(), row.flags));
    ASSERT_TRUE(p);
    EXPECT_EQ(log.calls, row.calls);
  }
}

TEST_F(TCreationTest, AProjectWithoutACreatorIsOfTheKindTheFlagsName) {
  // Row order matters here too, since each project made takes the next number. The library row
  // also sets cpApplication to show that cpLibrary wins.
  struct TRow {
    const char* name;
    TCreateProjectFlags flags;
    const char* firstLine;   // "" for an empty buffer
    bool defaultUnit;
  } rows[] = {
      {"no kind: application", {}, "program Project1;", true},
      {"application", {cpApplication}, "program Project2;", true},
      {"library", {cpLibrary, cpApplication}, "library Project3;", false},
      {"console", {cpConsole}, "program Project4;", false},
      {"custom: empty, for the caller to write", {cpCustom}, "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Projects of earlier rows stay open, so the growth is compared: 2 for a project with its
    // default unit, otherwise 1.
    std::size_t before = host.OpenFiles().size();
    Ref<TIModuleInterface> project = Ref<TIModuleInterface>::Adopt(ToolServices->ProjectCreate(nullptr, row.flags));
    ASSERT_TRUE(project);
    std::string text = TextOf(*project);
    // For an empty buffer find answers npos and substr(0, npos) gives "", which matches the custom
    // row.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), row.firstLine);
    EXPECT_EQ(host.OpenFiles().size(), before + (row.defaultUnit ? 2 : 1));
    // The project is the current file even when a default unit was opened along with it.
    EXPECT_EQ(ToolServices->GetCurrentFile(), project->FileName());
  }
  // Unit1 comes from the first row, whose default unit must declare a form class.
  EXPECT_NE(host.BufferText(Folder() + "/Unit1.pas").find("TForm1 = class(TForm)"), std::string::npos);
}

TEST_F(TCreationTest, ACustomProjectCanBeWrittenThroughItsEditor) {
  Ref<TIModuleInterface> project = Ref<TIModuleInterface>::Adopt(ToolServices->ProjectCreate(nullptr, {cpCustom}));
  ASSERT_TRUE(project);
  {
    // The inner block gives the writer and editor back before the text is read again.
    Ref<TIEditorInterface> editor = Ref<TIEditorInterface>::Adopt(project->GetEditorInterface());
    Ref<TIEditWriter> writer = Ref<TIEditWriter>::Adopt(editor->CreateWriter());
    EXPECT_TRUE(writer->Insert("program Project1;\r\nend.\r\n"));
  }
  EXPECT_EQ(TextOf(*project), "program Project1;\r\nend.\r\n");
  Faults().NoProjectCreated = true;
  // The same call succeeded above, so the none comes from the fault switch alone.
  EXPECT_FALSE(Ref<TIModuleInterface>::Adopt(ToolServices->ProjectCreate(nullptr, {cpCustom})));
}

}  // namespace
