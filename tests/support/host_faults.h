#pragma once
// Fault injection for tests: a decorator of the host's interfaces that stands
// in for ToolServices while a THostFaultInjection lives. Every object it hands
// out (module, editor, view, reader, writer, main menu, menu item) is
// decorated too and passes each call on to the host's own object, unless a
// fault that the test switched on answers first; a module's form, which has
// no faults, is the host's own. The faults may change at any time; a
// decorated object reads them at each call. The host itself knows nothing of
// this: its facade's own calls (TIdeHost::Click, Save, ...) never meet a fault.
//
//   THostFaultInjection injection;           // after host.Start()
//   injection.Faults().NoReader = true;      // CreateReader answers none from now on
//   host.Click("CopyMethod");                // the package meets the fault
//
// A menu item keeps one decorator while it is referenced, so the same item
// comes back as the same object (and a handler's sender is that object), and
// "the last reference" of a package's item is the last reference to it.

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "ota/ToolsAPI.h"

/// Faults that tests switch on to drive the error paths of callers. All off by default.
struct THostFaults {
  // The snapshot chain: each of these host calls answers none.
  bool NoCurrentFile = false;       // GetCurrentFile answers ""
  bool NoModule = false;            // GetModuleInterface
  bool NoEditor = false;            // GetEditorInterface
  bool NoView = false;              // GetView
  bool NoReader = false;            // CreateReader
  bool NoWriter = false;            // CreateWriter
  bool NoUndoableWriter = false;    // CreateUndoableWriter
  bool NoMainMenu = false;          // GetMainMenu
  bool NoModuleCreated = false;     // ModuleCreate answers none and makes nothing
  bool NoProjectCreated = false;    // ProjectCreate answers none and makes nothing
  // A reader copies at most this many characters per GetText (and answers that); -1: no limit.
  int ReaderLimit = -1;
  // A writer's operation with this number (0 = its first CopyTo/DeleteTo/Insert) fails,
  // and with it the whole edit; -1: none.
  int WriterFailAt = -1;
  bool InsertItemFails = false;     // InsertItem answers none
  bool FindMenuItemFails = false;   // FindMenuItem answers none
  bool MenuSettersFail = false;     // SetCaption/SetFlags/SetHint/SetShortCut/SetGroupIndex answer false, change nothing
};

namespace host_faults {

class TMenuItem;

// What every decorator shares: the faults, and the decorator of each menu item
// while one is referenced (keyed by the host's object, which it holds).
struct TShared {
  THostFaults Faults;
  std::map<TIMenuItemIntf*, TMenuItem*> Items;
};
using TSharedPtr = std::shared_ptr<TShared>;

TIMenuItemIntf* Decorate(const TSharedPtr& shared, TIMenuItemIntf* item);

// The decorator of one host object: holds one reference to it.
template <class TInner>
class TLink {
 protected:
  TLink(TSharedPtr shared, TInner* inner) : shared_(std::move(shared)), inner_(Ref<TInner>::Adopt(inner)) {}
  const THostFaults& Faults() const { return shared_->Faults; }
  TInner* Inner() const { return inner_.get(); }
  TSharedPtr shared_;
  Ref<TInner> inner_;
};

// Decorates what `make` would wrap, or answers none for none.
template <class TDecorator, class TInner>
TInner* Wrap(const TSharedPtr& shared, TInner* inner) {
  return inner ? new TDecorator(shared, inner) : nullptr;
}

class TReader : public TIEditReader, TLink<TIEditReader> {
 public:
  TReader(TSharedPtr shared, TIEditReader* inner) : TLink(std::move(shared), inner) {}
  int GetText(int offset, char* buffer, int count) override {
    if (Faults().ReaderLimit >= 0) count = std::min(count, Faults().ReaderLimit);
    return count <= 0 ? 0 : Inner()->GetText(offset, buffer, count);
  }
};

// Counts CopyTo, DeleteTo and Insert as the host's writer does; the failing one
// makes the host's writer fail too (a move backward), so the edit is abandoned.
class TWriter : public TIEditWriter, TLink<TIEditWriter> {
 public:
  TWriter(TSharedPtr shared, TIEditWriter* inner) : TLink(std::move(shared), inner) {}
  bool CopyTo(int offset) override { return !Fails() && Inner()->CopyTo(offset); }
  bool DeleteTo(int offset) override { return !Fails() && Inner()->DeleteTo(offset); }
  bool Insert(const char* text) override { return !Fails() && Inner()->Insert(text); }
  int CurrentPos() override { return Inner()->CurrentPos(); }

 private:
  bool Fails() {
    if (operations_++ != Faults().WriterFailAt) return false;
    Inner()->CopyTo(-1);
    return true;
  }
  int operations_ = 0;
};

class TView : public TIEditView, TLink<TIEditView> {
 public:
  TView(TSharedPtr shared, TIEditView* inner) : TLink(std::move(shared), inner) {}
  TEditPos GetPos(int index) override { return Inner()->GetPos(index); }
  void SetPos(int index, TEditPos pos) override { Inner()->SetPos(index, pos); }
  bool ConvertPos(bool editPosToCharPos, TEditPos& editPos, TCharPos& charPos) override {
    return Inner()->ConvertPos(editPosToCharPos, editPos, charPos);
  }
  int CharPosToPos(TCharPos pos) override { return Inner()->CharPosToPos(pos); }
  TCharPos PosToCharPos(int pos) override { return Inner()->PosToCharPos(pos); }
};

class TEditor : public TIEditorInterface, TLink<TIEditorInterface> {
 public:
  TEditor(TSharedPtr shared, TIEditorInterface* inner) : TLink(std::move(shared), inner) {}
  std::string FileName() override { return Inner()->FileName(); }
  int LinesInBuffer() override { return Inner()->LinesInBuffer(); }
  bool BufferModified() override { return Inner()->BufferModified(); }
  int GetViewCount() override { return Inner()->GetViewCount(); }
  TIEditView* GetView(int index) override {
    return Faults().NoView ? nullptr : Wrap<TView>(shared_, Inner()->GetView(index));
  }
  TCharPos GetBlockStart() override { return Inner()->GetBlockStart(); }
  TCharPos GetBlockAfter() override { return Inner()->GetBlockAfter(); }
  TIEditReader* CreateReader() override {
    return Faults().NoReader ? nullptr : Wrap<TReader>(shared_, Inner()->CreateReader());
  }
  TIEditWriter* CreateWriter() override {
    return Faults().NoWriter ? nullptr : Wrap<TWriter>(shared_, Inner()->CreateWriter());
  }
  TIEditWriter* CreateUndoableWriter() override {
    return Faults().NoUndoableWriter ? nullptr : Wrap<TWriter>(shared_, Inner()->CreateUndoableWriter());
  }
};

class TModule : public TIModuleInterface, TLink<TIModuleInterface> {
 public:
  TModule(TSharedPtr shared, TIModuleInterface* inner) : TLink(std::move(shared), inner) {}
  TIEditorInterface* GetEditorInterface() override {
    return Faults().NoEditor ? nullptr : Wrap<TEditor>(shared_, Inner()->GetEditorInterface());
  }
  TIFormInterface* GetFormInterface() override { return Inner()->GetFormInterface(); }
  std::string FileName() override { return Inner()->FileName(); }
  bool Save(bool forceSave) override { return Inner()->Save(forceSave); }
  bool Close() override { return Inner()->Close(); }
};

class TMenuItem : public TIMenuItemIntf, TLink<TIMenuItemIntf> {
 public:
  TMenuItem(TSharedPtr shared, TIMenuItemIntf* inner) : TLink(std::move(shared), inner) {
    shared_->Items[inner] = this;
  }

  bool DestroyMenuItem() override { return Inner()->DestroyMenuItem(); }
  int GetIndex() override { return Inner()->GetIndex(); }
  int GetItemCount() override { return Inner()->GetItemCount(); }
  TIMenuItemIntf* GetItem(int index) override { return Decorate(shared_, Inner()->GetItem(index)); }
  std::string GetName() override { return Inner()->GetName(); }
  TIMenuItemIntf* GetParent() override { return Decorate(shared_, Inner()->GetParent()); }
  std::string GetCaption() override { return Inner()->GetCaption(); }
  bool SetCaption(const std::string& caption) override { return !SettersFail() && Inner()->SetCaption(caption); }
  TIMenuFlags GetFlags() override { return Inner()->GetFlags(); }
  bool SetFlags(TIMenuFlags mask, TIMenuFlags flags) override {
    return !SettersFail() && Inner()->SetFlags(mask, flags);
  }
  int GetGroupIndex() override { return Inner()->GetGroupIndex(); }
  bool SetGroupIndex(int groupIndex) override { return !SettersFail() && Inner()->SetGroupIndex(groupIndex); }
  std::string GetHint() override { return Inner()->GetHint(); }
  bool SetHint(const std::string& hint) override { return !SettersFail() && Inner()->SetHint(hint); }
  TShortCut GetShortCut() override { return Inner()->GetShortCut(); }
  bool SetShortCut(TShortCut shortCut) override { return !SettersFail() && Inner()->SetShortCut(shortCut); }

  // The handler is called with the item's decorator as its sender.
  TIMenuItemIntf* InsertItem(int index, const std::string& caption, const std::string& name, const std::string& hint,
                             int shortCut, int context, int groupIndex, TIMenuFlags flags,
                             TIMenuClickEvent onClick) override {
    if (Faults().InsertItemFails) return nullptr;
    TIMenuClickEvent decorated;
    if (onClick)
      decorated = [shared = shared_, onClick = std::move(onClick)](TIMenuItemIntf* sender) {
        if (sender) sender->AddRef();
        Ref<TIMenuItemIntf> item = Ref<TIMenuItemIntf>::Adopt(Decorate(shared, sender));
        onClick(item.get());
      };
    return Decorate(shared_, Inner()->InsertItem(index, caption, name, hint, shortCut, context, groupIndex, flags,
                                                 std::move(decorated)));
  }

 protected:
  ~TMenuItem() override { shared_->Items.erase(Inner()); }

 private:
  bool SettersFail() const { return Faults().MenuSettersFail; }
};

// One reference to the decorator of `item` (whose reference it takes over).
inline TIMenuItemIntf* Decorate(const TSharedPtr& shared, TIMenuItemIntf* item) {
  if (!item) return nullptr;
  if (auto it = shared->Items.find(item); it != shared->Items.end()) {
    item->Release();   // the decorator holds one already
    it->second->AddRef();
    return it->second;
  }
  return new TMenuItem(shared, item);
}

class TMainMenu : public TIMainMenuIntf, TLink<TIMainMenuIntf> {
 public:
  TMainMenu(TSharedPtr shared, TIMainMenuIntf* inner) : TLink(std::move(shared), inner) {}
  TIMenuItemIntf* GetMenuItems() override { return Decorate(shared_, Inner()->GetMenuItems()); }
  TIMenuItemIntf* FindMenuItem(const std::string& name) override {
    return Faults().FindMenuItemFails ? nullptr : Decorate(shared_, Inner()->FindMenuItem(name));
  }
};

class TToolServices : public TIToolServices, TLink<TIToolServices> {
 public:
  TToolServices(TSharedPtr shared, TIToolServices* inner) : TLink(std::move(shared), inner) {}
  std::string GetCurrentFile() override { return Faults().NoCurrentFile ? std::string() : Inner()->GetCurrentFile(); }
  TIModuleInterface* GetModuleInterface(const std::string& fileName) override {
    return Faults().NoModule ? nullptr : Wrap<TModule>(shared_, Inner()->GetModuleInterface(fileName));
  }
  TIMainMenuIntf* GetMainMenu() override {
    return Faults().NoMainMenu ? nullptr : Wrap<TMainMenu>(shared_, Inner()->GetMainMenu());
  }
  TIModuleInterface* ModuleCreate(TIModuleCreator* creator, TCreateModuleFlags flags) override {
    return Faults().NoModuleCreated ? nullptr : Wrap<TModule>(shared_, Inner()->ModuleCreate(creator, flags));
  }
  TIModuleInterface* ProjectCreate(TIProjectCreator* creator, TCreateProjectFlags flags) override {
    return Faults().NoProjectCreated ? nullptr : Wrap<TModule>(shared_, Inner()->ProjectCreate(creator, flags));
  }
  bool OpenFile(const std::string& fileName) override { return Inner()->OpenFile(fileName); }
  TIModuleInterface* OpenModule(const std::string& fileName) override {
    return Faults().NoModule ? nullptr : Wrap<TModule>(shared_, Inner()->OpenModule(fileName));
  }
  bool CloseFile(const std::string& fileName) override { return Inner()->CloseFile(fileName); }
};

}  // namespace host_faults

/// While it lives, ToolServices is the decorator over the running host's own;
/// going, it puts the host's back (when the host still runs with it).
class THostFaultInjection {
 public:
  THostFaultInjection() : shared_(std::make_shared<host_faults::TShared>()), host_(ToolServices) {
    if (!host_) throw std::logic_error("THostFaultInjection needs a running host");
    host_->AddRef();
    decorator_ = Ref<TIToolServices>::Adopt(new host_faults::TToolServices(shared_, host_));
    ToolServices = decorator_.get();
  }
  ~THostFaultInjection() {
    if (ToolServices == decorator_.get()) ToolServices = host_;
  }
  THostFaultInjection(const THostFaultInjection&) = delete;
  THostFaultInjection& operator=(const THostFaultInjection&) = delete;

  THostFaults& Faults() { return shared_->Faults; }

 private:
  std::shared_ptr<host_faults::TShared> shared_;
  TIToolServices* host_;   // borrowed: the decorator holds the reference
  Ref<TIToolServices> decorator_;
};
