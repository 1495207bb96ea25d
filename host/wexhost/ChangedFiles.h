#pragma once
// The files besides the current one that a clicked command changed (an
// include file it added method bodies to), and saving them with it.

#include <string>
#include <vector>

#include "ide/IdeHost.h"

/// How `other`, a full name, is shown beside the unit that the user named
/// `given` (full name `unit`): within the unit's folder, as a path from the
/// folder as the user wrote it ("src/U.pas" and /w/src/U.inc: "src/U.inc");
/// elsewhere, as its full name.
std::string ShownBeside(const std::string& given, const std::string& unit, const std::string& other);

/// The files of `click` other than `unit` whose buffers are modified, in the
/// order the click reports them.
std::vector<std::string> OtherChangedFiles(const TIdeHost& host, const TClickResult& click, const std::string& unit);

/// Saves `files` together (TIdeHost::SaveFiles: each one checked before any
/// is written); `shown` names each in messages. Raises EUserError when a save
/// fails after others were written, naming those ("... (saved already:
/// U.pas)"), and the host's EFileError when none was written.
void SaveTogether(TIdeHost& host, const std::vector<std::string>& files, const std::vector<std::string>& shown);
