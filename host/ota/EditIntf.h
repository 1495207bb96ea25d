#pragma once
// Editor buffers and their views, readers and writers; modules and forms.
//
// Every operation that answers an object answers one reference owned by the
// caller; nullptr is "none". Offsets count characters from 0 in the buffer,
// whose line ends are CR LF.

#include <string>

#include "ota/Interface.h"
#include "ota/Types.h"

/// Reads a buffer's current text.
class TIEditReader : public TInterface {
 public:
  TIEditReader() : TInterface("TIEditReader") {}
  /// Copies up to `count` characters from `offset` into `buffer` (no
  /// terminator) and answers the count copied: fewer at the end of the buffer,
  /// 0 past it or for a negative offset or count.
  virtual int GetText(int offset, char* buffer, int count) = 0;
};

/// Edits a buffer in one forward pass over its old text, starting at offset 0.
/// An operation that would move backward or past the end fails and answers
/// false; after any failure, releasing the writer leaves the buffer unchanged.
/// Releasing the writer keeps the rest of the old text and completes the edit
/// in one step (one undo step for an undoable writer).
class TIEditWriter : public TInterface {
 public:
  TIEditWriter() : TInterface("TIEditWriter") {}
  /// Keeps the old text from the current offset up to `offset`.
  virtual bool CopyTo(int offset) = 0;
  /// Drops the old text from the current offset up to `offset`.
  virtual bool DeleteTo(int offset) = 0;
  /// Inserts the zero-terminated `text` at the current place.
  virtual bool Insert(const char* text) = 0;
  /// The writer's offset in the old text.
  virtual int CurrentPos() = 0;
};

/// A view on a buffer: its cursor and the conversions between positions.
class TIEditView : public TInterface {
 public:
  TIEditView() : TInterface("TIEditView") {}
  /// Index 0: the cursor. Other indices answer {0, 0}.
  virtual TEditPos GetPos(int index) = 0;
  virtual void SetPos(int index, TEditPos pos) = 0;
  /// editPosToCharPos true: fills `charPos` from `editPos`, else the reverse.
  /// A column inside a tab's run gives that tab's index; a column past the
  /// line's end gives an index past it by as many. False for a line outside the buffer.
  virtual bool ConvertPos(bool editPosToCharPos, TEditPos& editPos, TCharPos& charPos) = 0;
  /// The offset of a character position. An index past its line's end gives
  /// that end, a line past the last the end of the buffer, a line below 1 offset 0.
  virtual int CharPosToPos(TCharPos pos) = 0;
  /// The character position of an offset (clamped to the buffer).
  virtual TCharPos PosToCharPos(int pos) = 0;
};

/// A source editor buffer.
class TIEditorInterface : public TInterface {
 public:
  TIEditorInterface() : TInterface("TIEditorInterface") {}
  /// The file name, with its directory.
  virtual std::string FileName() = 0;
  /// The number of lines, which is also the number of the last line; a buffer
  /// ending with a line end has an empty last line.
  virtual int LinesInBuffer() = 0;
  virtual bool BufferModified() = 0;
  virtual int GetViewCount() = 0;
  virtual TIEditView* GetView(int index) = 0;
  virtual TCharPos GetBlockStart() = 0;
  virtual TCharPos GetBlockAfter() = 0;
  virtual TIEditReader* CreateReader() = 0;
  /// A writer whose edit clears the buffer's undo history.
  virtual TIEditWriter* CreateWriter() = 0;
  /// A writer whose edit is one undo step.
  virtual TIEditWriter* CreateUndoableWriter() = 0;
};

/// A form of a module.
class TIFormInterface : public TInterface {
 public:
  TIFormInterface() : TInterface("TIFormInterface") {}
  virtual std::string FileName() = 0;
  virtual std::string FormName() = 0;
};

/// An open module (a unit, a unit with a form, a project).
class TIModuleInterface : public TInterface {
 public:
  TIModuleInterface() : TInterface("TIModuleInterface") {}
  virtual TIEditorInterface* GetEditorInterface() = 0;
  virtual TIFormInterface* GetFormInterface() = 0;
  virtual std::string FileName() = 0;
  /// Writes the buffer to its file when it was modified (always when
  /// `forceSave`); false when writing failed.
  virtual bool Save(bool forceSave) = 0;
  /// Closes the module in the IDE; the interface stays valid but answers none.
  virtual bool Close() = 0;
};
