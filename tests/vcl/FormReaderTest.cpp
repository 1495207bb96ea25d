// The form reader: stored forms applied to a root, and bad forms refused.
#include <gtest/gtest.h>

#include "TestComponents.h"

// These are declared outside the unnamed namespace, which would give them internal linkage and
// keep them from matching the definitions in another translation unit.
extern const unsigned char vcltest_TTestModule[];
extern const unsigned long vcltest_TTestModule_size;

namespace {

// The size is passed along so that the length does not depend on a terminating zero.
std::string ModuleForm() { return std::string(reinterpret_cast<const char*>(vcltest_TTestModule), vcltest_TTestModule_size); }

// The line end follows the last line too. It is a parameter so that the same form can be built
// with LF, CR LF or CR.
std::string Lines(std::initializer_list<std::string_view> lines, std::string_view end = "\n") {
  std::string text;
  for (std::string_view l : lines) {
    text += l;
    text += end;
  }
  return text;
}

// The log is shared by all test components, so it is emptied before each test. TearDown runs after
// the locals of the test body are destroyed, so a component still alive there was leaked.
class FormReader : public testing::Test {
 protected:
  void SetUp() override { TestLog().clear(); }
  void TearDown() override { EXPECT_EQ(LiveTestComponents(), 0); }
};

TEST_F(FormReader, InitInheritedComponentAppliesTheStoredFormToTheFinishedObject) {
  // The form is stored under the class name in upper case. It has to be in place before New, which
  // looks it up while creating the module.
  TScopedForms forms({{"TTESTMODULE", ModuleForm()}});
  std::unique_ptr<TTestModule> m(New<TTestModule>(nullptr));

  EXPECT_EQ(m->Name(), "Main");
  EXPECT_EQ(m->Title, "The 'main' one");
  ASSERT_NE(m->First, nullptr);
  ASSERT_NE(m->Second, nullptr);
  TTestItem& first = *m->First;
  EXPECT_EQ(first.Owner(), m.get());
  EXPECT_EQ(first.Caption(), "first\r\nline continued");
  EXPECT_EQ(first.Count(), 3);
  EXPECT_EQ(first.Colors(), (TTestColors{tcRed, tcBlue}));
  EXPECT_EQ(first.Color(), tcBlue);
  EXPECT_FALSE(first.GetEnabled());
  EXPECT_EQ(first.ShortCut, 16449);
  EXPECT_EQ(*first.GetLines(), (TStringList{"one", "two"}));
  // The length is given because the data starts with a zero byte, and a plain literal would end
  // there and compare as empty.
  EXPECT_EQ(first.GetIcon()->Data(), std::string("\x00\x01\xff", 3));
  EXPECT_EQ(m->Second->Tag(), -5);
  EXPECT_EQ(m->FindComponent("Extra")->ClassName(), "TTestItem");
  // A nested object belongs to the object it is written in.
  ASSERT_EQ(first.ComponentCount(), 1);
  EXPECT_EQ(first.Components(0)->Name(), "Nested");

  // Events are bound to the root's published methods.
  EXPECT_EQ(first.OnClick.MethodName(), "ItemClick");
  // Firing the event on the item runs the module's method with the item as sender, so the pointer
  // lands in the module's Clicks.
  first.OnClick(&first);
  EXPECT_EQ(m->Clicks, (std::vector<TObject*>{&first}));
  std::string text = "t";
  // The text goes by reference through the event, so the handler's change from "t" to "t!" reaches
  // the caller's variable.
  first.OnText(&first, text);
  EXPECT_EQ(text, "t!");

  // Both the root and an object created by the reader must have left the loading states once New
  // returns.
  for (TComponent* c : {static_cast<TComponent*>(m.get()), static_cast<TComponent*>(&first)}) {
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));
    EXPECT_FALSE(c->ComponentState().Contains(csReading));
  }
}

TEST_F(FormReader, PropertiesAreSetInStoredOrderAndLoadedRunsOnceAfterTheWholeForm) {
  TScopedForms forms({{"TTESTMODULE", ModuleForm()}});
  std::unique_ptr<TTestModule> m(New<TTestModule>(nullptr));
  // All components write to one log, so it shows the order across the whole form. No Loaded comes
  // before the last setter, and an owner comes before what it owns: First, then Nested, then
  // Second.
  EXPECT_EQ(TestLog(), (std::vector<std::string>{"set Count", "set Caption", "set Colors", "set Color", "set Enabled",
                                                 "set Lines", "set Icon", "set Caption", "Loaded Main", "Loaded First",
                                                 "Loaded Nested", "Loaded Second", "Loaded Extra"}));
}

TEST_F(FormReader, AncestorFormsAreReadFirstAndLoadedWaitsForAllOfThem) {
  // "inherited" changes a component the ancestor's form has made, and "object" creates a new one.
  // So First gets a new Caption here but keeps the Count of 3 from the ancestor's form.
  const std::string derived = Lines({
      "object Main: TDerivedModule",
      "  Title = 'derived'",
      "  inherited First: TTestItem",
      "    Caption = 'changed'",
      "  end",
      "  object Third: TTestItem",
      "  end",
      "end",
  });
  TScopedForms forms({{"TTESTMODULE", ModuleForm()}, {"TDERIVEDMODULE", derived}});
  std::unique_ptr<TDerivedModule> m(New<TDerivedModule>(nullptr));
  EXPECT_EQ(m->Title, "derived");
  EXPECT_EQ(m->First->Caption(), "changed");
  EXPECT_EQ(m->First->Count(), 3);
  ASSERT_NE(m->Third, nullptr);
  // First, Second and Extra come from the ancestor's form and Third from this one. Nested is not
  // counted because First owns it.
  EXPECT_EQ(m->ComponentCount(), 4);
  // The setters of both forms come earlier in the log, so the last six entries are compared. Main
  // stands there once although two forms were applied to it, and Third, which the derived form
  // adds, comes last.
  const std::vector<std::string> loaded(TestLog().end() - 6, TestLog().end());
  EXPECT_EQ(loaded, (std::vector<std::string>{"Loaded Main", "Loaded First", "Loaded Nested", "Loaded Second",
                                              "Loaded Extra", "Loaded Third"}));
}

TEST_F(FormReader, WithoutAnyStoredFormTheAnswerIsFalse) {
  TDerivedModule m(nullptr);
  // The constructor reads no form, so the reader is called directly. The second argument is the
  // class at which the search through the ancestors stops.
  EXPECT_FALSE(InitInheritedComponent(&m, TDataModule::StaticClass()));
  // Forms of classes at or above the root ancestor are not read.
  TScopedForms forms({{"TTESTMODULE", ModuleForm()}});
  EXPECT_FALSE(InitInheritedComponent(&m, TTestModule::StaticClass()));
  EXPECT_EQ(m.ComponentCount(), 0);
}

TEST_F(FormReader, AnyLineEndIsReadAndCountedOnce) {
  for (std::string_view end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    TTestModule m(nullptr);
    try {
      ReadComponentFromText(&m, Lines({"object Main: TTestModule", "  Title = 'x'", "", "  Nope = 1", "end"}, end), "F");
      FAIL();
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "Error reading F, line 4: Property Nope does not exist in TTestModule");
    }
  }
}

struct TBadForm {
  const char* name;
  std::string text;
  std::string error;  // after "Error reading Bad, "
};

std::string InItem(std::initializer_list<std::string_view> body) {
  std::string text = "object Main: TTestModule\n  object Item: TTestItem\n";
  for (std::string_view l : body) text += std::string("    ") + std::string(l) + "\n";
  return text + "  end\nend\n";
}

std::string Nested(int depth) {
  std::string text = "object Main: TTestModule\n";
  for (int i = 0; i < depth; ++i) text += "object I" + std::to_string(i) + ": TTestItem\n";
  for (int i = 0; i < depth; ++i) text += "end\n";
  return text + "end\n";
}

TEST_F(FormReader, BadFormsRaiseReadErrorsNamingFormLineAndFault) {
  const TBadForm cases[] = {
      {"empty", "", "line 1: 'object' expected"},
      {"other class", "object Main: TOther\nend\n", "line 1: Form of class TOther cannot be read into a TTestModule"},
      {"no end", "object Main: TTestModule\n  Title = 'x'\n", "line 3: Unexpected end of form: 'end' expected"},
      {"no colon class", "object Main TTestModule\nend\n", "line 1: Form of class Main cannot be read into a TTestModule"},
      {"unknown property", "object Main: TTestModule\n  Nope = 1\nend\n", "line 2: Property Nope does not exist in TTestModule"},
      {"no equals", "object Main: TTestModule\n  Title 'x'\nend\n", "line 2: '=' expected"},
      {"string expected", "object Main: TTestModule\n  Title = 5\nend\n", "line 2: Invalid value for property Title: a string expected"},
      {"unknown class", "object Main: TTestModule\n  object X: TNope\n  end\nend\n", "line 2: Class TNope not found"},
      {"field of another class", "object Main: TTestModule\n  object First: TDataModule\n  end\nend\n",
       "line 2: Field First cannot hold a TDataModule"},
      {"unknown method", InItem({"OnClick = Nope"}), "line 3: Method Nope not found in TTestModule"},
      {"method of another signature", InItem({"OnClick = TextChange"}), "line 3: Method TextChange does not fit event OnClick"},
      {"unknown enumeration value", InItem({"Color = tcPurple"}), "line 3: Invalid value tcPurple for property Color"},
      {"set without comma", InItem({"Colors = [tcRed tcBlue]"}), "line 3: ',' or ']' expected"},
      {"set unknown member", InItem({"Colors = [tcRed, tcGold]"}), "line 3: Invalid value tcGold for property Colors"},
      {"set unterminated", InItem({"Colors = [tcRed,"}), "line 4: Invalid value end for property Colors"},
      {"set member not a name", InItem({"Colors = [1]"}), "line 3: Set member of Colors expected"},
      {"boolean", InItem({"Enabled = Yes"}), "line 3: Invalid value for property Enabled: True or False expected"},
      {"integer out of type range", InItem({"ShortCut = 70000"}), "line 3: Value 70000 of property ShortCut out of range"},
      {"negative into unsigned", InItem({"ShortCut = -1"}), "line 3: Value -1 of property ShortCut out of range"},
      {"integer overflow", InItem({"Count = 99999999999999999999"}), "line 3: Integer out of range"},
      {"integer with letters", InItem({"Count = 12ab"}), "line 3: Invalid number"},
      {"lone sign", InItem({"Count = -"}), "line 3: Invalid number"},
      {"unterminated string", InItem({"Caption = 'abc"}), "line 3: Unterminated string"},
      {"string at end of input", "object Main: TTestModule\n  Title = 'abc", "line 2: Unterminated string"},
      {"character code too big", InItem({"Caption = #300"}), "line 3: Invalid character code after '#'"},
      {"character code missing", InItem({"Caption = #"}), "line 3: Invalid character code after '#'"},
      {"plus without string", InItem({"Caption = 'a' +", "end"}), "line 4: String expected after '+'"},
      {"list item not a string", InItem({"Lines = (1)"}), "line 3: String or ')' expected in Lines"},
      {"list unterminated", "object Main: TTestModule\n object I: TTestItem\n Lines = ('a'", "line 3: String or ')' expected in Lines"},
      {"binary odd digits", InItem({"Icon = {0}"}), "line 3: Invalid binary data: odd number of hex digits"},
      {"binary not hex", InItem({"Icon = {zz}"}), "line 3: Invalid binary data: hex digit expected"},
      {"binary unterminated", InItem({"Icon = {00"}), "line 4: Invalid binary data: hex digit expected"},
      {"binary at end of input", "object Main: TTestModule\n object I: TTestItem\n Icon = {00", "line 3: Unterminated binary data: '}' expected"},
      {"unexpected character", InItem({"Caption = @"}), "line 3: Unexpected character '@'"},
      {"byte outside identifiers", "object Main: TTestModule\n  Title = \x80\nend\n", "line 2: Unexpected character '#128'"},
      {"text after end", "object Main: TTestModule\nend\nend\n", "line 3: Text after the final 'end'"},
      {"duplicate component", "object Main: TTestModule\n  object A: TTestItem\n  end\n  object A: TTestItem\n  end\nend\n",
       "line 4: A component named A already exists"},
      {"invalid component name", "object Main: TTestModule\n  object A.B: TTestItem\n  end\nend\n",
       "line 2: 'A.B' is not a valid component name"},
      {"inherited without ancestor", "object Main: TTestModule\n  inherited First: TTestItem\n  end\nend\n",
       "line 2: Inherited component First: TTestItem not found"},
      {"too deep", Nested(70), "line 66: Objects nested too deeply"},
  };
  for (const TBadForm& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // A new root for each row keeps components of a form that failed halfway from colliding with
      // the next one. The inner block destroys it before the live count is taken.
      auto root = std::make_unique<TTestModule>(nullptr);
      try {
        ReadComponentFromText(root.get(), c.text, "Bad");
        ADD_FAILURE() << "read without error";
      } catch (const Exception& e) {  // EReadError, or the class a rejected name raises
        // The message is compared whole, so the form name, the line and the text all have to
        // match.
        EXPECT_EQ(e.Message(), "Error reading Bad, " + c.error);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "other error: " << e.what();
      }
      // An error in the middle of a form must still take the loading states off the root, which
      // belongs to the caller and lives on.
      EXPECT_FALSE(root->ComponentState().Contains(csLoading));
      EXPECT_FALSE(root->ComponentState().Contains(csReading));
      // Nothing was Loaded: the form was not read to its end.
      for (const std::string& l : TestLog()) EXPECT_EQ(l.rfind("Loaded", 0), std::string::npos) << l;
    }
    EXPECT_EQ(LiveTestComponents(), 0);
  }
}

TEST_F(FormReader, AnErrorFromAPropertyWriterKeepsItsClassAndGainsTheLine) {
  struct TPicky : TTestModule {
    explicit TPicky(TComponent* o) : TTestModule(o) {}
    // The reader sets the root's name from the first line through this virtual method, so the
    // exception arises inside the reading. TPicky has no class information of its own, which is
    // why a form for TTestModule fits it.
    void SetName(const std::string&) override { throw EComponentError("no renaming"); }
  };
  TPicky m(nullptr);
  try {
    ReadComponentFromText(&m, "object Main: TTestModule\nend\n", "P");
    FAIL();
  } catch (const EComponentError& e) {
    // Catching EComponentError shows that the class was kept, so callers can still tell errors
    // apart by type while the message gains the form and line.
    EXPECT_EQ(e.Message(), "Error reading P, line 1: no renaming");
  }
}

TEST_F(FormReader, AnErrorFromLoadedPassesOnUnchanged) {
  struct TLoadFails : TTestModule {
    explicit TLoadFails(TComponent* o) : TTestModule(o) {}
    void Loaded() override {
      // The inherited Loaded runs first, so the exception comes from an object whose own loading
      // work is done.
      TTestModule::Loaded();
      throw Exception("Cannot find menu item: HelpMenu");
    }
  };
  TLoadFails m(nullptr);
  try {
    ReadComponentFromText(&m, "object Main: TTestModule\nend\n", "P");
    FAIL();
  } catch (const Exception& e) {
    // By the time Loaded runs the text has been read to its end. No line is to blame any more, so
    // no form name or line is put in front.
    EXPECT_EQ(e.Message(), "Cannot find menu item: HelpMenu");
  }
  // A throwing Loaded must not leave the root looking as if it were still being read.
  EXPECT_FALSE(m.ComponentState().Contains(csLoading));
}

}  // namespace
