// The form writer, and reading back what it wrote.
#include <gtest/gtest.h>

#include "TestComponents.h"

namespace {

// The writer ends each line with CR LF, the last one included, whatever the platform, so the
// expected text is built the same way.
std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view l : lines) {
    text += l;
    text += "\r\n";
  }
  return text;
}

class FormWriter : public testing::Test {
 protected:
  // The components of each test are locals or owned by locals, so none may be left by now.
  void TearDown() override { EXPECT_EQ(LiveTestComponents(), 0); }
};

TEST_F(FormWriter, PropertiesHoldingTheirDefaultsAreNotWritten) {
  TTestModule m(nullptr);
  m.SetName("M");
  auto* item = New<TTestItem>(&m);
  item->SetName("First");
  // All three properties are set explicitly here. What counts is the value compared with the
  // default, not whether a setter was called.
  item->SetEnabled(true);          // its declared default
  item->SetColors({tcGreen});      // its declared default
  item->SetColor(tcRed);           // the first value
  EXPECT_EQ(WriteComponentToText(m), Crlf({"object M: TTestModule", "  object First: TTestItem", "  end", "end"}));

  item->SetEnabled(false);
  // An empty set has to be written as [] because the default is tcGreen. If it were left out,
  // reading the form would give green back.
  item->SetColors({});  // differs from the declared default
  item->SetCount(-7);
  m.Title = "it's\r\nok";
  // Count comes before Enabled and Colors although it was set last, so the order written is not
  // that of the calls. In the title the quote is doubled, and CR and LF stand outside the quotes
  // as #13#10 with nothing joining the pieces.
  EXPECT_EQ(WriteComponentToText(m), Crlf({
                                         "object M: TTestModule",
                                         "  Title = 'it''s'#13#10'ok'",
                                         "  object First: TTestItem",
                                         "    Count = -7",
                                         "    Enabled = False",
                                         "    Colors = []",
                                         "  end",
                                         "end",
                                     }));
}

TEST_F(FormWriter, WrittenFormReadsBackAsTheSameComponents) {
  TTestModule m(nullptr);
  m.SetName("Main");
  // This mixes what the text form has to treat specially: a quote, a tab, a byte above 127 and
  // more than 80 characters in a row.
  m.Title = std::string("quote ' tab \t high \xe4 and a long tail ") + std::string(80, 'x');
  m.First = New<TTestItem>(&m);
  m.First->SetName("First");
  m.First->SetCaption("&File");
  m.First->SetColors({tcRed, tcBlue});
  m.First->SetColor(tcBlue);
  m.First->ShortCut = 16449;
  m.First->SetTag(-3);
  m.First->SetLines(TStringList{"one", "", "it's"});
  std::string bytes;
  // The cast keeps the low eight bits, so the values wrap: i = 36 gives 252 and i = 37 gives 259,
  // stored as 3. The data starts with a zero byte and also has bytes above 127.
  for (int i = 0; i < 70; ++i) bytes += static_cast<char>(i * 7);
  m.First->GetIcon()->SetData(bytes);
  // Both handlers are bound to published methods of m. The form stores the method's name, and
  // reading looks that name up in the new root.
  m.First->OnClick = TNotifyEvent(&m, &TTestModule::ItemClick);
  m.First->OnText = TEvent<TObject*, std::string&>(&m, &TTestModule::TextChange);
  auto* nested = New<TTestItem>(m.First);
  nested->SetName("Inner");
  nested->SetCount(2);
  New<TTestItem>(nested)->SetName("Deepest");
  m.Second = New<TTestItem>(&m);
  m.Second->SetName("Second");

  const std::string text = WriteComponentToText(m);
  TTestModule back(nullptr);
  ReadComponentFromText(&back, text, "RoundTrip");
  // Writing the copy again compares everything the form can hold in one step. The checks below
  // look at the objects themselves, such as which module the events and the owners point to.
  EXPECT_EQ(WriteComponentToText(back), text);

  EXPECT_EQ(back.Title, m.Title);
  ASSERT_NE(back.First, nullptr);
  EXPECT_EQ(back.First->GetIcon()->Data(), bytes);
  EXPECT_EQ(*back.First->GetLines(), *m.First->GetLines());
  // The handler must point to the new root. If it still pointed to m, the copy would call into
  // another module.
  EXPECT_EQ(back.First->OnClick.Object(), &back);
  EXPECT_EQ(back.Second->Owner(), &back);
  TComponent* inner = back.First->FindComponent("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner->FindComponent("Deepest"), nullptr);
}

TEST_F(FormWriter, AHandlerThatIsNotAPublishedMethodIsNotWritten) {
  TTestModule m(nullptr);
  auto* item = New<TTestItem>(&m);
  item->SetName("I");
  // A handler made from a function has no method name that a form could store, so the writer
  // leaves the property out.
  item->OnClick = TNotifyEvent::FromFunction(&m, [](TObject*) {});
  EXPECT_EQ(WriteComponentToText(m).find("OnClick"), std::string::npos);
}

TEST(FormText, QuotedStringsAndValueTexts) {
  struct TCase {
    std::string in, out;
  };
  // A control character closes the quotes, is written as # with its decimal code, and the quotes
  // open again after it: a, tab, b becomes 'a'#9'b'. An empty string still needs its pair of
  // quotes.
  const TCase cases[] = {{"", "''"}, {"a'b", "'a''b'"}, {"\r\n", "#13#10"}, {"a\tb", "'a'#9'b'"}, {"\x7f", "#127"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(QuotedFormString(c.in), c.out);
  }
  TTestItem item(nullptr);
  item.SetColors({tcRed, tcBlue});
  // The property is looked up by name in the item's class, and its value is given as it would
  // stand in a form.
  EXPECT_EQ(PropertyValueText(item, *item.ClassType()->FindProperty("Colors")), "[tcRed, tcBlue]");
  EXPECT_EQ(PropertyValueText(item, *item.ClassType()->FindProperty("Enabled")), "True");
}

}  // namespace
