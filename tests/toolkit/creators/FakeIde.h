#pragma once
// A scripted stand-in for the IDE's tool services, for the creators' tests.
//
// ModuleCreate and ProjectCreate run `Script` against the creator they are
// handed, in the script's order, write every call and every release into
// `Log`, and answer a new fake module (or none). The fake objects record their
// own releases, with whether a creator adapter was still alive at that moment,
// so a test can check the order of the releases.
//
//   ide->Script = {THostStep::Queries, THostStep::Source, THostStep::Form};
//   creator->ModuleCreate();
//   // ide->Log: "ModuleCreate creator flags=143", "Existing=0", ..., "release Form", "return Module"

#include <array>
#include <string>
#include <vector>

#include "ota/ToolsAPI.h"

/// What the fake IDE asks of a creator, one step at a time.
enum class THostStep {
  Queries,          // every query of the creator (Existing, the names)
  Source,           // NewModuleSource / NewProjectSource with SourceArgs / ProjectName
  Form,             // FormCreated with a new fake form
  DefaultModule,    // NewDefaultModule
  ProjectResource,  // NewProjectResource with a new fake module
};

class TFakeIde;

/// The editor of a fake module: a buffer that fake writers insert into.
class TFakeEditor : public TIEditorInterface {
 public:
  TFakeEditor(TFakeIde& ide, std::string fileName, bool hasWriter);
  std::string FileName() override { return FFileName; }
  int LinesInBuffer() override { return 1; }
  bool BufferModified() override { return !Buffer.empty(); }
  int GetViewCount() override { return 0; }
  TIEditView* GetView(int) override { return nullptr; }
  TCharPos GetBlockStart() override { return {0, 1}; }
  TCharPos GetBlockAfter() override { return {0, 1}; }
  TIEditReader* CreateReader() override { return nullptr; }
  TIEditWriter* CreateWriter() override;
  TIEditWriter* CreateUndoableWriter() override { return CreateWriter(); }

  std::string Buffer;

 protected:
  ~TFakeEditor() override;

 private:
  TFakeIde& FIde;
  std::string FFileName;
  bool FHasWriter;
};

class TFakeModule : public TIModuleInterface {
 public:
  /// `editor` may be none; the module keeps its own reference to it.
  TFakeModule(TFakeIde& ide, std::string name, TFakeEditor* editor);
  TIEditorInterface* GetEditorInterface() override;
  TIFormInterface* GetFormInterface() override { return nullptr; }
  std::string FileName() override { return FName; }
  bool Save(bool) override { return true; }
  bool Close() override { return true; }

 protected:
  ~TFakeModule() override;

 private:
  TFakeIde& FIde;
  std::string FName;
  Ref<TFakeEditor> FEditor;
};

class TFakeIde : public TIToolServices {
 public:
  TFakeIde() = default;

  std::string GetCurrentFile() override { return {}; }
  TIModuleInterface* GetModuleInterface(const std::string&) override { return nullptr; }
  TIMainMenuIntf* GetMainMenu() override { return nullptr; }
  TIModuleInterface* ModuleCreate(TIModuleCreator* creator, TCreateModuleFlags flags) override;
  TIModuleInterface* ProjectCreate(TIProjectCreator* creator, TCreateProjectFlags flags) override;
  bool OpenFile(const std::string&) override { return false; }
  TIModuleInterface* OpenModule(const std::string&) override { return nullptr; }
  bool CloseFile(const std::string&) override { return false; }

  // The host's part, set by a test before it calls a creator.
  std::vector<THostStep> Script;
  bool ReturnsModule = true;                                  // else ModuleCreate/ProjectCreate answer none
  bool ModuleHasEditor = true;                                // the returned module's GetEditorInterface
  bool EditorHasWriter = true;                                // its editor's CreateWriter
  std::string EditorFileName = "C:\\Projects\\Demo.dpr";      // its editor's FileName
  std::array<std::string, 3> SourceArgs{"Unit2", "Form2", "Form"};
  std::string ProjectName = "Project1";

  // What happened.
  std::vector<std::string> Log;
  std::vector<std::string> Sources;      // every text a creator answered for NewModuleSource/NewProjectSource
  bool CreatorGiven = false;             // ProjectCreate was handed a creator
  /// The editor of the last module returned; the test's reference (released by the fixture).
  Ref<TFakeEditor> LastEditor;

  /// Logs `what` with whether a creator adapter is alive just now.
  void Note(const std::string& what);
  void Clear();

 private:
  TIModuleInterface* MakeModule(const std::string& name);
};

class TFakeForm : public TIFormInterface {
 public:
  explicit TFakeForm(TFakeIde& ide) : FIde(ide) {}
  std::string FileName() override { return "C:\\Projects\\Unit2.pas"; }
  std::string FormName() override { return "Form2"; }

 protected:
  ~TFakeForm() override { FIde.Note("release Form"); }

 private:
  TFakeIde& FIde;
};
