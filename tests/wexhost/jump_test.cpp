// `wexhost jump`: from a declaration to its body and back, through the
// navigation provider that ClassTools registers with the host.

#include <gtest/gtest.h>

#include "WexhostProcess.h"

namespace {

// Line numbers from 1 are those in the comments' right margin.
constexpr const char* kUnit =
    "unit Jumps;\n"                                   // 1
    "\n"                                              // 2
    "{$mode delphi}\n"                                // 3
    "\n"                                              // 4
    "interface\n"                                     // 5
    "\n"                                              // 6
    "type\n"                                          // 7
    "  TBox<T> = class\n"                             // 8
    "  public\n"                                      // 9
    "    procedure Put(const Item: T); overload;\n"   // 10
    "    procedure Put(Index: Integer;\n"             // 11
    "      const Item: T); overload;\n"               // 12
    "    class function Make: TBox<T>;\n"             // 13
    "    procedure Missing;\n"                        // 14
    "    type\n"                                      // 15
    "      TCursor = class\n"                         // 16
    "        function Next: Boolean;\n"               // 17
    "      end;\n"                                    // 18
    "  end;\n"                                        // 19
    "\n"                                              // 20
    "procedure Reset;\n"                              // 21
    "\n"                                              // 22
    "implementation\n"                                // 23
    "\n"                                              // 24
    "procedure Later(N: Integer); forward;\n"         // 25
    "\n"                                              // 26
    "function TBox<T>.TCursor.Next: Boolean;\n"       // 27
    "begin\n"                                         // 28
    "  Result := False;\n"                            // 29
    "end;\n"                                          // 30
    "\n"                                              // 31
    "procedure TBox<T>.Put(Index: Integer; const Item: T);\n"  // 32
    "begin\n"                                         // 33
    "end;\n"                                          // 34
    "\n"                                              // 35
    "procedure TBox<T>.Put(const Item: T);\n"         // 36
    "begin\n"                                         // 37
    "end;\n"                                          // 38
    "\n"                                              // 39
    "class function TBox<T>.Make: TBox<T>;\n"         // 40
    "begin\n"                                         // 41
    "  Result := TBox<T>.Create;\n"                   // 42
    "end;\n"                                          // 43
    "\n"                                              // 44
    "procedure TBox<T>.Gone;\n"                       // 45
    "begin\n"                                         // 46
    "end;\n"                                          // 47
    "\n"                                              // 48
    "procedure Reset;\n"                              // 49
    "begin\n"                                         // 50
    "  Later(1);\n"                                   // 51
    "end;\n"                                          // 52
    "\n"                                              // 53
    "procedure Later(N: Integer);\n"                  // 54
    "begin\n"                                         // 55
    "end;\n"                                          // 56
    "\n"                                              // 57
    "end.\n";                                         // 58

// Gives these tests a suite name of their own and adds nothing to TWexhostTest. Every case runs
// the wexhost program as a separate process and judges it by exit status, standard output and
// standard error.
class JumpTest : public TWexhostTest {};

TEST_F(JumpTest, GoesFromEachHalfToTheOther) {
  struct Row {
    const char* Line;
    const char* Where;  // FILE:LINE:COL printed
  } const rows[] = {
      {"10", "Jumps.pas:36:19"},  // overloads: each declaration to its own body
      {"11", "Jumps.pas:32:19"},
      {"12", "Jumps.pas:32:19"},  // the second line of a heading
      {"36", "Jumps.pas:10:15"},
      {"32", "Jumps.pas:11:15"},
      {"13", "Jumps.pas:40:24"},  // a class method of a generic type
      {"40", "Jumps.pas:13:20"},
      {"17", "Jumps.pas:27:26"},  // a nested type's method
      {"27", "Jumps.pas:17:18"},
      {"21", "Jumps.pas:49:11"},  // a routine of the interface part
      {"49", "Jumps.pas:21:11"},
      {"25", "Jumps.pas:54:11"},  // a forward routine
      {"54", "Jumps.pas:25:11"},
  };
  // Both rounds expect the same places, so a CR before the LF must shift neither a line number nor
  // a column.
  for (const char* ends : {"\n", "\r\n"}) {
    // kUnit is written with LF. The inner call brings it to CR LF and the outer one to the ends of
    // this round, so the outer call starts from the same text both times.
    Write("Jumps.pas", WithEnds(WithEnds(kUnit, "\r\n"), ends));
    // Taken after Write, which replaces the file in each round, and compared once all rows have
    // run: no jump in between may have touched the unit.
    const TFileIdentity before = Identity("Jumps.pas");
    for (const Row& row : rows) {
      // Only "\r\n" starts with a CR, so the first character is enough to name the round.
      SCOPED_TRACE(std::string("line ") + row.Line + (ends[0] == '\r' ? " CR LF" : " LF"));
      const TProcessResult r = Wexhost({"jump", "Jumps.pas", "--line", row.Line});
      EXPECT_EQ(r.Status, 0) << r.Err;
      // The answer ends in a plain LF even when the unit itself uses CR LF.
      EXPECT_EQ(r.Out, std::string(row.Where) + "\n");
      EXPECT_EQ(r.Err, "");
    }
    EXPECT_EQ(Identity("Jumps.pas"), before);
  }
}

// The four ways to find nothing: a declaration without a body (14), a body without a declaration
// (45), a statement inside a body (29) and the unit's own heading (1). The line exists in each
// case, so the status is 1 and not the 2 of a line past the end.
TEST_F(JumpTest, WithoutACounterpartExitsOneNamingWhy) {
  Write("Jumps.pas", kUnit);
  struct Row {
    const char* Line;
    const char* Message;
  } const rows[] = {
      {"14", "Missing (line 14) has no body in the unit"},
      {"45", "The body of TBox<T>.Gone (line 45) matches no declaration of TBox"},
      {"29", "No method or routine is declared on line 29"},
      {"1", "No method or routine is declared on line 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Line);
    const TProcessResult r = Wexhost({"jump", "Jumps.pas", "--line", row.Line});
    EXPECT_EQ(r.Status, 1);
    // Standard output must stay empty, so that a caller who reads FILE:LINE:COL from it never
    // takes a message for a place.
    EXPECT_EQ(r.Out, "");
    // Only a part of standard error is compared, which leaves the wording around the message free.
    EXPECT_NE(r.Err.find(row.Message), std::string::npos) << r.Err;
  }
}

// Status 2 marks a request that cannot be carried out as it was given: a line or file that does
// not exist, or a missing option. For notes.txt the request is in order and the line exists, but
// no package answers for such a file, hence status 1. kUnit has 58 lines, which makes 59 the first
// number past the end, although the text ends with a line end.
TEST_F(JumpTest, RefusesWhatItCannotAsk) {
  Write("Jumps.pas", kUnit);
  Write("notes.txt", "procedure Reset;\n");
  struct Row {
    // A list of arguments instead of a line number, because the rows differ in the file and in
    // whether --line is there at all.
    std::vector<std::string> Args;
    int Status;
    const char* Message;
  } const rows[] = {
      {{"jump", "Jumps.pas", "--line", "59"}, 2, "line 59 is past the end"},
      {{"jump", "Absent.pas", "--line", "1"}, 2, "Absent.pas"},
      {{"jump", "Jumps.pas"}, 2, "--line"},
      {{"jump", "notes.txt", "--line", "1"}, 1, "No package knows where to go from"},
  };
  for (const Row& row : rows) {
    // The file name stands second in each row; a new row needs at least two arguments for this
    // access.
    SCOPED_TRACE(row.Args[1]);
    const TProcessResult r = Wexhost(row.Args);
    EXPECT_EQ(r.Status, row.Status) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find(row.Message), std::string::npos) << r.Err;
  }
}

}  // namespace
