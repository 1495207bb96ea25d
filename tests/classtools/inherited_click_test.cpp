// Override Abstract Methods and Implement Interfaces clicked through the
// host: the declarations and the bodies are one undo step; a refusal raises
// and leaves the buffer as it was.

#include "classtools/engine/Commands.h"
#include "classtools_fixture.h"

namespace {

// TSquare (line 16, from 1) inherits an abstract method and names an
// interface; TPoint (line 20) is a record.
const std::string kShapes = CrLf({
    "unit Shapes;",
    "",
    "{$mode objfpc}{$H+}",
    "",
    "interface",
    "",
    "type",
    "  IPainter = interface",
    "    ['{3F2504E0-4F89-11D3-9A0C-0305E82C3301}']",
    "    procedure Paint;",
    "  end;",
    "",
    "  TShape = class(TInterfacedObject)",
    "    function Area: Double; virtual; abstract;",
    "  end;",
    "  TSquare = class(TShape, IPainter)",
    "  end;",
    "",
    "  TPoint = record",
    "    X: Integer;",
    "  end;",
    "",
    "implementation",
    "",
    "end.",
});

}  // namespace

TEST_F(TClassToolsTest, OverrideAndImplementWriteOneUndoStepEach) {
  const std::pair<const char*, classtools::TCommand> items[] = {
      {"OverrideMethods", classtools::TCommand::OverrideMethods},
      {"ImplementInterfaces", classtools::TCommand::ImplementInterfaces},
  };
  for (const auto& [name, command] : items) {
    SCOPED_TRACE(name);
    const std::string path = OpenAt("Shapes.pas", kShapes, 16);
    const classtools::TCommandResult expected = classtools::RunCommand(command, kShapes, 15);
    ASSERT_EQ(expected.Refusal, "");
    ASSERT_FALSE(expected.Edit.empty());

    const TClickResult r = host.Click(name);
    ASSERT_FALSE(r.Raised) << r.Message;
    const std::string changed = host.BufferText(path);
    EXPECT_EQ(changed, classtools::ApplyLineEdit(kShapes, expected.Edit));
    ASSERT_TRUE(host.Undo(path));
    EXPECT_EQ(host.BufferText(path), kShapes);
    EXPECT_FALSE(host.CanUndo(path));
    host.Close(path);
  }
}

TEST_F(TClassToolsTest, OverrideAndImplementRefuseARecordWritingNothing) {
  for (const char* name : {"OverrideMethods", "ImplementInterfaces"}) {
    SCOPED_TRACE(name);
    const std::string path = OpenAt("Shapes.pas", kShapes, 20);
    const TClickResult r = host.Click(name);
    EXPECT_TRUE(r.Raised);
    EXPECT_NE(r.Message.find("TPoint (line 19) is not a class"), std::string::npos) << r.Message;
    EXPECT_EQ(host.BufferText(path), kShapes);
    EXPECT_FALSE(host.Modified(path));
    EXPECT_FALSE(host.CanUndo(path));
    host.Close(path);
  }
}
