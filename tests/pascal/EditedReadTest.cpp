// Reading an edited unit again from the declaration the edit starts in must
// give what a whole read of the edited text gives: the same model, position
// for position (line and column too), the same trail for the next edit, and
// a refusal wherever the whole read fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Describe.h"
#include "pascal/EditedRead.h"
#include "pascal/Reader.h"

namespace {

using namespace pascal;
namespace fs = std::filesystem;

using pascal_test::PlacesOf;
using pascal_test::TPlace;

// "place 12: 3:4@17, whole read 3:5@18", or "" when both are the same.
std::string FirstDifference(const std::vector<TPlace>& edited, const std::vector<TPlace>& whole) {
  const auto print = [](const TPlace& p) {
    return std::to_string(std::get<0>(p)) + ":" + std::to_string(std::get<1>(p)) + "@" + std::to_string(std::get<2>(p));
  };
  for (std::size_t i = 0; i < edited.size() || i < whole.size(); ++i) {
    if (i < edited.size() && i < whole.size() && edited[i] == whole[i]) continue;
    return "place " + std::to_string(i) + ": " + (i < edited.size() ? print(edited[i]) : "none") +
           ", whole read " + (i < whole.size() ? print(whole[i]) : "none");
  }
  return "";
}

std::size_t EditStart(const std::string& before, const std::string& after) {
  std::size_t at = 0;
  while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
  return at;
}

// What ReadEdited made of `after` against a whole read of it. Answers
// whether ReadEdited took the edit (it may decline what a whole read takes,
// never take what it refuses, and refuses with the whole read's error).
bool ExpectSameAsWholeRead(Unit& unit, ReadTrail& trail, const std::string& before, const std::string& after) {
  bool edited = false;
  std::string error;
  try {
    edited = ReadEdited(unit, trail, before, after, {});
  } catch (const ReadError& e) {
    error = e.what();
  }
  ReadTrail wholeTrail;
  Unit whole;
  try {
    whole = ReadUnit(after, {}, wholeTrail);
  } catch (const ReadError& e) {
    EXPECT_FALSE(edited) << "took an edit the whole read refuses: " << e.what();
    if (!error.empty()) {
      EXPECT_EQ(error, e.what()) << "edited at " << EditStart(before, after);
    }
    return false;
  }
  EXPECT_EQ(error, "") << "refused an edit the whole read takes";
  if (!edited) return false;
  EXPECT_TRUE(unit == whole);
  EXPECT_EQ(FirstDifference(PlacesOf(unit), PlacesOf(whole)), "") << "edited at " << EditStart(before, after);
  EXPECT_TRUE(trail.checkpoints == wholeTrail.checkpoints);
  EXPECT_EQ(PlacesOf(trail.directives), PlacesOf(wholeTrail.directives));
  EXPECT_EQ(trail.usable, wholeTrail.usable);
  return true;
}

const char* const kUnit =
    "unit Edited;\r\n"
    "{$mode objfpc}{$H+}\r\n"
    "interface\r\n"
    "uses Classes;\r\n"
    "type\r\n"
    "  TFirst = class\r\n"
    "  private\r\n"
    "    FCount: Integer;\r\n"
    "    type TInner = record A: Integer; end;\r\n"
    "  public\r\n"
    "    procedure Run;\r\n"
    "  end;\r\n"
    "  {$ifdef UNIX}\r\n"
    "  TSecond = class(TFirst)\r\n"
    "    procedure Stop; virtual;\r\n"
    "  end;\r\n"
    "  {$endif}\r\n"
    "  TThird = record X, Y: Double; end;\r\n"
    "procedure Free;\r\n"
    "implementation\r\n"
    "procedure TFirst.Run;\r\n"
    "begin\r\n"
    "  FCount := 1;\r\n"
    "end;\r\n"
    "procedure TSecond.Stop;\r\n"
    "begin\r\n"
    "end;\r\n"
    "procedure Free;\r\n"
    "begin\r\n"
    "end;\r\n"
    "initialization\r\n"
    "  Free;\r\n"
    "end.\r\n";

// Each edit replaces the first occurrence of `find` (after `after`) by `put`.
struct TEditCase {
  const char* name;
  const char* find;
  const char* put;
  bool taken;  // ReadEdited reads it (else the whole read is needed)
};

const TEditCase kEdits[] = {
    {"statement in a body", "FCount := 1;", "FCount := 2; Inc(FCount);", true},
    {"a line added to a body", "  FCount := 1;\r\n", "  FCount := 1;\r\n  FCount := 3;\r\n", true},
    {"a body emptied", "begin\r\n  FCount := 1;\r\nend;", "begin end;", true},
    {"a routine added", "procedure Free;\r\nbegin", "procedure Extra; begin end;\r\nprocedure Free;\r\nbegin", true},
    {"a routine removed", "procedure TSecond.Stop;\r\nbegin\r\nend;\r\n", "", true},
    {"a field added", "    FCount: Integer;\r\n", "    FCount: Integer;\r\n    FName: string;\r\n", true},
    {"a nested type removed", "    type TInner = record A: Integer; end;\r\n", "", true},
    {"a type added", "  TThird = record", "  TZero = class end;\r\n  TThird = record", true},
    {"a class turned into a record", "TFirst = class\r\n", "TFirst = record\r\n", true},
    {"a method in a class under a define", "procedure Stop; virtual;", "procedure Stop; virtual; abstract;", true},
    {"the define's branch turned off", "{$ifdef UNIX}", "{$ifdef WINDOWS}", true},
    {"the mode changed", "{$mode objfpc}", "{$mode delphi}", false},
    {"an interface declaration's parameters", "procedure Free;\r\nimpl", "procedure Free(A: Integer);\r\nimpl", true},
    {"across interface and implementation", "procedure Free;\r\nimplementation\r\nprocedure TFirst",
     "procedure Free;\r\nimplementation\r\nuses SysUtils;\r\nprocedure TFirst", true},
    {"the initialization part", "  Free;\r\nend.", "  Free; Free;\r\nend.", true},
    {"after the final end", "end.\r\n", "end.\r\nanything at all", true},
    {"a comment opened and not closed", "FCount := 1;", "FCount := 1; {", false},
    {"a body's end removed", "  FCount := 1;\r\nend;", "  FCount := 1;\r\n", false},
    {"a macro defined", "procedure Free;\r\nbegin", "{$macro on}{$define M := 1}\r\nprocedure Free;\r\nbegin", true},
    {"the unit's name", "unit Edited;", "unit Edits;", false},
    {"a line end made a lone CR", "  FCount := 1;\r\n", "  FCount := 1;\r", true},
};

TEST(EditedRead, ReadsAsTheWholeEditedText) {
  for (const TEditCase& c : kEdits) {
    SCOPED_TRACE(c.name);
    const std::string before = kUnit;
    const std::size_t at = before.find(c.find);
    ASSERT_NE(at, std::string::npos);
    std::string after = before;
    after.replace(at, std::string_view(c.find).size(), c.put);
    ReadTrail trail;
    Unit unit = ReadUnit(before, {}, trail);
    ASSERT_TRUE(trail.usable);
    EXPECT_EQ(ExpectSameAsWholeRead(unit, trail, before, after), c.taken);
  }
}

// The var section's loop looks at the token after `class` to see whether it
// names a variable (`class: Integer;` in these modes): an edit of that token
// changes where the declaration before ends, so the read starts earlier.
TEST(EditedRead, StartsBeforeWhatTheReaderLookedAtToEndTheDeclarationBefore) {
  const std::string before =
      "unit u;\r\n{$mode objfpc}\r\ninterface\r\nimplementation\r\nvar\r\n  A: Integer;\r\n"
      "class procedure TFoo.X;\r\nbegin\r\nend;\r\nend.\r\n";
  std::string after = before;
  after.replace(after.find("procedure TFoo.X;\r\nbegin\r\nend;"), 31, ": Integer;");
  ReadTrail trail;
  Unit unit = ReadUnit(before, {}, trail);
  ASSERT_EQ(unit.routines.size(), 1u);
  EXPECT_TRUE(ExpectSameAsWholeRead(unit, trail, before, after));
  EXPECT_TRUE(unit.routines.empty());
}

TEST(EditedRead, DeclinesWhatItCannotBeSureOf) {
  const std::string macros = "{$macro on}{$define ONE := 1}\r\nprogram P;\r\nconst A = ONE;\r\nbegin\r\nend.\r\n";
  ReadTrail trail;
  Unit unit = ReadUnit(macros, {}, trail);
  EXPECT_FALSE(trail.usable);
  EXPECT_FALSE(ReadEdited(unit, trail, macros, macros + " ", {}));
}

// Edits of the kinds typing makes, at random places of real units, each
// read again from the model of the edit before.
std::string RandomEdit(std::string text, std::mt19937& random) {
  static const char* const kInserts[] = {" ",       ";",   "x",         "\r\n",          "{",         "}",
                                         "'",       "(*",  "begin ",    "end;",          "end; ",     "//",
                                         "{$ifdef X}", "{$endif}", "procedure P; begin end;\r\n", "type T = class end;\r\n",
                                         "  F: Integer;\r\n", "\n", "\r", ": Integer;", ", ", "."};
  if (text.empty()) return text;
  const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
  switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
      text.erase(at, std::uniform_int_distribution<std::size_t>(1, 24)(random));
      break;
    case 1: {
      // a whole line doubled
      const std::size_t begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
      const std::size_t end = text.find('\n', at);
      if (end != std::string::npos) text.insert(begin, text.substr(begin, end + 1 - begin));
      break;
    }
    default:
      text.insert(at, kInserts[std::uniform_int_distribution<std::size_t>(0, std::size(kInserts) - 1)(random)]);
  }
  return text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EditedRead, RandomEditsOfFreePascalUnits) {
  const fs::path root = "/usr/share/fpcsrc/3.2.2";
  if (!fs::is_directory(root)) GTEST_SKIP() << root << " is not installed (Debian package fpc-source-3.2.2)";
  std::vector<fs::path> paths;
  for (const char* folder : {"rtl/objpas", "packages/fcl-base/src", "packages/fcl-json/src", "packages/fcl-xml/src",
                             "packages/fcl-passrc/src", "rtl/inc"})
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".pp" || ext == ".pas")) paths.push_back(e.path());
    }
  std::sort(paths.begin(), paths.end());
  std::mt19937 random(20261222);
  int edits = 0, taken = 0;
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    std::string text = ReadFile(path);
    ReadTrail trail;
    Unit unit;
    try {
      unit = ReadUnit(text, {}, trail);
    } catch (const ReadError&) {
      continue;
    }
    for (int k = 0; k < 12; ++k) {
      const std::string after = RandomEdit(text, random);
      ++edits;
      if (ExpectSameAsWholeRead(unit, trail, text, after)) {
        ++taken;
        text = after;
      } else {
        // Go on from the text as it was: the model and trail are unchanged.
        ASSERT_TRUE(ReadEdited(unit, trail, text, text, {}) || !trail.usable);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::printf("edits of Free Pascal units: %d, read from the declaration they start in: %d\n", edits, taken);
  // Most random edits leave a unit the reader follows.
  EXPECT_GT(taken * 4, edits);
}

}  // namespace
