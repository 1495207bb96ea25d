#include "ide/EditorObjects.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "ide/KeptRuns.h"
#include "text/CommonEnds.h"

namespace {

// What every object over a module shares: the module's buffer while it is open.
class TModuleLink {
 public:
  TModuleLink(TWorkspacePtr workspace, TModulePtr module)
      : workspace_(std::move(workspace)), module_(std::move(module)) {}
  TEditBuffer* Buffer() const { return module_->Open ? module_->Buffer.get() : nullptr; }
  const TWorkspacePtr& Workspace() const { return workspace_; }
  const TModulePtr& Module() const { return module_; }

 private:
  TWorkspacePtr workspace_;
  TModulePtr module_;
};

std::int16_t ClampIndex(int index) {
  return static_cast<std::int16_t>(std::clamp(index, 0, int{std::numeric_limits<std::int16_t>::max()}));
}

class TIdeEditReader : public TIEditReader, private TModuleLink {
 public:
  using TModuleLink::TModuleLink;
  int GetText(int offset, char* buffer, int count) override {
    TEditBuffer* b = Buffer();
    if (!b || !buffer || offset < 0 || count <= 0 || offset >= b->Size()) return 0;
    const int n = std::min(count, b->Size() - offset);
    std::memcpy(buffer, b->Text().data() + offset, static_cast<std::size_t>(n));
    return n;
  }
};

// Collects the edit as one replacement of [first change, current offset) of
// the old text, applied when the last reference goes; a failure anywhere, or a
// change of the buffer by someone else meanwhile, abandons it.
//
// A command that rewrites a whole buffer deletes it and inserts its new text,
// most of which is the old one. The first text inserted over deleted text is
// compared with it there: the bytes it shares with the deleted text's start
// and end stay in the buffer, and so do long runs between them that it keeps
// unchanged (the lines between a class and its method bodies, when a command
// adds lines to both); only the pieces around those are copied, so a rewrite
// costs no copy of the whole text, and its undo step holds only those pieces.
class TIdeEditWriter : public TIEditWriter, private TModuleLink {
 public:
  TIdeEditWriter(TWorkspacePtr workspace, TModulePtr module, bool undoable)
      : TModuleLink(std::move(workspace), std::move(module)), undoable_(undoable) {
    if (TEditBuffer* b = Buffer()) version_ = b->Version();
  }

  bool CopyTo(int offset) override {
    if (!Step(offset)) return false;
    KeepSharedEnd();
    if (firstChange_ >= 0) out_.append(Buffer()->Text(), pos_, offset - pos_);
    pos_ = offset;
    return true;
  }
  bool DeleteTo(int offset) override {
    if (!Step(offset)) return false;
    KeepSharedEnd();
    if (firstChange_ < 0) firstChange_ = pos_;
    pos_ = offset;
    return true;
  }
  bool Insert(const char* text) override {
    if (!Step(pos_) || !text) return Fail();
    if (firstChange_ < 0) firstChange_ = pos_;
    const std::string_view inserted(text);
    if (out_.empty() && sharedStart_ == 0 && sharedEnd_ == 0) {
      // Nothing is output yet: `inserted` starts what replaces the deleted [firstChange_, pos_).
      const std::string_view deleted =
          std::string_view(Buffer()->Text()).substr(firstChange_, static_cast<std::size_t>(pos_ - firstChange_));
      sharedStart_ = text::CommonPrefix(deleted, inserted);
      sharedEnd_ = text::CommonSuffix(deleted, inserted, std::min(deleted.size(), inserted.size()) - sharedStart_);
      const std::string_view before = deleted.substr(sharedStart_, deleted.size() - sharedStart_ - sharedEnd_);
      std::string_view now = inserted.substr(sharedStart_, inserted.size() - sharedStart_ - sharedEnd_);
      // Each run kept ends a piece: the old bytes up to it become the new ones up to it.
      std::size_t oldAt = 0, newAt = 0;
      for (const TKeptRun& run : FindKeptRuns(before, now)) {
        const int start = firstChange_ + static_cast<int>(sharedStart_ + oldAt);
        pieces_.push_back({start, start + static_cast<int>(run.Old - oldAt), std::string(now.substr(newAt, run.New - newAt))});
        oldAt = run.Old + run.Length;
        newAt = run.New + run.Length;
      }
      if (oldAt != 0) {
        // What follows the last run stands for [its end, pos_) as a first insert would.
        firstChange_ += static_cast<int>(sharedStart_ + oldAt);
        sharedStart_ = 0;
        now.remove_prefix(newAt);
      }
      out_.append(now);
      return true;
    }
    KeepSharedEnd();
    out_.append(inserted);
    return true;
  }
  int CurrentPos() override { return pos_; }

  int Release() override {
    if (RefCount() == 1) Complete();
    return TIEditWriter::Release();
  }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  // One more operation that moves to `offset`: fails for a move backward or
  // past the end, or on a buffer changed meanwhile.
  bool Step(int offset) {
    TEditBuffer* b = Buffer();
    if (failed_ || !b || b->Version() != version_) return Fail();
    if (offset < pos_ || offset > b->Size()) return Fail();
    return true;
  }
  // The output goes on after the shared end: it is output as it stands in
  // the buffer, just before pos_.
  void KeepSharedEnd() {
    if (sharedEnd_ == 0) return;
    out_.append(Buffer()->Text(), static_cast<std::size_t>(pos_) - sharedEnd_, sharedEnd_);
    sharedEnd_ = 0;
  }
  void Complete() {
    if (completed_) return;
    completed_ = true;
    TEditBuffer* b = Buffer();
    if (failed_ || firstChange_ < 0 || !b || b->Version() != version_) return;
    const int start = firstChange_ + static_cast<int>(sharedStart_), end = pos_ - static_cast<int>(sharedEnd_);
    if (pieces_.empty()) {
      b->Replace(start, end, std::move(out_), undoable_, Workspace()->EditGroup());
      return;
    }
    pieces_.push_back({start, end, std::move(out_)});
    b->Replace(std::move(pieces_), undoable_, Workspace()->EditGroup());
  }

  bool undoable_;
  std::uint64_t version_ = 0;
  int pos_ = 0;
  int firstChange_ = -1;
  // What replaces [firstChange_, pos_): the first sharedStart_ bytes of it as
  // they are, then out_, then its last sharedEnd_ bytes as they are. Pieces
  // of the edit in front of firstChange_ (with the runs kept between them)
  // are in pieces_.
  std::vector<TEditBuffer::THunk> pieces_;
  std::string out_;
  std::size_t sharedStart_ = 0;
  std::size_t sharedEnd_ = 0;
  bool failed_ = false;
  bool completed_ = false;
};

class TIdeEditView : public TIEditView, private TModuleLink {
 public:
  using TModuleLink::TModuleLink;
  TEditPos GetPos(int index) override {
    TEditBuffer* b = Buffer();
    if (!b || index != 0) return {0, 0};
    return b->Cursor;
  }
  void SetPos(int index, TEditPos pos) override {
    if (TEditBuffer* b = Buffer(); b && index == 0) b->Cursor = pos;
  }
  bool ConvertPos(bool editPosToCharPos, TEditPos& editPos, TCharPos& charPos) override {
    TEditBuffer* b = Buffer();
    if (!b) return false;
    if (editPosToCharPos) {
      if (editPos.Line < 1 || editPos.Line > b->LineCount()) return false;
      charPos = {ClampIndex(b->IndexOfColumn(editPos.Line, std::max<int>(editPos.Col, 1))), editPos.Line};
    } else {
      if (charPos.Line < 1 || charPos.Line > b->LineCount()) return false;
      int column = b->ColumnOfIndex(charPos.Line, std::max<int>(charPos.CharIndex, 0));
      editPos = {ClampIndex(column), charPos.Line};
    }
    return true;
  }
  int CharPosToPos(TCharPos pos) override {
    TEditBuffer* b = Buffer();
    return b ? b->OffsetOfCharPos(pos) : 0;
  }
  TCharPos PosToCharPos(int pos) override {
    TEditBuffer* b = Buffer();
    return b ? b->CharPosOfOffset(pos) : TCharPos{0, 0};
  }
};

class TIdeEditor : public TIEditorInterface, private TModuleLink {
 public:
  using TModuleLink::TModuleLink;
  std::string FileName() override { return Module()->FileName; }
  int LinesInBuffer() override {
    TEditBuffer* b = Buffer();
    return b ? b->LineCount() : 0;
  }
  bool BufferModified() override {
    TEditBuffer* b = Buffer();
    return b && b->Modified();
  }
  int GetViewCount() override { return Buffer() ? 1 : 0; }
  TIEditView* GetView(int index) override {
    if (!Buffer() || index != 0) return nullptr;
    return new TIdeEditView(Workspace(), Module());
  }
  TCharPos GetBlockStart() override {
    TEditBuffer* b = Buffer();
    return b ? b->BlockStart : TCharPos{0, 0};
  }
  TCharPos GetBlockAfter() override {
    TEditBuffer* b = Buffer();
    return b ? b->BlockAfter : TCharPos{0, 0};
  }
  TIEditReader* CreateReader() override {
    if (!Buffer()) return nullptr;
    return new TIdeEditReader(Workspace(), Module());
  }
  TIEditWriter* CreateWriter() override {
    if (!Buffer()) return nullptr;
    return new TIdeEditWriter(Workspace(), Module(), false);
  }
  TIEditWriter* CreateUndoableWriter() override {
    if (!Buffer()) return nullptr;
    return new TIdeEditWriter(Workspace(), Module(), true);
  }
};

class TIdeForm : public TIFormInterface, private TModuleLink {
 public:
  using TModuleLink::TModuleLink;
  std::string FileName() override { return Module()->Form ? Module()->Form->FileName : std::string(); }
  std::string FormName() override { return Module()->Form ? Module()->Form->FormName : std::string(); }
};

class TIdeModule : public TIModuleInterface, private TModuleLink {
 public:
  using TModuleLink::TModuleLink;
  TIEditorInterface* GetEditorInterface() override {
    if (!Buffer()) return nullptr;
    return new TIdeEditor(Workspace(), Module());
  }
  TIFormInterface* GetFormInterface() override {
    if (!Module()->Open || !Module()->Form) return nullptr;
    return new TIdeForm(Workspace(), Module());
  }
  std::string FileName() override { return Module()->FileName; }
  bool Save(bool forceSave) override { return Module()->Open && Workspace()->Save(*Module(), forceSave); }
  bool Close() override {
    if (!Module()->Open || !Workspace()->Running()) return false;
    Workspace()->Close(Module());
    return true;
  }
};

}  // namespace

TIModuleInterface* NewModuleInterface(TWorkspacePtr workspace, TModulePtr module) {
  return new TIdeModule(std::move(workspace), std::move(module));
}

TIFormInterface* NewFormInterface(TWorkspacePtr workspace, TModulePtr module) {
  return new TIdeForm(std::move(workspace), std::move(module));
}
