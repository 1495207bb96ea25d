// Module and project creation. The creator is borrowed for the call and never
// kept. The new module is complete and open before any callback that hands
// over an object (FormCreated, NewProjectResource), so an exception there
// leaves nothing half-made; creator exceptions go on to the caller.
#include <filesystem>

#include "ide/EditorObjects.h"
#include "ide/HostServices.h"
#include "ide/LineEnds.h"
#include "ota/Interface.h"

namespace fs = std::filesystem;

namespace {

std::string Stem(const std::string& path) { return fs::path(path).stem().string(); }

std::string ReplaceExtension(const std::string& path, const char* extension) {
  return fs::path(path).replace_extension(extension).string();
}

TModulePtr NewModule(const std::string& fileName, TModuleKind kind, const std::string& source) {
  auto module = std::make_shared<TModuleData>();
  module->FileName = fileName;
  module->Kind = kind;
  TNormalizedText normalized = NormalizeLineEnds(source);
  module->Buffer = std::make_unique<TEditBuffer>(std::move(normalized.Text));
  module->Style = normalized.Style;
  return module;
}

// The host's own texts for what it makes without a creator.
std::string UnitSource(const std::string& unit, const std::string& form) {
  return "unit " + unit +
         ";\r\n\r\ninterface\r\n\r\nuses\r\n  SysUtils, Classes, Forms;\r\n\r\ntype\r\n  T" + form +
         " = class(TForm)\r\n  end;\r\n\r\nvar\r\n  " + form + ": T" + form +
         ";\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\nend.\r\n";
}

std::string ApplicationSource(const std::string& project, const std::string& unit, const std::string& form) {
  return "program " + project + ";\r\n\r\nuses\r\n  Forms,\r\n  " + unit + " in '" + unit + ".pas' {" + form +
         "};\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\n  Application.Initialize;\r\n  Application.CreateForm(T" + form +
         ", " + form + ");\r\n  Application.Run;\r\nend.\r\n";
}

std::string ConsoleSource(const std::string& project) {
  return "program " + project + ";\r\n\r\n{$APPTYPE CONSOLE}\r\n\r\nuses\r\n  SysUtils;\r\n\r\nbegin\r\nend.\r\n";
}

std::string LibrarySource(const std::string& project) {
  return "library " + project + ";\r\n\r\nuses\r\n  SysUtils,\r\n  Classes;\r\n\r\nbegin\r\nend.\r\n";
}

// The full name of a module to be made: the creator's (relative to the work
// directory), else the first free `prefix`N with `extension` there.
std::string NewFileName(const TWorkspace& workspace, const std::string& givenFile, const char* prefix,
                        const char* extension) {
  if (givenFile.empty()) return workspace.InWorkDirectory(workspace.FreeModuleName(prefix, extension) + extension);
  return fs::path(givenFile).is_absolute() ? TWorkspace::FullName(givenFile) : workspace.InWorkDirectory(givenFile);
}

// A unit `unit` with the form `form`, as "File|New Form" makes it.
TModulePtr AddDefaultForm(TWorkspace& workspace, const TModulePtr& project, const std::string& unit,
                          const std::string& form) {
  std::string fileName = workspace.InWorkDirectory(unit + ".pas");
  TModulePtr module = NewModule(fileName, TModuleKind::Unit, UnitSource(unit, form));
  module->Form = TFormData{form, ReplaceExtension(fileName, ".dfm")};
  module->Buffer->MarkModified();
  workspace.Add(module, false);
  if (project) project->ProjectUnits.push_back(fileName);
  return module;
}

bool WantsForm(TCreateModuleFlags flags, const std::string& formName) {
  if (!formName.empty() || flags.Contains(cmNewForm) || flags.Contains(cmMainForm)) return true;
  return flags.Contains(cmShowForm) && !flags.Contains(cmNewUnit);
}

}  // namespace

// A module gets a form when the creator names one, or the flags ask for a new
// form (cmNewForm, cmMainForm) or for showing one (cmShowForm) on a module
// that is not a plain new unit (cmNewUnit).
TIModuleInterface* CreateModule(const std::shared_ptr<TWorkspace>& workspace, TIModuleCreator* creator,
                                TCreateModuleFlags flags) {
  if (!creator) return nullptr;
  TWorkspace& ws = *workspace;
  const bool existing = creator->Existing();
  const std::string givenFile = creator->GetFileName();
  creator->GetFileSystem();   // only the ordinary file system is known here
  const std::string givenForm = creator->GetFormName();
  const std::string givenAncestor = creator->GetAncestorName();

  TModulePtr module;
  if (existing) {
    if (givenFile.empty()) return nullptr;
    std::string fileName = TWorkspace::FullName(givenFile);
    module = ws.OpenFile(fileName);
    if (!module) return nullptr;
    if (!givenForm.empty() && !module->Form) module->Form = TFormData{givenForm, ReplaceExtension(fileName, ".dfm")};
  } else {
    std::string fileName = NewFileName(ws, givenFile, "Unit", ".pas");
    if (ws.Find(fileName)) return nullptr;   // a module of that name is open
    const bool withForm = WantsForm(flags, givenForm);
    const std::string unitIdent = Stem(fileName);
    const std::string formIdent = withForm ? (givenForm.empty() ? ws.FreeFormName() : givenForm) : std::string();
    const std::string ancestorIdent = givenAncestor.empty() ? "Form" : givenAncestor;
    std::string source = creator->NewModuleSource(unitIdent, formIdent, ancestorIdent);

    module = NewModule(fileName, TModuleKind::Unit, source);
    if (withForm) module->Form = TFormData{formIdent, ReplaceExtension(fileName, ".dfm")};
    if (flags.Contains(cmMarkModified)) module->Buffer->MarkModified();
    ws.Add(module, flags.Contains(cmShowSource) || flags.Contains(cmShowForm));
    if (auto project = ws.CurrentProject(); project && flags.Contains(cmAddToProject))
      project->ProjectUnits.push_back(fileName);
  }

  Ref<TIModuleInterface> answer = Ref<TIModuleInterface>::Adopt(NewModuleInterface(workspace, module));
  if (module->Form) creator->FormCreated(NewFormInterface(workspace, module));   // the creator consumes it
  return answer.Detach();
}

// With a creator: the project's source comes from NewProjectSource; a new
// project asks for its default module unless it is a library or a console
// program, and hands over its resource module unless it is a console program.
// Without one: the host's own project of the kind the flags name (library,
// else application, else console, else for cpCustom alone an empty source;
// no kind at all is an application).
TIModuleInterface* CreateProject(const std::shared_ptr<TWorkspace>& workspace, TIProjectCreator* creator,
                                 TCreateProjectFlags flags) {
  TWorkspace& ws = *workspace;
  const bool library = flags.Contains(cpLibrary);
  const bool console = flags.Contains(cpConsole) && !library;

  TModulePtr project;
  bool callBack = false;
  if (creator) {
    const bool existing = creator->Existing();
    const std::string givenFile = creator->GetFileName();
    creator->GetFileSystem();
    if (existing) {
      if (givenFile.empty()) return nullptr;
      project = ws.OpenFile(TWorkspace::FullName(givenFile));
      if (!project) return nullptr;
      project->Kind = TModuleKind::Project;
      ws.SetCurrent(project);
    } else {
      std::string fileName = NewFileName(ws, givenFile, "Project", ".dpr");
      if (ws.Find(fileName)) return nullptr;
      std::string source = creator->NewProjectSource(Stem(fileName));
      project = NewModule(fileName, TModuleKind::Project, source);
      project->Buffer->MarkModified();
      ws.Add(project, true);
      callBack = true;
    }
  } else {
    std::string name = ws.FreeModuleName("Project", ".dpr");
    std::string fileName = ws.InWorkDirectory(name + ".dpr");
    const bool application = flags.Contains(cpApplication) ||
                             !(flags.Contains(cpCustom) || flags.Contains(cpLibrary) || flags.Contains(cpConsole));
    const bool withForm = application && !library && !console;
    const std::string unit = withForm ? ws.FreeModuleName("Unit", ".pas") : std::string();
    const std::string form = withForm ? ws.FreeFormName() : std::string();
    std::string source;
    if (library) {
      source = LibrarySource(name);
    } else if (console) {
      source = ConsoleSource(name);
    } else if (application) {
      source = ApplicationSource(name, unit, form);
    }
    project = NewModule(fileName, TModuleKind::Project, source);
    project->Buffer->MarkModified();
    ws.Add(project, true);
    if (withForm) AddDefaultForm(ws, project, unit, form);
  }
  ws.SetCurrentProject(project);
  if (!project->Resource && !console) {
    project->Resource = std::make_shared<TModuleData>();
    project->Resource->FileName = ReplaceExtension(project->FileName, ".res");
    project->Resource->Kind = TModuleKind::Resource;
  }

  Ref<TIModuleInterface> answer = Ref<TIModuleInterface>::Adopt(NewModuleInterface(workspace, project));
  if (callBack) {
    if (!library && !console) creator->NewDefaultModule();
    if (project->Resource) creator->NewProjectResource(NewModuleInterface(workspace, project->Resource));
  }
  return answer.Detach();
}
