#include "host_spy.h"

#include "vcl/SysUtils.h"

namespace {

using TState = THostSpy::TState;

void MaybeThrow(const TState& state, TSpyThrow step, const char* name) {
  if (state.Throw == step) throw Exception(std::string("spy: ") + name);
}

class TSpyReader : public TIEditReader {
 public:
  TSpyReader(TIEditReader* real, std::shared_ptr<TState> state)
      : real_(Ref<TIEditReader>::Adopt(real)), state_(std::move(state)) {}
  int GetText(int offset, char* buffer, int count) override {
    state_->Reads.push_back({offset, count});
    return real_->GetText(offset, buffer, count);
  }

 protected:
  ~TSpyReader() override = default;

 private:
  Ref<TIEditReader> real_;  // the wrapped object's reference, handed over by the caller
  std::shared_ptr<TState> state_;
};

class TSpyEditor : public TIEditorInterface {
 public:
  TSpyEditor(TIEditorInterface* real, std::shared_ptr<TState> state)
      : real_(Ref<TIEditorInterface>::Adopt(real)), state_(std::move(state)) {}
  std::string FileName() override { return real_->FileName(); }
  int LinesInBuffer() override {
    MaybeThrow(*state_, TSpyThrow::LinesInBuffer, "LinesInBuffer");
    return real_->LinesInBuffer();
  }
  bool BufferModified() override { return real_->BufferModified(); }
  int GetViewCount() override { return real_->GetViewCount(); }
  TIEditView* GetView(int index) override {
    MaybeThrow(*state_, TSpyThrow::GetView, "GetView");
    return real_->GetView(index);
  }
  TCharPos GetBlockStart() override { return real_->GetBlockStart(); }
  TCharPos GetBlockAfter() override { return real_->GetBlockAfter(); }
  TIEditReader* CreateReader() override {
    MaybeThrow(*state_, TSpyThrow::CreateReader, "CreateReader");
    TIEditReader* reader = real_->CreateReader();
    return reader ? new TSpyReader(reader, state_) : nullptr;
  }
  TIEditWriter* CreateWriter() override { return real_->CreateWriter(); }
  TIEditWriter* CreateUndoableWriter() override {
    MaybeThrow(*state_, TSpyThrow::CreateUndoableWriter, "CreateUndoableWriter");
    state_->ReadersAtWriter = LiveHostObjects("TIEditReader");
    return real_->CreateUndoableWriter();
  }

 protected:
  ~TSpyEditor() override = default;

 private:
  Ref<TIEditorInterface> real_;  // the wrapped object's reference, handed over by the caller
  std::shared_ptr<TState> state_;
};

class TSpyModule : public TIModuleInterface {
 public:
  TSpyModule(TIModuleInterface* real, std::shared_ptr<TState> state)
      : real_(Ref<TIModuleInterface>::Adopt(real)), state_(std::move(state)) {}
  TIEditorInterface* GetEditorInterface() override {
    TIEditorInterface* editor = real_->GetEditorInterface();
    return editor ? new TSpyEditor(editor, state_) : nullptr;
  }
  TIFormInterface* GetFormInterface() override { return real_->GetFormInterface(); }
  std::string FileName() override { return real_->FileName(); }
  bool Save(bool forceSave) override { return real_->Save(forceSave); }
  bool Close() override { return real_->Close(); }

 protected:
  ~TSpyModule() override = default;

 private:
  Ref<TIModuleInterface> real_;  // the wrapped object's reference, handed over by the caller
  std::shared_ptr<TState> state_;
};

class TSpyToolServices : public TIToolServices {
 public:
  TSpyToolServices(TIToolServices* real, std::shared_ptr<TState> state) : real_(real), state_(std::move(state)) {}
  std::string GetCurrentFile() override { return real_->GetCurrentFile(); }
  TIModuleInterface* GetModuleInterface(const std::string& fileName) override {
    TIModuleInterface* module = real_->GetModuleInterface(fileName);
    return module ? new TSpyModule(module, state_) : nullptr;
  }
  TIMainMenuIntf* GetMainMenu() override { return real_->GetMainMenu(); }
  TIModuleInterface* ModuleCreate(TIModuleCreator* creator, TCreateModuleFlags flags) override {
    return real_->ModuleCreate(creator, flags);
  }
  TIModuleInterface* ProjectCreate(TIProjectCreator* creator, TCreateProjectFlags flags) override {
    return real_->ProjectCreate(creator, flags);
  }
  bool OpenFile(const std::string& fileName) override { return real_->OpenFile(fileName); }
  TIModuleInterface* OpenModule(const std::string& fileName) override {
    TIModuleInterface* module = real_->OpenModule(fileName);
    return module ? new TSpyModule(module, state_) : nullptr;
  }
  bool CloseFile(const std::string& fileName) override { return real_->CloseFile(fileName); }

 private:
  TIToolServices* real_;  // borrowed: the host owns its tool services
  std::shared_ptr<TState> state_;
};

}  // namespace

THostSpy::THostSpy() : state_(std::make_shared<TState>()), real_(ToolServices), spy_(nullptr) {
  if (real_) {
    spy_ = new TSpyToolServices(real_, state_);
    ToolServices = spy_;
  }
}

THostSpy::~THostSpy() {
  if (spy_) {
    ToolServices = real_;
    TInterface::Free(spy_);
  }
}
