#include "wexhost/HostSession.h"

#include <sys/stat.h>

#include <iostream>

#include "ota/Interface.h"
#include "vcl/Registry.h"
#include "wexhost/Errors.h"
#include "wexhost/LineEnds.h"
#include "wexhost/PackagePaths.h"
#include "wexhost/TextFile.h"

namespace {

// Whether two paths name one existing file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

THostSession::THostSession(const TSessionOptions& options) {
  if (!options.Registry.empty()) SetRegistryFile(options.Registry);
  const std::string folder = FindDefaultPackageFolder();
  host_.Start();
  try {
    host_.LoadDefaultPackages(folder);
  } catch (const Exception& e) {
    throw EUserError("cannot load the default packages from '" + folder + "': " + e.Message());
  }
  for (const std::string& path : options.Packages) {
    try {
      host_.LoadPackage(path);
    } catch (const Exception& e) {
      throw EUserError("cannot load package '" + path + "': " + e.Message());
    }
  }
}

THostSession::~THostSession() {
  host_.Stop();
  // Every host reference must have come back; a leak or a double release is a
  // fault of the host or of a package, reported so that it gets noticed.
  if (const int live = LiveHostObjects(); live != 0)
    std::cerr << "wexhost: internal error: " << live << " host objects still live after the host stopped\n";
  if (const int errors = HostReferenceErrors(); errors != 0)
    std::cerr << "wexhost: internal error: " << errors << " host reference errors\n";
}

std::string THostSession::Open(const std::string& path) {
  // Read once: the host opens the bytes that were checked here and kept.
  std::string bytes = ReadTextFile(path);
  std::string file;
  try {
    file = host_.OpenFile(path, bytes);
  } catch (const Exception& e) {
    throw EUserError("cannot open '" + path + "': " + e.Message());
  }
  files_.try_emplace(file, TOpenFile{std::move(bytes), path});
  return file;
}

std::string THostSession::Current() const {
  std::string file = host_.CurrentFile();
  if (file.empty() || !files_.contains(file)) throw EUserError("no file is open");
  return file;
}

void THostSession::SetCursor(int line, int column) {
  const std::string file = Current();
  const int last = host_.LineCount(file);
  const std::string& shown = Known(file).Shown;
  if (line < 1) throw EUserError("line " + std::to_string(line) + " is before the first line");
  if (line > last)
    throw EUserError("line " + std::to_string(line) + " is past the end of '" + shown + "' (its last line is " +
                     std::to_string(last) + ")");
  if (column < 1 || column > 32767)
    throw EUserError("column " + std::to_string(column) + " is outside 1 to 32767");
  host_.SetCursor(file, line, column);
}

TClickResult THostSession::Click(const std::string& spec) {
  TClickResult result = host_.Click(spec);
  if (!result.Found) throw EUserError(result.Message);
  return result;
}

const THostSession::TOpenFile& THostSession::Known(const std::string& file) const {
  auto it = files_.find(file);
  if (it == files_.end()) throw EUserError("'" + file + "' is not open");
  return it->second;
}

std::string THostSession::SavedText(const std::string& file) const {
  Known(file);
  const std::string_view text = host_.BufferView(file);
  const TLineEndStyle style = host_.LineEndStyle(file);
  // A CR LF file's buffer nearly always has its ends already.
  if (InLineEndStyle(text, style)) return std::string(text);
  return WithLineEnds(text, style);
}

const std::string& THostSession::DiskText(const std::string& file) const { return Known(file).DiskText; }

bool THostSession::Save(const std::string& file) {
  std::string bytes = SavedText(file);
  if (bytes == Known(file).DiskText) return false;
  SaveFileAtomically(file, bytes);
  files_[file].DiskText = std::move(bytes);
  return true;
}

void THostSession::SaveAs(const std::string& file, const std::string& path) {
  std::string bytes = SavedText(file);
  SaveFileAtomically(path, bytes);
  if (SameFile(path, file)) files_[file].DiskText = std::move(bytes);
}

void THostSession::Close(const std::string& file) {
  Known(file);
  host_.Close(file);
  files_.erase(file);
}
