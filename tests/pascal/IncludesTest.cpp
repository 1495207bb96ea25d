// Include files as the reader follows them: their tokens stand at the
// directive, their declarations are the unit's, their defines act after them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Describe.h"

namespace {

using namespace pascal;
using pascal_test::At;
using pascal_test::Describe;

// A finder over named texts; a name without an extension also matches NAME.inc.
struct TFiles {
  std::map<std::string, std::string> texts;
  // Filled on every lookup, found or not, in the order the reader asks, so a test can check which
  // file a nested directive was resolved against.
  std::vector<std::pair<std::string, std::string>> asked;  // name, includer

  // The finder captures `this`: the TFiles must stay alive and in place for as long as a read uses
  // the options.
  ReadOptions Options() {
    ReadOptions options;
    options.findInclude = [this](std::string_view name, std::string_view includer) -> std::optional<IncludeText> {
      asked.emplace_back(std::string(name), std::string(includer));
      // The exact name is tried first: `more` misses, then `more.inc` matches, and the path handed
      // back is built from the key found, "/src/more.inc", not from the name asked for.
      for (const std::string& candidate : {std::string(name), std::string(name) + ".inc"})
        if (const auto found = texts.find(candidate); found != texts.end())
          return IncludeText{"/src/" + found->first, found->second};
      // An empty optional tells the reader that there is no such file; the read goes on and
      // records the include with an empty path.
      return std::nullopt;
    };
    return options;
  }
};

TEST(Includes, BodiesInAnIncludeFileAreTheUnits) {
  TFiles files;
  files.texts["stack.inc"] = "procedure TStack.Push(X: Integer);\nbegin\nend;\n\nfunction TStack.Pop: Integer;\nbegin\n  Result := 0;\nend;\n";
  const std::string text =
      "unit U;\ninterface\ntype\n  TStack = class\n    procedure Push(X: Integer);\n    function Pop: Integer;\n  end;\n"
      "implementation\n{$i stack.inc}\nend.\n";
  const Unit u = ReadUnit(text, files.Options());
  ASSERT_EQ(u.routines.size(), 2u);
  ASSERT_EQ(u.includes.size(), 1u);
  EXPECT_EQ(u.includes[0].name, "stack.inc");
  EXPECT_EQ(u.includes[0].path, "/src/stack.inc");
  EXPECT_EQ(u.includes[0].parent, -1);
  // 0-based with an exclusive end: the directive is the ninth line of the unit and 14 characters
  // long.
  EXPECT_EQ(At(u.includes[0].directive), "8:0-8:14");
  for (const Routine& r : u.routines) {
    // `include` is an index into `u.includes`; -1 stands for the unit's own text, as for the type
    // below.
    EXPECT_EQ(r.include, 0);
    EXPECT_EQ(At(r.range), "8:0-8:14") << "an included routine stands at its directive";
  }
  EXPECT_EQ(u.routines[0].heading.QualifiedName(), "TStack.Push");
  EXPECT_EQ(At(u.routines[0].inInclude), "0:0-2:4");
  EXPECT_EQ(At(u.routines[1].inInclude), "4:0-7:4");
  EXPECT_EQ(u.types[0].include, -1);
  EXPECT_EQ(files.asked.front().second, "") << "the unit's own directive has no includer";
}

TEST(Includes, StructureDefinesAndNesting) {
  TFiles files;
  // The implementation part itself continues in a file; a define set there
  // chooses a branch of the unit; a nested include names its includer.
  files.texts["defs.inc"] = "{$define HAVE_EXTRA}\n";
  files.texts["impl.inc"] = "implementation\n{$i more}\nprocedure TFoo.Run; begin end;\n";
  files.texts["more.inc"] = "procedure TFoo.Stop; begin end;\n";
  files.texts["types.inc"] = "  TBar = class\n    procedure Go;\n  end;\n";
  const std::string text =
      "unit U;\n{$i defs.inc}\ninterface\ntype\n  TFoo = class\n    procedure Run;\n    procedure Stop;\n"
      "{$ifdef HAVE_EXTRA}    procedure Extra;\n{$endif}  end;\n{$include 'types.inc'}\n{$i impl.inc}\nend.\n";
  const Unit u = ReadUnit(text, files.Options());
  // The includes are numbered in the order they are met: defs.inc 0, types.inc 1, impl.inc 2, more
  // 3.
  ASSERT_EQ(u.types.size(), 2u);
  EXPECT_EQ(Describe(u, 0), "class TFoo {public*: procedure Run; procedure Stop; procedure Extra}");
  EXPECT_EQ(u.types[1].name, "TBar");
  EXPECT_EQ(u.types[1].include, 1);
  ASSERT_EQ(u.routines.size(), 2u);
  // Stop comes before Run because `{$i more}` stands ahead of Run's body in impl.inc.
  EXPECT_EQ(u.routines[0].heading.QualifiedName(), "TFoo.Stop");
  EXPECT_EQ(u.routines[0].include, 3);
  EXPECT_EQ(u.routines[1].include, 2);
  ASSERT_EQ(u.includes.size(), 4u);
  EXPECT_EQ(u.includes[3].name, "more");
  EXPECT_EQ(u.includes[3].parent, 2);
  EXPECT_EQ(At(u.includes[3].directive), At(u.includes[2].directive)) << "nested: the outermost directive";
  // The includer passed to the finder is the path it returned earlier for impl.inc, not the name
  // written in the directive.
  EXPECT_EQ(files.asked.back(), std::make_pair(std::string("more"), std::string("/src/impl.inc")));
}

TEST(Includes, WhatIsNotFollowed) {
  TFiles files;
  files.texts["skipped.inc"] = "this would not read";
  const std::string text =
      "unit U;\n{$I+}{$i-}{$I %DATE%}\ninterface\n{$ifdef NONE}{$i skipped.inc}{$endif}\n{$i missing.inc}\n"
      "implementation\nend.\n";
  const Unit u = ReadUnit(text, files.Options());
  // Only missing.inc is counted; following skipped.inc would add a second entry.
  ASSERT_EQ(u.includes.size(), 1u) << "switches, %NAME% and skipped branches bring in no file";
  EXPECT_EQ(u.includes[0].name, "missing.inc");
  EXPECT_EQ(u.includes[0].path, "") << "a file not found is kept, named";
  // Without a finder the directives are passed over and nothing is recorded.
  EXPECT_TRUE(ReadUnit(text).includes.empty());
}

TEST(Includes, ErrorsInAnIncludeFileNameIt) {
  TFiles files;
  files.texts["bad.inc"] = "procedure TFoo.Run; begin { unterminated\n";
  files.texts["self.inc"] = "{$i self.inc}";
  // Returns a text for a successful read as well, so a missing error shows up as a plain string
  // mismatch.
  const auto errorOf = [&](const std::string& text) {
    try {
      ReadUnit(text, files.Options());
    } catch (const ReadError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // Messages count from 1, unlike `At`. The unit's directive comes first, then the place in the
  // file: column 27 is the opening brace of the comment.
  EXPECT_EQ(errorOf("unit U; interface implementation\n{$i bad.inc}\nend."),
            "line 2, column 1: in bad.inc, line 1, column 27: unterminated comment");
  EXPECT_EQ(errorOf("unit U; interface implementation\n{$i self.inc}\nend."),
            "line 2, column 1: include files nested too deep");
  // Each file naming the next ten times would be 10^15 inclusions: the read ends early.
  for (int level = 0; level < 15; ++level) {
    // level0 to level14 nest only 15 deep, so the limit on the number of files has to end this
    // read, not the nesting limit that self.inc runs into.
    std::string text;
    for (int i = 0; i < 10; ++i) text += "{$i level" + std::to_string(level + 1) + ".inc}\n";
    files.texts["level" + std::to_string(level) + ".inc"] = text;
  }
  EXPECT_EQ(errorOf("unit U; interface implementation\n{$i level0.inc}\nend."),
            "line 2, column 1: too many include files");
}

}  // namespace
