// Properties from fields: the property line, the access-method declarations
// in the class and their implementations after the last routine body.

#include <gtest/gtest.h>

#include "stavik/stexp.h"
#include "engine_support.h"

namespace {

const LineTable kCounters = {
    "unit Counters;",             // 0
    "",                           // 1
    "interface",                  // 2
    "",                           // 3
    "type",                       // 4
    "  TCounter = class(TObject)",  // 5
    "  private",                  // 6
    "    FCount : Integer;",      // 7
    "  public",                   // 8
    "    procedure Reset;",       // 9
    "  published",                // 10
    "  end;",                     // 11
    "",                           // 12
    "implementation",             // 13
    "",                           // 14
    "procedure TCounter.Reset;",  // 15
    "begin",                      // 16
    "  FCount := 0;",             // 17
    "end;",                       // 18
    "",                           // 19
    "end.",                       // 20
};

// The implementation part after getter and setter went in, from line
// "implementation" to the end.
LineTable CountersImplementationAfter() {
  // The setter's body follows Reset's "end;" and the getter's follows the setter's. Both texts end
  // with a blank line, and these two are pushed down onto the unit's own blank line, which leaves
  // three in front of "end.".
  const std::string& sep = SeparatorLine();
  return {
      "implementation", "", "procedure TCounter.Reset;", "begin", "  FCount := 0;", "end;",
      "", "", sep, "procedure TCounter.SetCount(value:Integer); //  virtual;", "begin",
      "  FCount := value;", "end;",
      "", "", sep, "function  TCounter.GetCount : Integer; //  virtual;", "begin",
      "  Result := FCount;", "end;",
      "", "", "", "end.",
  };
}

// The head is taken by value, so appending to it changes neither argument.
LineTable Concat(LineTable head, const LineTable& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(AddPropertyUnder, CountersWithGetterAndSetter) {
  TStringList lines = MakeLines(kCounters);
  EXPECT_TRUE(AddPropertyUnder(lines, 7, TAddPropertySet{ProRead, proWrite}));
  const LineTable want = Concat(
      {
          "unit Counters;", "", "interface", "", "type",
          "  TCounter = class(TObject)",
          "  private",
          "    FCount : Integer;",
          "  public",
          "    procedure Reset;",
          "    function  GetCount : Integer; virtual;",
          "    procedure SetCount(value:Integer); virtual;",
          "  published",
          "    property Count : Integer read GetCount write SetCount;",
          "  end;",
          "",
      },
      CountersImplementationAfter());
  EXPECT_EQ(LineDiff(lines, want), "");
  // The 21 lines grow by one property line, two declarations and two bodies of 8 lines each: 21 +
  // 1 + 2 + 16 = 40.
  EXPECT_EQ(lines.Count(), 40);
}

// Without a "published" line the access methods go in front of the property
// line, so that they are declared before the property names them.
TEST(AddPropertyUnder, WithoutPublishedTheDeclarationsPrecedeTheProperty) {
  LineTable unit = kCounters;
  unit.erase(unit.begin() + 10);
  TStringList lines = MakeLines(unit);
  // The members are listed the other way round than in the test above, and the result has the same
  // order, since a set keeps none.
  EXPECT_TRUE(AddPropertyUnder(lines, 7, TAddPropertySet{proWrite, ProRead}));
  const LineTable want = Concat(
      {
          "unit Counters;", "", "interface", "", "type",
          "  TCounter = class(TObject)",
          "  private",
          "    FCount : Integer;",
          "  public",
          "    procedure Reset;",
          "    function  GetCount : Integer; virtual;",
          "    procedure SetCount(value:Integer); virtual;",
          "    property Count : Integer read GetCount write SetCount;",
          "  end;",
          "",
      },
      CountersImplementationAfter());
  EXPECT_EQ(LineDiff(lines, want), "");
}

// The class part after each set the property commands pass, with and without
// a "published" line; the implementations follow the unit's last body.
TEST(AddPropertyUnder, TheFiveCommandSets) {
  struct Row {
    const char* name;
    TAddPropertySet kinds;
    std::string property;
    bool getter, setter;
  };
  // The order of the read and write parts is fixed and does not follow the set: methods come
  // before fields, and reads before writes. Only ProRead and proWrite need a declaration and a
  // body; the proFRead and proFWrite members name the field directly, so those rows leave the
  // implementation part untouched.
  const Row rows[] = {
      {"read and write through methods", {ProRead, proWrite},
       "property Count : Integer read GetCount write SetCount;", true, true},
      {"field read, method write", {proFRead, proWrite},
       "property Count : Integer read FCount write SetCount;", false, true},
      {"method read", {ProRead}, "property Count : Integer read GetCount;", true, false},
      {"field read and write", {proFRead, proFWrite},
       "property Count : Integer read FCount write FCount;", false, false},
      {"field read", {proFRead}, "property Count : Integer read FCount;", false, false},
      {"nothing", {}, "property Count : Integer;", false, false},
      {"every member, reads first", {proFWrite, proWrite, proFRead, ProRead},
       "property Count : Integer read GetCount read FCount write SetCount write FCount;", true, true},
  };
  const std::string getter = "    function  GetCount : Integer; virtual;";
  const std::string setter = "    procedure SetCount(value:Integer); virtual;";
  for (const bool published : {true, false}) {
    LineTable unit = kCounters;
    if (!published) unit.erase(unit.begin() + 10);
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (published ? ", published" : ", no published"));
      TStringList lines = MakeLines(unit);
      ASSERT_TRUE(AddPropertyUnder(lines, 7, row.kinds));

      LineTable classPart(kCounters.begin(), kCounters.begin() + 10);  // through "procedure Reset;"
      if (row.getter) classPart.push_back(getter);
      if (row.setter) classPart.push_back(setter);
      if (published) classPart.push_back("  published");
      classPart.push_back("    " + row.property);
      classPart.push_back("  end;");
      const int methods = (row.getter ? 1 : 0) + (row.setter ? 1 : 0);
      LineTable want = classPart;
      if (methods == 0) {
        // The last nine lines run from the blank line behind the class to "end.". Counting from
        // the end works for both units, because the removed "published" line lies before them.
        want.insert(want.end(), unit.end() - 9, unit.end());
      } else {
        // From the blank line behind the class: the bodies after Reset's "end;".
        want.insert(want.end(), {"", "implementation", "", "procedure TCounter.Reset;", "begin", "  FCount := 0;",
                                 "end;"});
        const std::string& sep = SeparatorLine();
        // Setter before getter here, although the declarations above are expected the other way
        // round.
        if (row.setter)
          want.insert(want.end(), {"", "", sep, "procedure TCounter.SetCount(value:Integer); //  virtual;", "begin",
                                   "  FCount := value;", "end;"});
        if (row.getter)
          want.insert(want.end(), {"", "", sep, "function  TCounter.GetCount : Integer; //  virtual;", "begin",
                                   "  Result := FCount;", "end;"});
        // Each body's closing blank line ends up below the last "end;", followed by the unit's
        // own. Two methods therefore give three blank lines in front of "end.", and one method
        // gives two.
        for (int i = 0; i < methods; ++i) want.push_back("");
        want.insert(want.end(), {"", "end."});
      }
      EXPECT_EQ(LineDiff(lines, want), "");
    }
  }
}

TEST(AddPropertyUnder, TakesNameTypeAndIndentationFromTheFieldLine) {
  struct Row {
    const char* name;
    std::string field, property;
  };
  // The text in front of the first capital F is copied as the indentation, which keeps tabs as
  // they are. The type is what stands between the colon and the semicolon, or the end of the line,
  // without its outer blanks. In the last row that F is the one in TFoo, so "    Count : T"
  // becomes the indentation, the name is empty and the field reads as a bare "F".
  const Row rows[] = {
      {"no blanks around the colon", "    FCount:Integer;", "    property Count : Integer read FCount;"},
      {"a comment behind the semicolon", "    FCount : Integer; // how many",
       "    property Count : Integer read FCount;"},
      {"no semicolon", "    FCount : array of Integer  ", "    property Count : array of Integer read FCount;"},
      {"tab indentation", "\t\tFCount : Integer;", "\t\tproperty Count : Integer read FCount;"},
            // The first capital F may stand behind the colon: no name, odd indentation.
      {"any capital F counts", "    Count : TFoo;", "    Count : Tproperty  : TFoo read F;"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LineTable unit = kCounters;
    unit[7] = row.field;
    TStringList lines = MakeLines(unit);
    ASSERT_TRUE(AddPropertyUnder(lines, 7, TAddPropertySet{proFRead}));
    // With no access methods only one line is added. It takes index 11, where "  end;" stood,
    // right below "  published".
    EXPECT_EQ(lines[11], row.property);
  }
}

TEST(AddPropertyUnder, TabIndentationReachesTheDeclarations) {
  LineTable unit = kCounters;
  unit[7] = "\tFCount : Integer;";
  TStringList lines = MakeLines(unit);
  ASSERT_TRUE(AddPropertyUnder(lines, 7, TAddPropertySet{ProRead, proWrite}));
  // The two declarations take indices 10 and 11 in front of "  published", which moves to 12, and
  // the property follows at 13. All three copy the field's tab instead of using blanks.
  EXPECT_EQ(lines[10], "\tfunction  GetCount : Integer; virtual;");
  EXPECT_EQ(lines[11], "\tprocedure SetCount(value:Integer); virtual;");
  EXPECT_EQ(lines[13], "\tproperty Count : Integer read GetCount write SetCount;");
}

TEST(AddPropertyUnder, TwiceOnOneFieldDeclaresTwiceAndImplementsOnce) {
  TStringList lines = MakeLines(kCounters);
  ASSERT_TRUE(AddPropertyUnder(lines, 7, TAddPropertySet{ProRead, proWrite}));
  // The second call adds its declarations and property line without looking for earlier ones, and
  // still returns true. The bodies are different: their headings are already in the unit, so none
  // is added again.
  ASSERT_TRUE(AddPropertyUnder(lines, 7, TAddPropertySet{ProRead, proWrite}));
  const LineTable want = Concat(
      {
          "unit Counters;", "", "interface", "", "type",
          "  TCounter = class(TObject)",
          "  private",
          "    FCount : Integer;",
          "  public",
          "    procedure Reset;",
          "    function  GetCount : Integer; virtual;",
          "    procedure SetCount(value:Integer); virtual;",
          "    function  GetCount : Integer; virtual;",
          "    procedure SetCount(value:Integer); virtual;",
          "  published",
          "    property Count : Integer read GetCount write SetCount;",
          "    property Count : Integer read GetCount write SetCount;",
          "  end;",
          "",
      },
      CountersImplementationAfter());
  EXPECT_EQ(LineDiff(lines, want), "");
}

TEST(AddPropertyUnder, AnEndInsideTheClassTakesTheProperty) {
  // The line "procedure Append;" ends in the letters "end;", and that is enough for it to count as
  // the end of the class. The property therefore goes in front of it, directly below the field,
  // and not in front of the real "end;".
  TStringList lines = MakeLines({
      "type",
      "  TList = class(TObject)",
      "    FCount : Integer;",
      "    procedure Append;",
      "  end;",
      "implementation",
      "end.",
  });
  ASSERT_TRUE(AddPropertyUnder(lines, 2, TAddPropertySet{proFRead}));
  EXPECT_EQ(LineDiff(lines, {"type", "  TList = class(TObject)", "    FCount : Integer;",
                             "    property Count : Integer read FCount;", "    procedure Append;", "  end;",
                             "implementation", "end."}),
            "");
}

// A class in the implementation part, with no bodies yet: the setter's body
// goes in above the class, and the getter still goes right in front of the
// setter's declaration where that has moved to.
TEST(AddPropertyUnder, GetterFollowsTheSetterWhenBodiesGoAboveTheClass) {
  TStringList lines = MakeLines({
      "implementation",
      "type",
      "  TCounter = class(TObject)",
      "    FCount : Integer;",
      "  published",
      "  end;",
      "end.",
  });
  ASSERT_TRUE(AddPropertyUnder(lines, 3, TAddPropertySet{ProRead, proWrite}));
  const std::string& sep = SeparatorLine();
  EXPECT_EQ(LineDiff(lines,
                     {
                         "implementation", "", "", sep,
                         "procedure TCounter.SetCount(value:Integer); //  virtual;", "begin",
                         "  FCount := value;", "end;",
                         "", "", sep, "function  TCounter.GetCount : Integer; //  virtual;", "begin",
                         "  Result := FCount;", "end;", "", "",
                         "type",
                         "  TCounter = class(TObject)",
                         "    FCount : Integer;",
                         "    function  GetCount : Integer; virtual;",
                         "    procedure SetCount(value:Integer); virtual;",
                         "  published",
                         "    property Count : Integer read GetCount write SetCount;",
                         "  end;",
                         "end.",
                     }),
            "");
}

TEST(AddPropertyUnder, FailuresLeaveTheListAsItWas) {
  struct Row {
    const char* name;
    LineTable unit;
    int index;
    std::string want;
  };
  const Row rows[] = {
      {"outside any class", kCounters, 15, "Exception: Must be inside a class"},
      {"outside any class, no F either", kCounters, 14, "Exception: Must be inside a class"},
      {"no capital F", kCounters, 9, "Exception: Must be over property attribute starting by F"},
      {"index past the end", kCounters, 21, "EStringListError: List index out of bounds (21)"},
      {"negative index", kCounters, -1, "EStringListError: List index out of bounds (-1)"},
      {"class never closed", {"type", "  TCounter = class(TObject)", "    FCount : Integer;"}, 2,
       "EStringListError: List index out of bounds (-1)"},
      // Without an implementation part, the insertion line is a line of the
      // class holding "implementation"; the setter's body then lands inside
      // the class and its "end;" hides the class from the getter.
      {"the getter's class is lost behind the setter's body",
       {"type", "  TCounter = class(TObject)", "    FCount : Integer; // no implementation yet", "  end;"}, 2,
       "Exception: Must be inside a class"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TStringList lines = MakeLines(row.unit);
    EXPECT_EQ(Outcome([&] { AddPropertyUnder(lines, row.index, TAddPropertySet{ProRead, proWrite}); }), row.want);
    // The last row fails only after the setter's body has gone in, so this comparison shows that a
    // call that raises leaves no half-done work behind, not merely that bad arguments are turned
    // down early.
    EXPECT_EQ(LineDiff(lines, row.unit), "");
  }
}

// The values fix the order of the enumeration: proWrite is ordinal 0 and gives 1, ProRead is 1 and
// gives 2, proFRead is 2 and gives 4, proFWrite is 3 and gives 8. Reordering the members would
// change these bytes. Two members add up, 1 + 2 = 3.
TEST(TAddPropertySet, IsOneByteWithBitNForOrdinalN) {
  static_assert(sizeof(TAddPropertySet) == 1);
  EXPECT_EQ((TAddPropertySet{proWrite}.Bits()), 1);
  EXPECT_EQ((TAddPropertySet{ProRead}.Bits()), 2);
  EXPECT_EQ((TAddPropertySet{proFRead}.Bits()), 4);
  EXPECT_EQ((TAddPropertySet{proFWrite}.Bits()), 8);
  // The outer parentheses are needed: braces do not shield a comma from the preprocessor, which
  // would otherwise split the set into two macro arguments.
  EXPECT_EQ((TAddPropertySet{proWrite, ProRead}.Bits()), 3);
}

}  // namespace
