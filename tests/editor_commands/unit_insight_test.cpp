// The unit checks and outlines that packages declare: the findings of every
// check in declaration order, a check that raises reported as one error that
// names it, names declared twice refused, and each released with its package
// or the host, exactly once.
#include <gtest/gtest.h>

#include <functional>

#include "host_fixture.h"
#include "ota/UnitInsightIntf.h"
#include "vcl/SysUtils.h"

namespace {

// Drives the host's unit checks and outlines with scripted objects and with a fixture package,
// then compares what host.UnitFindings and host.UnitOutline return. Registering hands the object
// over in either outcome, so a refused one must be released as well, which the tests confirm by
// counting live TIUnitCheck objects. The scripted outline and the raising check fill the result
// vector before they throw, so a partial answer that leaked through would show in the comparison.
class TUnitInsightTest : public THostFixture {};

// A check that answers what a test tells it.
class TScriptedCheck : public TIUnitCheck {
 public:
  explicit TScriptedCheck(std::function<void(std::vector<TUnitFinding>&)> answer) : answer_(std::move(answer)) {}
  void Check(const TStrings&, std::vector<TUnitFinding>& findings) override { answer_(findings); }

 private:
  std::function<void(std::vector<TUnitFinding>&)> answer_;
};

class TScriptedOutline : public TIUnitOutline {
 public:
  explicit TScriptedOutline(std::vector<TUnitSymbol> symbols, bool raises = false)
      : symbols_(std::move(symbols)), raises_(raises) {}
  void Outline(const TStrings&, std::vector<TUnitSymbol>& symbols) override {
    symbols.insert(symbols.end(), symbols_.begin(), symbols_.end());
    if (raises_) throw Exception("no outline today");
  }

 private:
  std::vector<TUnitSymbol> symbols_;
  bool raises_;
};

TUnitFinding Finding(int line, const std::string& message) { return {{line, 0, line, 1}, fsWarning, message, {}}; }

TEST_F(TUnitInsightTest, FindingsComeFromEveryCheckAndARaisingCheckIsOneError) {
  TStringList lines;
  lines.SetText("unit a;\r\n");
  ASSERT_TRUE(RegisterUnitCheck("First", new TScriptedCheck([](auto& f) { f.push_back(Finding(0, "one")); })));
  // The finding pushed before the throw must vanish: the raising check contributes its error
  // alone, at its own place between the other two.
  ASSERT_TRUE(RegisterUnitCheck("Raising", new TScriptedCheck([](auto& f) {
    f.push_back(Finding(0, "half an answer"));
    throw Exception("broken");
  })));
  ASSERT_TRUE(RegisterUnitCheck("Last", new TScriptedCheck([](auto& f) { f.push_back(Finding(0, "two")); })));
  EXPECT_FALSE(RegisterUnitCheck("First", new TScriptedCheck([](auto&) {}))) << "a name declared already";
  EXPECT_FALSE(RegisterUnitCheck("", new TScriptedCheck([](auto&) {})));
  EXPECT_EQ(LiveHostObjects("TIUnitCheck"), 3) << "the refused checks are released";

  const std::vector<TUnitFinding> findings = host.UnitFindings(lines);
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].Message, "one");
  EXPECT_EQ(findings[1].Message, "The check Raising failed: broken");
  EXPECT_EQ(findings[1].Severity, fsError);
  EXPECT_EQ(findings[1].Range, (TUnitTextRange{0, 0, 0, 7}));
  EXPECT_EQ(findings[2].Message, "two");

  host.Stop();
  EXPECT_EQ(LiveHostObjects("TIUnitCheck"), 0);
  // With the host stopped registering fails, and the count stays 0 because the object passed in is
  // released all the same.
  EXPECT_FALSE(RegisterUnitCheck("Late", new TScriptedCheck([](auto&) {}))) << "no host";
  EXPECT_EQ(LiveHostObjects("TIUnitCheck"), 0);
}

TEST_F(TUnitInsightTest, OutlinesAddUpAndOneThatRaisesGivesNothing) {
  TStringList lines;
  const TUnitSymbol stack{"TStack", "", skClass, {0, 0, 3, 6}, {0, 2, 0, 8}, {{"Push", "", skMethod, {1, 0, 1, 9}, {1, 4, 1, 8}, {}}}};
  const TUnitSymbol broken{"Half", "", skType, {}, {}, {}};
  ASSERT_TRUE(RegisterUnitOutline("Good", new TScriptedOutline({stack})));
  // This outline adds Half and then raises, so an answer of stack alone proves that its symbols
  // were dropped.
  ASSERT_TRUE(RegisterUnitOutline("Raising", new TScriptedOutline({broken}, true)));
  EXPECT_EQ(host.UnitOutline(lines), (std::vector<TUnitSymbol>{stack}));
}

TEST_F(TUnitInsightTest, APackagesCheckGoesWithItsPackage) {
  host.LoadPackage(FixturePackage("FixtureEditorCommand"));
  TStringList lines;
  lines.SetText("unit a;\r\ntodo: this\r\n");
  const std::vector<TUnitFinding> findings = host.UnitFindings(lines);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0], (TUnitFinding{{1, 0, 1, 10}, fsHint, "Upper-case this line",
                                       {"FixtureMissingItem", "FixtureUpperItem"}}));
  lines.SetText("raise\r\ntodo\r\n");
  ASSERT_EQ(host.UnitFindings(lines).size(), 1u);
  EXPECT_EQ(host.UnitFindings(lines)[0].Message, "The check FixtureTodoCheck failed: asked to raise");

  host.UnloadPackage("FixtureEditorCommand");
  // The text still holds the "raise" line, so an empty answer means the check itself is gone.
  EXPECT_TRUE(host.UnitFindings(lines).empty());
  EXPECT_EQ(LiveHostObjects("TIUnitCheck"), 0);
}

}  // namespace
