// ClassTools's unit check and outline through the host: each finding is what
// the command it names as its fix would change at its line, the findings go
// once the commands have run, and a unit the reader cannot follow gives the
// reader's error where it stopped.

#include <string>
#include <vector>

#include "classtools_fixture.h"
#include "vcl/Strings.h"

namespace {

// Each kind of finding has its cause here: Push lacks a body, Count names two members that don't
// exist, and Drop has a body but no declaration. Pop and Top are the counterexamples: an abstract
// method needs no body, and GetTop is declared and written.
const std::string kUnit = CrLf({
    "unit Stacks;",                           // 0
    "{$mode objfpc}{$H+}",
    "interface",
    "type",
    "  TStack = class",
    "  private",                              // 5
    "    FItems: TList;",
    "    function GetTop: Pointer;",
    "  public",
    "    procedure Push(Item: Pointer);",
    "    procedure Pop; virtual; abstract;",  // 10
    "    property Top: Pointer read GetTop;",
    "    property Count: Integer read FCount write SetCount;",
    "  end;",
    "implementation",
    "function TStack.GetTop: Pointer;",       // 15
    "begin",
    "end;",
    "procedure TStack.Drop;",
    "begin",
    "end;",                                   // 20
    "end.",
});

// Keeps the order of the findings, so comparing the result also checks the order in which they are
// reported.
std::vector<std::string> Messages(const std::vector<TUnitFinding>& findings) {
  std::vector<std::string> messages;
  for (const TUnitFinding& f : findings) messages.push_back(f.Message);
  return messages;
}

// The text a finding's range covers.
std::string Covered(const TStrings& lines, const TUnitFinding& f) {
  EXPECT_EQ(f.Range.StartLine, f.Range.EndLine);
  return std::string(lines.View(f.Range.StartLine).substr(f.Range.StartColumn, f.Range.EndColumn - f.Range.StartColumn));
}

}  // namespace

TEST_F(TClassToolsTest, FindingsAreWhatTheirFixesWouldChange) {
  TStringList lines;
  lines.SetText(kUnit);
  const std::vector<TUnitFinding> findings = host.UnitFindings(lines);
  // The findings come in line order: 9, 12, 12, 18. Count gives two, one for each accessor, so
  // that each can point at its own part of the line.
  EXPECT_EQ(Messages(findings), (std::vector<std::string>{
                                    "`TStack.Push` is declared but has no body",
                                    "The property `TStack.Count` reads `FCount`, which is not declared",
                                    "The property `TStack.Count` writes `SetCount`, which is not declared",
                                    "`TStack.Drop` has a body but no declaration",
                                }));
  // The loop below runs over the findings but indexes `expected`, which has four entries, so a
  // fifth finding would read past it.
  ASSERT_EQ(findings.size(), 4u);
  const struct {
    int Line;
    std::string Covered;
    std::vector<std::string> Fixes;
  } expected[] = {
      {9, "Push", {"CompleteMethod", "CompleteClass"}},
      {12, "read FCount", {"CompleteProperty"}},
      {12, "write SetCount", {"CompleteProperty"}},
      {18, "Drop", {"DeclareMethod", "RemoveMethod"}},
  };
  for (std::size_t i = 0; i < findings.size(); ++i) {
    SCOPED_TRACE(findings[i].Message);
    EXPECT_EQ(findings[i].Severity, fsWarning);
    EXPECT_EQ(findings[i].Range.StartLine, expected[i].Line);
    EXPECT_EQ(Covered(lines, findings[i]), expected[i].Covered);
    EXPECT_EQ(findings[i].Fixes, expected[i].Fixes);
    // The outlook can be asked of a declared editor command, so a fix is looked up among those
    // first; one that isn't there is passed over.
    for (const TEditorCommandInfo& command : host.EditorCommands())
      for (const std::string& fix : findings[i].Fixes)
        if (command.ItemName == fix) {
          // Ties a finding to its fix: asked at the finding's own line, the command must announce
          // a change, not just be allowed there.
          EXPECT_EQ(host.CheckEditorCommand(fix, lines, findings[i].Range.StartLine).Outlook, coChanges) << fix;
        }
  }
  EXPECT_EQ(lines.Text(), kUnit) << "the check leaves the lines alone";

  // Complete Class gives Push its body and Count its members: what is left
  // is the body without a declaration.
  const std::string file = OpenAt("Stacks.pas", kUnit, 10);
  const TClickResult click = host.Click("CompleteClass");
  ASSERT_TRUE(click.Found && !click.Raised) << click.Message;
  // The click changed the host's buffer, while `lines` still holds the text from before, so it
  // must be loaded anew or the old findings would come back.
  lines.SetText(host.BufferText(file));
  EXPECT_EQ(Messages(host.UnitFindings(lines)),
            (std::vector<std::string>{"`TStack.Drop` has a body but no declaration"}));
}

TEST_F(TClassToolsTest, AUnitThatDoesNotReadGivesTheReadersErrorAndNoOutline) {
  TStringList lines;
  lines.SetText(CrLf({"unit Broken;", "interface", "type", "  TA = class", "    procedure Run(;", "  end;", "end."}));
  const std::vector<TUnitFinding> findings = host.UnitFindings(lines);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Severity, fsError);
  EXPECT_EQ(findings[0].Range.StartLine, 4);
  // The range counts lines from 0 and the reader's message from 1, so 4 above and 5 here are the
  // same line.
  EXPECT_EQ(findings[0].Message.rfind("line 5, column ", 0), 0u) << findings[0].Message;
  EXPECT_TRUE(findings[0].Fixes.empty());
  // TA begins before the error, yet no part of it is listed: a unit that doesn't read gives an
  // empty outline, not a partial one.
  EXPECT_TRUE(host.UnitOutline(lines).empty());
}

TEST_F(TClassToolsTest, TheOutlineHoldsTypesWithTheirMembersThenRoutines) {
  TStringList lines;
  lines.SetText(kUnit);
  const std::vector<TUnitSymbol> outline = host.UnitOutline(lines);
  // One type and two bodies, GetTop and Drop; the methods' declarations count as children of the
  // type.
  ASSERT_EQ(outline.size(), 3u);
  EXPECT_EQ(outline[0].Name, "TStack");
  EXPECT_EQ(outline[0].Kind, skClass);
  EXPECT_EQ(outline[0].Range.StartLine, 4);
  EXPECT_EQ(outline[0].Range.EndLine, 13);
  std::vector<std::string> members;
  for (const TUnitSymbol& m : outline[0].Children) members.push_back(m.Name);
  // Members stand in source order in one flat list; `private` and `public` leave no entry of their
  // own.
  EXPECT_EQ(members, (std::vector<std::string>{"FItems", "GetTop", "Push", "Pop", "Top", "Count"}));
  EXPECT_EQ(outline[0].Children[0].Kind, skField);
  EXPECT_EQ(outline[0].Children[2].Kind, skMethod);
  EXPECT_EQ(outline[0].Children[2].Detail, "procedure Push(Item: Pointer);");
  EXPECT_EQ(outline[0].Children[5].Kind, skProperty);
  EXPECT_EQ(outline[1].Name, "TStack.GetTop");
  EXPECT_EQ(outline[1].Kind, skMethod);
  // Both columns are set to 0 on either side, so the lines alone are compared: the body from its
  // heading on 15 to its `end;` on 17.
  EXPECT_EQ((TUnitTextRange{outline[1].Range.StartLine, 0, outline[1].Range.EndLine, 0}), (TUnitTextRange{15, 0, 17, 0}));
  // Drop is listed although TStack doesn't declare it, since the outline takes routines from their
  // bodies.
  EXPECT_EQ(outline[2].Name, "TStack.Drop");
}
