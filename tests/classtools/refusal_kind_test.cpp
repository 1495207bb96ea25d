// The kind of each refusal, which callers act on instead of the message: a
// line with nothing the command works on is the one kind read again with the
// defines of the unit's include files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classtools/engine/Commands.h"

using classtools::TCommand;
using classtools::TRefusalKind;

namespace {

// The last line gets its line end too, so a row's text ends in CRLF.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A unit whose type TCounter holds `members`, one a line from line 5 (from 0).
std::string UnitWith(const std::vector<std::string>& members) {
  std::vector<std::string> lines = {"unit Counters;", "{$mode objfpc}{$H+}", "interface", "type", "  TCounter = class"};
  lines.insert(lines.end(), members.begin(), members.end());
  for (const char* line : {"  end;", "implementation", "end."}) lines.push_back(line);
  return CrLf(lines);
}

}  // namespace

// One table covers refusals and accepted commands alike, so the checks in the loop hold for both:
// the kind, the message that goes with it and the edit.
TEST(RefusalKind, EachRefusalSaysWhyAndOnlyARefusalHasAKind) {
  struct Row {
    const char* Name;
    TCommand Command;
    std::string Text;
    // Passed on unchecked, so a row may lie outside the text: with one member the unit has 5 + 1 +
    // 3 = 9 lines, 0 to 8, which puts 40 and -1 beyond either end.
    int Line;  // from 0
    TRefusalKind Kind;
  };
  // What separates the kinds is how far a command gets. PropertyGetSet on a method's line finds no
  // field and gives NothingOnLine; on a field of an interface it finds one it can't serve and
  // gives Unsupported; with `end;` behind the field, the arrangement of the text stops it and
  // gives Layout. GetCount with a parameter can't serve as the plain getter of FCount, hence
  // NameClash. None also covers the abstract method, which needs no body: having nothing to add is
  // not a refusal.
  const Row rows[] = {
      {"a field, no method", TCommand::CompleteMethod, UnitWith({"    FCount: Integer;"}), 5,
       TRefusalKind::NothingOnLine},
      {"no type around", TCommand::CompleteClass, UnitWith({"    procedure Run;"}), 2, TRefusalKind::NothingOnLine},
      {"a method, no field", TCommand::PropertyGetSet, UnitWith({"    procedure Run;"}), 5,
       TRefusalKind::NothingOnLine},
      {"past the last line", TCommand::PropertyGetSet, UnitWith({"    FCount: Integer;"}), 40,
       TRefusalKind::CursorOutside},
      {"before the first line", TCommand::CompleteMethod, UnitWith({"    procedure Run;"}), -1,
       TRefusalKind::CursorOutside},
      {"an unclosed ancestor list", TCommand::CompleteClass,
       CrLf({"unit u;", "interface", "type", "  T = class(", "implementation", "end."}), 3, TRefusalKind::Unreadable},
      {"a field without F", TCommand::PropertyField, UnitWith({"    Count: Integer;"}), 5, TRefusalKind::Unsupported},
      {"an interface", TCommand::PropertyGetSet,
       CrLf({"unit u;", "interface", "type", "  I = interface", "    FCount: Integer;", "  end;", "implementation",
             "end."}),
       4, TRefusalKind::Unsupported},
      {"a class variable", TCommand::PropertyGetter, UnitWith({"    class var FCount: Integer;"}), 5,
       TRefusalKind::Unsupported},
      {"end on the field's line", TCommand::PropertyGetSet,
       CrLf({"unit u;", "interface", "type", "  T = class", "    FCount: Integer; end;", "implementation", "end."}), 4,
       TRefusalKind::Layout},
      {"the getter's name taken by a method that does not fit", TCommand::PropertyGetter,
       UnitWith({"    FCount: Integer;", "    function GetCount(Scale: Integer): Integer;"}), 5, TRefusalKind::NameClash},
      {"the property's name taken", TCommand::PropertyField, UnitWith({"    FCount: Integer;", "    Count: Integer;"}),
       5, TRefusalKind::NameClash},
      {"a body to add", TCommand::CompleteMethod, UnitWith({"    procedure Run;"}), 5, TRefusalKind::None},
      {"an abstract method", TCommand::CompleteMethod, UnitWith({"    procedure Run; abstract;"}), 5,
       TRefusalKind::None},
      {"a method a property reads", TCommand::RemoveMethod,
       UnitWith({"    function Count: Integer; abstract;", "    property Size: Integer read Count;"}), 5,
       TRefusalKind::InUse},
      {"a method sharing its line", TCommand::RemoveMethod, UnitWith({"    procedure A; abstract; procedure B; abstract;"}),
       5, TRefusalKind::Layout},
      {"a field, no property", TCommand::RemoveProperty, UnitWith({"    FCount: Integer;"}), 5,
       TRefusalKind::NothingOnLine},
      {"a routine between the bodies", TCommand::ReorderBodies,
       CrLf({"unit u;", "interface", "type", "  T = class", "    procedure A;", "    procedure B;", "  end;",
             "implementation", "procedure T.B;", "begin", "end;", "procedure X;", "begin", "end;", "procedure T.A;",
             "begin", "end;", "end."}),
       4, TRefusalKind::Layout},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // The command works on the text and the line alone and hands back an edit, so the rows share
    // no state and can stand in any order.
    const classtools::TCommandResult r = classtools::RunCommand(row.Command, row.Text, row.Line);
    EXPECT_EQ(r.Kind, row.Kind) << r.Refusal;
    // Message and refusal go together: a refusal without a text fails here, and so does a text on
    // an accepted command.
    EXPECT_EQ(r.Refused(), !r.Refusal.empty());
    // A refused command must leave no edit that a caller could apply by mistake. An accepted one
    // may have an edit or none, so nothing is asked of it.
    EXPECT_TRUE(!r.Refused() || r.Edit.empty());
  }
}

// A field in a branch that a define of an include file opens is not in the
// first read: its "nothing on the line" gives way to the read with that define.
TEST(RefusalKind, NothingOnTheLineIsReadAgainWithTheIncludedDefines) {
  // COUNTER_LIMITS is defined nowhere in this text, so a read of the text by itself skips the
  // branch and sees TCounter without a field. The `$i` line is what gives the second read its
  // reason.
  const std::string text = CrLf({
      "unit Counters;",
      "{$mode objfpc}{$H+}",
      "{$i counters.inc}",
      "interface",
      "type",
      "  TCounter = class",
      "{$ifdef COUNTER_LIMITS}",
      "    FLimit: Integer;",
      "{$endif}",
      "  end;",
      "implementation",
      "end.",
  });
  const classtools::TCommandResult r = classtools::RunCommand(TCommand::PropertyField, text, 7);
  EXPECT_EQ(r.Kind, TRefusalKind::None) << r.Refusal;
  // The property's name is the field's without its F, and both accessors go straight to the field.
  // The search runs over the whole edited text, so it proves the property is there but not on
  // which line.
  EXPECT_NE(classtools::ApplyLineEdit(text, r.Edit).find("property Limit: Integer read FLimit write FLimit;"),
            std::string::npos);
}
