/*
 * Plays the host's side of the creator tests and records what happens there in one shared log. The
 * fakes write to that log through the ide reference they hold, and Note adds whether a creator
 * adapter is alive at that moment, which turns a line's text into evidence about release order. A
 * test sets the script and switches, runs a creator, then compares the log. ModuleCreate and
 * ProjectCreate end in MakeModule, which leaves a second reference to the editor in LastEditor, so
 * the buffer can still be read after the module is gone.
 */
#include "FakeIde.h"

namespace {

int LiveCreators() { return LiveHostObjects("TIModuleCreator") + LiveHostObjects("TIProjectCreator"); }

class TFakeWriter : public TIEditWriter {
 public:
  TFakeWriter(TFakeIde& ide, TFakeEditor& editor) : FIde(ide), FEditor(Ref<TFakeEditor>::Retain(&editor)) {}
  bool CopyTo(int) override { return true; }
  bool DeleteTo(int) override { return true; }
  // The text goes to the end of the buffer and the logged position is the size before the append,
  // so a first insert logs "Insert at 0".
  bool Insert(const char* text) override {
    FIde.Note("Insert at " + std::to_string(FEditor->Buffer.size()));
    FEditor->Buffer += text;
    return true;
  }
  int CurrentPos() override { return 0; }

 protected:
  ~TFakeWriter() override { FIde.Note("release Writer"); }

 private:
  TFakeIde& FIde;
  // Keeps the editor, and so its Buffer, alive for as long as the writer exists.
  Ref<TFakeEditor> FEditor;
};

}  // namespace

TFakeEditor::TFakeEditor(TFakeIde& ide, std::string fileName, bool hasWriter)
    : FIde(ide), FFileName(std::move(fileName)), FHasWriter(hasWriter) {}

TFakeEditor::~TFakeEditor() = default;

TIEditWriter* TFakeEditor::CreateWriter() {
  // Returns before logging, so an editor without a writer leaves no "CreateWriter" line.
  if (!FHasWriter) return nullptr;
  FIde.Note("CreateWriter");
  return new TFakeWriter(FIde, *this);
}

TFakeModule::TFakeModule(TFakeIde& ide, std::string name, TFakeEditor* editor)
    : FIde(ide), FName(std::move(name)), FEditor(Ref<TFakeEditor>::Retain(editor)) {}

TFakeModule::~TFakeModule() { FIde.Note("release " + FName); }

TIEditorInterface* TFakeModule::GetEditorInterface() {
  // Logged before the editor is checked, so the request shows up even when the answer is none.
  FIde.Note("GetEditorInterface");
  if (!FEditor) return nullptr;
  // The caller receives a reference of its own and has to release it; the module keeps the one in
  // FEditor.
  FEditor->AddRef();
  return FEditor.get();
}

void TFakeIde::Note(const std::string& what) {
  Log.push_back(LiveCreators() > 0 ? what + " (adapter alive)" : what);
}

// Empties the results only. Script, the switches and the names stay as the test set them, so a
// second run repeats the same steps.
void TFakeIde::Clear() {
  Log.clear();
  Sources.clear();
  CreatorGiven = false;
  LastEditor.Reset();
}

TIModuleInterface* TFakeIde::MakeModule(const std::string& name) {
  Ref<TFakeEditor> editor;
  // Adopt takes over the reference the new editor starts with, while the Retain calls below add
  // one each. Once this local goes out of scope, the module and LastEditor hold the two that
  // remain.
  if (ModuleHasEditor) editor = Ref<TFakeEditor>::Adopt(new TFakeEditor(*this, EditorFileName, EditorHasWriter));
  LastEditor = Ref<TFakeEditor>::Retain(editor.get());
  return new TFakeModule(*this, name, editor.get());
}

TIModuleInterface* TFakeIde::ModuleCreate(TIModuleCreator* creator, TCreateModuleFlags flags) {
  Log.push_back(std::string("ModuleCreate ") + (creator ? "creator" : "none") +
                " flags=" + std::to_string(flags.Bits()));
  for (THostStep step : Script) {
    switch (step) {
      case THostStep::Queries:
        Log.push_back("Existing=" + std::to_string(creator->Existing()));
        Log.push_back("GetAncestorName=" + creator->GetAncestorName());
        Log.push_back("GetFileName=" + creator->GetFileName());
        Log.push_back("GetFileSystem=" + creator->GetFileSystem());
        Log.push_back("GetFormName=" + creator->GetFormName());
        break;
      case THostStep::Source:
        // Logged before the call, so if the creator throws, the log ends with this line and
        // Sources gains nothing.
        Log.push_back("NewModuleSource");
        Sources.push_back(creator->NewModuleSource(SourceArgs[0], SourceArgs[1], SourceArgs[2]));
        break;
      case THostStep::Form:
        Log.push_back("FormCreated");
        // The new form's reference passes to the creator's side, whose release produces the
        // "release Form" line.
        creator->FormCreated(new TFakeForm(*this));
        break;
      case THostStep::DefaultModule:
      case THostStep::ProjectResource:
        break;  // not a module creator's
    }
  }
  if (!ReturnsModule) {
    Log.push_back("return none");
    return nullptr;
  }
  Log.push_back("return Module");
  return MakeModule("Module");
}

TIModuleInterface* TFakeIde::ProjectCreate(TIProjectCreator* creator, TCreateProjectFlags flags) {
  CreatorGiven = creator != nullptr;
  Log.push_back(std::string("ProjectCreate ") + (creator ? "creator" : "none") +
                " flags=" + std::to_string(flags.Bits()));
  // Without a creator the whole script is skipped and only the call and return lines are logged.
  if (creator) {
    for (THostStep step : Script) {
      switch (step) {
        case THostStep::Queries:
          Log.push_back("Existing=" + std::to_string(creator->Existing()));
          Log.push_back("GetFileName=" + creator->GetFileName());
          Log.push_back("GetFileSystem=" + creator->GetFileSystem());
          break;
        case THostStep::Source:
          Log.push_back("NewProjectSource");
          Sources.push_back(creator->NewProjectSource(ProjectName));
          break;
        case THostStep::DefaultModule:
          Log.push_back("NewDefaultModule");
          creator->NewDefaultModule();
          break;
        case THostStep::ProjectResource:
          Log.push_back("NewProjectResource");
          creator->NewProjectResource(new TFakeModule(*this, "Resource", nullptr));
          break;
        case THostStep::Form:
          break;  // not a project creator's
      }
    }
  }
  if (!ReturnsModule) {
    Log.push_back("return none");
    return nullptr;
  }
  Log.push_back("return Project");
  return MakeModule("Project");
}
