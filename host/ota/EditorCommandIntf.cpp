/*
 * Passes package commands to a callback that the host installs, and keeps one process-wide record
 * of the line list being checked. A scope object fills that record and its destructor empties it.
 * The three query functions compare addresses with it, so any other list, even a copy with equal
 * text, gets 0, false or an empty name.
 */
#include "ota/EditorCommandIntf.h"

namespace {
std::function<bool(const std::string&, TIEditorCommand*)>& Registrar() {
  static std::function<bool(const std::string&, TIEditorCommand*)> registrar;
  return registrar;
}

// The line list that the host names at the moment, and its name.
struct TStampedLines {
  const TStrings* Lines = nullptr;
  std::uint64_t Stamp = 0;
  bool Included = false;
  std::string FileName;
};

TStampedLines& Stamped() {
  static TStampedLines stamped;
  return stamped;
}
}  // namespace

bool RegisterEditorCommand(const std::string& menuItemName, TIEditorCommand* command) {
  if (!command) return false;
  if (!Registrar()) {
    TInterface::Free(command);
    return false;
  }
  return Registrar()(menuItemName, command);
}

void SetEditorCommandRegistrar(std::function<bool(const std::string&, TIEditorCommand*)> registrar) {
  Registrar() = std::move(registrar);
}

std::uint64_t EditorLinesStamp(const TStrings& lines) {
  const TStampedLines& stamped = Stamped();
  return stamped.Lines == &lines ? stamped.Stamp : 0;
}

// The first call answers 1, so 0 stays free for lines without a name.
std::uint64_t NewEditorLinesStamp() {
  static std::uint64_t last = 0;
  return ++last;
}

bool EditorLinesInIncludeFile(const TStrings& lines) {
  const TStampedLines& stamped = Stamped();
  return stamped.Lines == &lines && stamped.Included;
}

std::string EditorLinesFileName(const TStrings& lines) {
  const TStampedLines& stamped = Stamped();
  return stamped.Lines == &lines ? stamped.FileName : std::string();
}

TEditorLinesStampScope::TEditorLinesStampScope(const TStrings& lines, std::uint64_t stamp, bool included,
                                               std::string fileName) {
  Stamped() = {&lines, stamp, included, std::move(fileName)};
}

// Empties the record instead of restoring an earlier one, so an inner scope would leave the outer
// one's lines unnamed.
TEditorLinesStampScope::~TEditorLinesStampScope() { Stamped() = {}; }
