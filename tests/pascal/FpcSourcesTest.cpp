// Reads the units of the Free Pascal 3.2.2 sources (when installed): each
// reads without error, and the model is plausible: every method of a class,
// object, record or helper that needs a body is matched to a routine body by
// its qualified name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "pascal/Reader.h"

namespace {

using namespace pascal;
namespace fs = std::filesystem;

const fs::path kRoot = "/usr/share/fpcsrc/3.2.2";

const char* const kFolders[] = {
    "rtl/objpas",          "packages/fcl-base/src", "packages/fcl-json/src",   "packages/fcl-xml/src",
    "packages/rtl-objpas/src", "packages/fcl-process/src", "packages/fcl-passrc/src", "packages/fcl-fpcunit/src",
    "packages/fcl-stl/src", "packages/fcl-web/src",  "packages/fcl-net/src",    "packages/fcl-js/src",
    "packages/fcl-pdf/src", "packages/fcl-report/src"};

// Folders whose files must read (or be listed below); their methods are not
// counted, as many have their bodies in include files.
const char* const kMoreFolders[] = {
    "rtl/inc",                   "packages/fcl-async/src",  "packages/fcl-db/src",    "packages/fcl-extra/src",
    "packages/fcl-image/src",    "packages/fcl-registry/src", "packages/fcl-res/src", "packages/fcl-sdo/src",
    "packages/fcl-sound/src",    "packages/rtl-generics/src"};

// Files the reader cannot follow, and why: their structure continues in
// include files (or they are include files themselves) or needs macros the
// reader does not expand.
const char* const kNotReadable[] = {
    "rtl/objpas/rtlconst.pp",                     // only {$i rtlconst.inc}
    "rtl/objpas/rtlconsts.pp",                    // only {$i rtlconsts.inc}
    "packages/rtl-objpas/src/inc/convutil.pp",    // only an include
    "packages/rtl-objpas/src/inc/convutils.pp",   // only an include
    "packages/rtl-objpas/src/inc/dateutil.pp",    // only an include
    "packages/rtl-objpas/src/inc/dateutils.pp",   // only an include
    "packages/fcl-process/src/pipesipc.pp",       // only an include
    "packages/fcl-process/src/process.pp",        // implementation in process.inc
    "packages/fcl-process/src/processunicode.pp", // implementation in process.inc
    "rtl/inc/objc.pp",                            // {$error}: no Objective-C run time on this target
    "rtl/inc/lstrings.pp",                        // an include file ending in {$ifdef lstrings_unit} end.
    "rtl/inc/ctypes.pp",                          // its type section starts in aliasctp.inc
    "packages/fcl-db/src/sqldb/mysql/mysql40conn.pas",  // each only includes mysqlconn.inc
    "packages/fcl-db/src/sqldb/mysql/mysql41conn.pas",
    "packages/fcl-db/src/sqldb/mysql/mysql50conn.pas",
    "packages/fcl-db/src/sqldb/mysql/mysql51conn.pas",
    "packages/fcl-db/src/sqldb/mysql/mysql55conn.pas",
    "packages/fcl-db/src/sqldb/mysql/mysql56conn.pas",
    "packages/fcl-db/src/sqldb/mysql/mysql57conn.pas",
    "packages/fcl-db/src/sqldb/mysql/mysql80conn.pas",
    "packages/fcl-image/src/freetypeh.pp",        // declarations in include files
    "packages/fcl-image/src/freetypehdyn.pp",     // declarations in include files
    "packages/fcl-res/src/rcparser.pas",          // interface part in rcparserfn.inc
    "packages/fcl-res/src/yyinclude.pp",          // an include file
    "packages/fcl-res/src/yypreproc.pp",          // an include file
};

// Units whose every method has its body in the unit itself.
const char* const kComplete[] = {"rtl/objpas/fgl.pp",
                                 "packages/fcl-base/src/contnrs.pp",
                                 "packages/fcl-base/src/inifiles.pp",
                                 "packages/fcl-json/src/fpjson.pp",
                                 "packages/fcl-json/src/jsonparser.pp",
                                 "packages/fcl-xml/src/dom.pp",
                                 "packages/fcl-passrc/src/pastree.pp",
                                 "packages/fcl-stl/src/gvector.pp"};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Matching {
  int methods = 0;
  std::vector<std::string> unmatched;
};

Matching MatchBodies(const Unit& unit) {
  std::set<std::string> bodies;
  for (const Routine& r : unit.routines) {
    std::string name;
    for (const NamePart& p : r.heading.nameParts) name += (name.empty() ? "" : ".") + Lower(p.name);
    if (r.hasBody) bodies.insert(name);
  }
  Matching m;
  for (std::size_t t = 0; t < unit.types.size(); ++t) {
    const TypeDecl& type = unit.types[t];
    if (type.kind == TypeKind::Interface || type.kind == TypeKind::DispInterface || type.kind == TypeKind::Other) continue;
    std::string path;
    for (const std::string& p : unit.TypePath(t)) path += (path.empty() ? "" : ".") + Lower(p);
    for (const Method& method : type.methods) {
      if (method.heading.Has("abstract") || method.heading.Has("external")) continue;
      ++m.methods;
      const std::string name = path + "." + Lower(method.heading.Name());
      if (bodies.count(name) == 0) m.unmatched.push_back(name + " (line " + std::to_string(method.range.begin.line + 1) + ")");
    }
  }
  return m;
}

std::vector<fs::path> UnitFiles(const char* folder) {
  std::vector<fs::path> paths;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(kRoot / folder, ec)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".pp" || ext == ".pas")) paths.push_back(e.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(FpcSources, UnitsReadAndMethodsMatchTheirBodies) {
  if (!fs::is_directory(kRoot)) GTEST_SKIP() << kRoot << " is not installed (Debian package fpc-source-3.2.2)";
  const std::set<std::string> notReadable(std::begin(kNotReadable), std::end(kNotReadable));
  const std::set<std::string> complete(std::begin(kComplete), std::end(kComplete));
  int files = 0, read = 0, listed = 0, methods = 0, matched = 0;
  for (const char* folder : kFolders) {
    for (const fs::path& path : UnitFiles(folder)) {
      const std::string relative = fs::relative(path, kRoot).string();
      SCOPED_TRACE(relative);
      ++files;
      try {
        const Unit unit = ReadUnit(ReadFile(path));
        ++read;
        EXPECT_EQ(notReadable.count(relative), 0u) << "now reads: take it off the list";
        const Matching m = MatchBodies(unit);
        methods += m.methods;
        matched += m.methods - static_cast<int>(m.unmatched.size());
        if (complete.count(relative) != 0) {
          EXPECT_GT(m.methods, 0);
          EXPECT_TRUE(m.unmatched.empty()) << "first unmatched: " << m.unmatched.front();
        }
      } catch (const ReadError& e) {
        EXPECT_EQ(notReadable.count(relative), 1u) << e.what();
        ++listed;
      }
    }
  }
  for (const char* folder : kMoreFolders) {
    for (const fs::path& path : UnitFiles(folder)) {
      const std::string relative = fs::relative(path, kRoot).string();
      SCOPED_TRACE(relative);
      ++files;
      try {
        ReadUnit(ReadFile(path));
        ++read;
        EXPECT_EQ(notReadable.count(relative), 0u) << "now reads: take it off the list";
      } catch (const ReadError& e) {
        EXPECT_EQ(notReadable.count(relative), 1u) << e.what();
        ++listed;
      }
    }
  }
  std::printf("FPC sources: %d of %d files read; %d of %d methods matched to a body\n", read, files, matched, methods);
  EXPECT_EQ(listed, static_cast<int>(notReadable.size())) << "a listed file is missing";
  // The rest are bodies in include files or under defines of other builds.
  EXPECT_GE(matched * 100, methods * 99);
}

}  // namespace
