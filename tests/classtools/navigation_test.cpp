// The navigation provider that ClassTools registers, asked through the host
// as wexhost jump and the language server ask it; it goes with the package.

#include <gtest/gtest.h>

#include "classtools_fixture.h"

namespace {

const std::string kUnit = CrLf({
    "unit Nav;",                      // 0
    "interface",                      // 1
    "type",                           // 2
    "  TNav = class",                 // 3
    "    procedure Go(N: Integer);",  // 4
    "    procedure Stay;",            // 5
    "  end;",                         // 6
    "implementation",                 // 7
    "procedure TNav.Go(N: Integer);", // 8
    "begin",                          // 9
    "end;",                           // 10
    "end.",                           // 11
});

// A counterpart leads from the declaration to the body and back, while the other two targets name
// a fixed end: asked from a line that is already that end, they answer with the same line.
TEST_F(TClassToolsTest, LocatesTheCounterpartTheDeclarationAndTheBody) {
  struct Row {
    TNavigationTarget Target;
    int Line;
    bool Found;
    // Columns count from 0 and point at the method's own name: in `procedure TNav.Go` that is 10 +
    // 5 = 15, past the type's name and dot, and in the indented declaration 4 + 10 = 14.
    int ToLine, ToColumn;
  } const rows[] = {
      {ntCounterpart, 4, true, 8, 15},   {ntCounterpart, 8, true, 4, 14},
      {ntDeclaration, 8, true, 4, 14},   {ntDeclaration, 4, true, 4, 14},
      {ntImplementation, 4, true, 8, 15}, {ntImplementation, 8, true, 8, 15},
      {ntCounterpart, 5, false, 0, 0},   {ntImplementation, 9, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.Target) + " at " + std::to_string(row.Line));
    const TNavigationAnswer a = host.Locate(row.Target, "/src/Nav.pas", kUnit, row.Line, 0);
    ASSERT_EQ(a.Found, row.Found) << a.Message;
    // A row that is not found has no place to compare, so its zeros are fillers; the answer must
    // still carry a message.
    if (!row.Found) {
      EXPECT_FALSE(a.Message.empty());
      continue;
    }
    EXPECT_EQ(a.Location.File, "/src/Nav.pas");
    EXPECT_EQ(a.Location.Line, row.ToLine);
    EXPECT_EQ(a.Location.Column, row.ToColumn);
  }
}

// A body that stands in an include file is found there: the file's path, and
// the name in its heading as that file places it; from the directive's line
// nothing is a body's heading.
TEST_F(TClassToolsTest, ABodyInAnIncludeFileIsLocatedInThatFile) {
  const std::string include = WriteFile("nav.inc", "\n{ bodies }\nprocedure TNav.Go(N: Integer);\nbegin\nend;\n");
  std::string unit = kUnit;
  unit.replace(unit.find("procedure TNav.Go(N: Integer);\r\nbegin\r\nend;\r\n"),
               std::string("procedure TNav.Go(N: Integer);\r\nbegin\r\nend;\r\n").size(), "{$i nav.inc}\r\n");
  const std::string path = Folder() + "/Nav.pas";
  const TNavigationAnswer body = host.Locate(ntImplementation, path, unit, 4, 0);
  ASSERT_TRUE(body.Found) << body.Message;
  EXPECT_EQ(body.Location.File, include);
  EXPECT_EQ(body.Location.Line, 2);
  EXPECT_EQ(body.Location.Column, 15);
  EXPECT_FALSE(host.Locate(ntCounterpart, path, unit, 8, 0).Found) << "the directive's line";
}

TEST_F(TClassToolsTest, TheProviderKnowsPascalFilesAndGoesWithThePackage) {
  EXPECT_EQ(host.Locate(ntCounterpart, "/src/notes.txt", kUnit, 4, 0).Message,
            "No package knows where to go from /src/notes.txt");
  // The text breaks off after `type`, so this refusal comes from reading the unit, whereas the one
  // above is about the file's name.
  const TNavigationAnswer unreadable = host.Locate(ntCounterpart, "/src/Bad.pas", "unit Bad; interface type", 0, 0);
  EXPECT_FALSE(unreadable.Found);
  EXPECT_EQ(unreadable.Message.rfind("Cannot read the unit: ", 0), 0u) << unreadable.Message;

  host.UnloadPackage("ClassTools");
  EXPECT_FALSE(host.Locate(ntCounterpart, "/src/Nav.pas", kUnit, 4, 0).Found);
  host.LoadPackage(ClassToolsPackageDir() + "/libClassTools.so");
  EXPECT_TRUE(host.Locate(ntCounterpart, "/src/Nav.pas", kUnit, 4, 0).Found);
}

}  // namespace
