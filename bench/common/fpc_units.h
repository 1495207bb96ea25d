#pragma once
// The second data set: real units of the Free Pascal sources, as Debian's
// fpc-source package installs them (/usr/share/fpcsrc/<version>/). Absent
// sources give an empty set, and the benchmarks over it skip.
//
// The set is the largest units (by bytes) that hold both a method
// declaration whose implementation Copy Method would add (an abstract method,
// or one whose body is missing) and a field that a property command accepts,
// so every path does its whole work on every unit.
//
//   const std::vector<RealUnit>& units = FpcUnits();   // loaded once per run
//   if (units.empty()) state.SkipWithError(...);

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "stavik/stexp.h"

struct RealUnit {
  std::string Path;
  std::string Text;       ///< the file's bytes, as they are on disk
  TStringList Lines;      ///< Text split into lines
  int MethodLine = -1;    ///< index of a declaration Copy Method adds a body for
  int FieldLine = -1;     ///< index of a field a property command accepts
};

/// The folder of the installed Free Pascal sources, or "" when there is none.
inline std::string FpcSourceFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = "/usr/share/fpcsrc";
  if (!fs::is_directory(root, ec)) return {};
  std::vector<std::string> versions;
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.is_directory(ec)) versions.push_back(entry.path().string());
  if (versions.empty()) return {};
  std::sort(versions.begin(), versions.end());
  return versions.back();
}

namespace fpc_units_detail {

inline std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The first of a bounded number of declarations for which the engine plans a
// new body; -1 when none of them does.
inline int FindMethodTarget(const TStrings& lines) {
  int tries = 0;
  for (int i = 0; i < lines.Count() && tries < 400; ++i) {
    const std::string_view t = Trimmed(lines[i]);
    if (!(t.starts_with("procedure ") || t.starts_with("function ") || t.starts_with("constructor ") ||
          t.starts_with("destructor ")))
      continue;
    if (FindClassLine(lines, i) == -1) continue;
    ++tries;
    try {
      if (!GetNewClassMethod(lines, i, "").Text.empty()) return i;
    } catch (const Exception&) {
    }
  }
  return -1;
}

// The first field declaration "F<Name> : <Type>;" inside a class that a
// read-write property command accepts on a copy of the lines; -1 when none.
inline int FindFieldTarget(const TStrings& lines) {
  int tries = 0;
  for (int i = 0; i < lines.Count() && tries < 50; ++i) {
    const std::string_view t = Trimmed(lines[i]);
    if (t.size() < 4 || t[0] != 'F' || t.find(':') == std::string_view::npos || t.find(';') == std::string_view::npos)
      continue;
    if (FindClassLine(lines, i) == -1) continue;
    ++tries;
    try {
      TStringList copy;
      copy.Assign(lines);
      AddPropertyUnder(copy, i, TAddPropertySet{ProRead, proWrite});
      return i;
    } catch (const Exception&) {
    }
  }
  return -1;
}

}  // namespace fpc_units_detail

/// Up to `count` of the largest units with both targets, largest first.
inline std::vector<RealUnit> LoadFpcUnits(std::size_t count) {
  namespace fs = std::filesystem;
  std::vector<RealUnit> units;
  const std::string folder = FpcSourceFolder();
  if (folder.empty()) return units;

  std::vector<std::pair<std::uintmax_t, std::string>> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if ((ext == ".pas" || ext == ".pp") && it->is_regular_file(ec)) files.emplace_back(it->file_size(ec), it->path().string());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });

  for (const auto& [size, path] : files) {
    if (units.size() >= count) break;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("= class") == std::string::npos || text.find('\0') != std::string::npos) continue;
    RealUnit unit;
    unit.Path = path;
    unit.Lines.SetText(text);
    unit.MethodLine = fpc_units_detail::FindMethodTarget(unit.Lines);
    if (unit.MethodLine < 0) continue;
    unit.FieldLine = fpc_units_detail::FindFieldTarget(unit.Lines);
    if (unit.FieldLine < 0) continue;
    unit.Text = std::move(text);
    units.push_back(std::move(unit));
  }
  return units;
}

/// The set every benchmark of a run shares: the 24 largest suitable units.
inline const std::vector<RealUnit>& FpcUnits() {
  static const std::vector<RealUnit> units = LoadFpcUnits(24);
  return units;
}

/// The bytes of every unit of the set, for TextBaselineNs.
inline std::vector<std::string_view> TextsOf(const std::vector<RealUnit>& units) {
  std::vector<std::string_view> texts;
  for (const auto& u : units) texts.emplace_back(u.Text);
  return texts;
}
