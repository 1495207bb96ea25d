#pragma once
// TWorkspace: what the running IDE holds open: modules with their editor
// buffers, the current file and project, and the main menu. The facade and the
// interface objects share it; interface objects keep it (and the modules they
// serve) alive, so a reference that a package keeps too long stays safe to
// use after its module was closed or the host stopped, answering none.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/EditBuffer.h"
#include "ide/FileStore.h"
#include "ide/HostTypes.h"
#include "ide/LineEnds.h"
#include "ide/MainMenu.h"

enum class TModuleKind { Unit, Project, Resource };

struct TFormData {
  std::string FormName;
  std::string FileName;   // the form file beside the unit (.dfm)
};

struct TModuleData {
  std::string FileName;               // absolute
  TModuleKind Kind = TModuleKind::Unit;
  std::unique_ptr<TEditBuffer> Buffer;  // none for a resource module
  TLineEndStyle Style = TLineEndStyle::LF;
  std::string ShownName;              // the name its opener gave, for messages
  TFileStamp Disk;                    // the file as read or last saved; !Known for a new module
  std::optional<TFormData> Form;
  std::vector<std::string> ProjectUnits;   // a project's units
  std::shared_ptr<TModuleData> Resource;   // a project's resource module
  bool Open = true;                   // false once closed
};

class TWorkspace {
 public:
  explicit TWorkspace(std::string workDirectory);

  bool Running() const { return running_; }
  /// Closes every module and empties the menu; interface objects answer none from then on.
  void Shutdown();

  /// `path` made absolute (against the current directory) and lexically normal.
  static std::string FullName(const std::string& path);
  /// A name in the work directory, for a module the host names itself.
  std::string InWorkDirectory(const std::string& fileName) const;

  /// The open module of that full name, or none.
  std::shared_ptr<TModuleData> Find(const std::string& fullName) const;
  /// Opens (or finds) a file's module; raises EFileError naming `shown` when
  /// the file cannot be read (ReadTextFile's checks).
  std::shared_ptr<TModuleData> ReadFile(const std::string& fullName, const std::string& shown);
  /// The same, answering none when the file cannot be read.
  std::shared_ptr<TModuleData> OpenFile(const std::string& fullName);
  /// A module of text that never came from a file (no module of that name is open).
  std::shared_ptr<TModuleData> OpenText(const std::string& fullName, std::string_view text);
  /// Adds a module that the host made; it becomes current when `makeCurrent` or none is.
  void Add(std::shared_ptr<TModuleData> module, bool makeCurrent);
  void Close(const std::shared_ptr<TModuleData>& module);
  const std::vector<std::shared_ptr<TModuleData>>& Modules() const { return modules_; }

  std::shared_ptr<TModuleData> Current() const { return current_.lock(); }
  void SetCurrent(const std::shared_ptr<TModuleData>& module) { current_ = module; }
  std::shared_ptr<TModuleData> CurrentProject() const { return currentProject_.lock(); }
  void SetCurrentProject(const std::shared_ptr<TModuleData>& project) { currentProject_ = project; }

  /// One command's edits: the undoable steps that writers make in any buffer
  /// between Begin and End are one group, which Undo and Redo take back and
  /// redo in every buffer at once. A group that changed a single buffer is
  /// none: its steps stay apart there, each one undo step. Nested calls join
  /// the outer group.
  void BeginEditGroup();
  void EndEditGroup();
  /// The group that undoable steps join now; 0 outside Begin and End.
  std::uint64_t EditGroup() const { return editDepth_ > 0 ? editGroup_ : 0; }
  /// One undo (redo) step of the module's buffer; for a step of a group,
  /// the group's steps in every buffer that holds them, when in each of them
  /// the group is what undo (redo) takes next; when another buffer was edited
  /// since, its part stays and only this buffer's is taken back (redone).
  /// False when there is nothing to undo (redo).
  bool Undo(TModuleData& module);
  bool Redo(TModuleData& module);

  /// The first free name `prefix`N (N from 1) among open modules' file names
  /// (with `extension`) or forms' names (extension "").
  std::string FreeModuleName(const std::string& prefix, const std::string& extension) const;
  std::string FreeFormName() const;

  /// The bytes that saving the module writes: its buffer's text in its file's
  /// line-end style. The buffer's own text when it is in that style already
  /// (valid until the buffer changes), else `scratch` filled with the converted text.
  std::string_view SavedBytes(const TModuleData& module, std::string& scratch) const;
  /// The module's file on disk as it was read or last saved; raises EFileError
  /// when it cannot be read or changed since (and for a module never read).
  std::string FileBytes(const TModuleData& module) const;
  /// Saves the module in place (`to` empty or naming its file) or to `to`
  /// (ShownName-like, as the caller wrote it). In place, an unmodified buffer
  /// is written only when `evenUnmodified`, a buffer whose bytes equal the
  /// file's is not written, and a saved buffer is unmodified. Answers whether
  /// it wrote; raises EFileError as SaveTextFile says, leaving the buffer modified.
  bool SaveChecked(TModuleData& module, bool evenUnmodified, const std::string& to = {});
  /// SaveChecked in place (not `evenUnmodified`) for several modules at
  /// once (SaveTextFiles): where it can be told beforehand, none is written
  /// unless each one that needs writing can be. `written` gets the modules
  /// written, in order; when it raises, those written before the failure
  /// (none unless a rename failed).
  void SaveCheckedTogether(const std::vector<TModuleData*>& modules, std::vector<TModuleData*>& written);
  /// SaveChecked in place answering false instead of raising (the interfaces' Save).
  bool Save(TModuleData& module, bool force);
  /// Whether saves also replace files without write permission.
  void SetSaveReadOnly(bool on) { saveReadOnly_ = on; }

  TMainMenu& Menu() { return menu_; }

 private:
  void BindStandardCommands();
  std::shared_ptr<TModuleData> AddOpened(const std::string& fullName, TNormalizedText text);

  std::string workDirectory_;
  bool running_ = true;
  bool saveReadOnly_ = false;
  int editDepth_ = 0;
  std::uint64_t editGroup_ = 0;
  std::vector<std::shared_ptr<TModuleData>> modules_;
  std::weak_ptr<TModuleData> current_, currentProject_;
  TMainMenu menu_;
};
