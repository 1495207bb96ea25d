#include "ide/HostServices.h"

#include "ide/EditorObjects.h"
#include "ide/MenuObjects.h"

namespace {

class TIdeToolServices : public TIToolServices {
 public:
  explicit TIdeToolServices(std::shared_ptr<TWorkspace> workspace) : workspace_(std::move(workspace)) {}

  std::string GetCurrentFile() override {
    if (!workspace_->Running()) return {};
    auto current = workspace_->Current();
    return current ? current->FileName : std::string();
  }
  TIModuleInterface* GetModuleInterface(const std::string& fileName) override {
    if (!workspace_->Running()) return nullptr;
    auto module = workspace_->Find(fileName);
    return module ? NewModuleInterface(workspace_, module) : nullptr;
  }
  TIMainMenuIntf* GetMainMenu() override {
    if (!workspace_->Running()) return nullptr;
    return NewMainMenuInterface(workspace_);
  }
  TIModuleInterface* ModuleCreate(TIModuleCreator* creator, TCreateModuleFlags flags) override {
    if (!workspace_->Running()) return nullptr;
    return CreateModule(workspace_, creator, flags);
  }
  TIModuleInterface* ProjectCreate(TIProjectCreator* creator, TCreateProjectFlags flags) override {
    if (!workspace_->Running()) return nullptr;
    return CreateProject(workspace_, creator, flags);
  }
  bool OpenFile(const std::string& fileName) override {
    if (!workspace_->Running()) return false;
    auto module = workspace_->OpenFile(TWorkspace::FullName(fileName));
    if (module) workspace_->SetCurrent(module);
    return module != nullptr;
  }
  TIModuleInterface* OpenModule(const std::string& fileName) override {
    if (!workspace_->Running()) return nullptr;
    auto module = workspace_->OpenFile(TWorkspace::FullName(fileName));
    return module ? NewModuleInterface(workspace_, module) : nullptr;
  }
  bool CloseFile(const std::string& fileName) override {
    if (!workspace_->Running()) return false;
    auto module = workspace_->Find(TWorkspace::FullName(fileName));
    if (!module) return false;
    workspace_->Close(module);
    return true;
  }

 private:
  std::shared_ptr<TWorkspace> workspace_;
};

}  // namespace

TIToolServices* NewToolServices(std::shared_ptr<TWorkspace> workspace) {
  return new TIdeToolServices(std::move(workspace));
}
