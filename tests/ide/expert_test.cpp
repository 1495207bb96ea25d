// Expert registration: the host takes over the reference, asks every
// question, frees the glyph, gives standard experts a Help item, refuses a
// duplicate identifier and releases every expert when it stops.
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "vcl/Graphics.h"

namespace {

// Registers small experts with the host and watches through a shared TExpertLog how often they are
// run and destroyed. RegisterLibraryExpert is given a bare new object and takes over its reference
// whether it accepts, refuses or raises, so the tests never release an expert themselves. The
// counters live in the fixture, outside the experts, and can therefore be read after an expert is
// gone.
struct TExpertLog {
  int executed = 0;
  int destroyed = 0;
  // Set before registering, it makes GetName raise while the host is asking its questions.
  bool raiseOnName = false;
};

class TTestExpert : public TIExpert {
 public:
  TTestExpert(TExpertLog& log, std::string id, TExpertStyle style) : log_(log), id_(std::move(id)), style_(style) {}
  std::string GetName() override {
    if (log_.raiseOnName) throw Exception("no name");
    return "Expert " + id_;
  }
  std::string GetAuthor() override { return "a@b.c"; }
  std::string GetComment() override { return "comment"; }
  std::string GetPage() override { return "page"; }
  HICON GetGlyph() override {
    TIcon icon;
    icon.GetHandle();
    // ReleaseHandle gives up the handle, so the icon's destructor leaves it alone and the caller
    // has to free it.
    return icon.ReleaseHandle();
  }
  TExpertStyle GetStyle() override { return style_; }
  // esChecked is there to be seen again as mfChecked on the menu item.
  TExpertState GetState() override { return TExpertState{esEnabled, esChecked}; }
  std::string GetIDString() override { return "a@b.c." + id_; }
  std::string GetMenuText() override { return "&Run " + id_; }
  void Execute() override { ++log_.executed; }

 protected:
  // Protected, so a test can neither delete an expert nor put one on the stack; it ends with its
  // last reference.
  ~TTestExpert() override { ++log_.destroyed; }

 private:
  TExpertLog& log_;
  std::string id_;
  TExpertStyle style_;
};

class TExpertTest : public THostFixture {
 protected:
  TExpertLog log;
};

TEST_F(TExpertTest, AStandardExpertIsQueriedListedAndRunFromTheHelpMenu) {
  // Counts taken beforehand, so that handles already alive do not matter. The error count would
  // show a handle freed wrongly.
  int handles = LiveIconHandles();
  int iconErrors = IconHandleErrors();
  ASSERT_TRUE(RegisterLibraryExpert(new TTestExpert(log, "One", esStandard)));
  EXPECT_EQ(LiveIconHandles(), handles);   // the glyph handle was freed
  EXPECT_EQ(IconHandleErrors(), iconErrors);

  std::vector<TExpertInfo> experts = host.Experts();
  ASSERT_EQ(experts.size(), 1u);
  const TExpertInfo& e = experts[0];
  EXPECT_EQ(e.Name, "Expert One");
  EXPECT_EQ(e.Author, "a@b.c");
  EXPECT_EQ(e.Comment, "comment");
  EXPECT_EQ(e.Page, "page");
  EXPECT_EQ(e.Style, esStandard);
  EXPECT_EQ(e.State, (TExpertState{esEnabled, esChecked}));
  EXPECT_EQ(e.IDString, "a@b.c.One");
  EXPECT_EQ(e.MenuText, "&Run One");
  ASSERT_FALSE(e.MenuItemName.empty());

  Ref<TIMainMenuIntf> menu = Ref<TIMainMenuIntf>::Adopt(ToolServices->GetMainMenu());
  Ref<TIMenuItemIntf> item = Ref<TIMenuItemIntf>::Adopt(menu->FindMenuItem(e.MenuItemName));
  ASSERT_TRUE(item);
  EXPECT_EQ(Ref<TIMenuItemIntf>::Adopt(item->GetParent())->GetName(), "HelpMenu");
  EXPECT_EQ(item->GetCaption(), "&Run One");
  EXPECT_TRUE(item->GetFlags().Contains(mfChecked));
  item.Reset();
  menu.Reset();
  EXPECT_TRUE(host.Click(e.MenuItemName).Found);
  // The same item is reached by its caption path, written without the ampersand, so the two clicks
  // make two runs.
  EXPECT_TRUE(host.Click("Help|Run One").Found);
  EXPECT_EQ(log.executed, 2);
  EXPECT_EQ(log.destroyed, 0);
}

TEST_F(TExpertTest, OtherStylesGetNoMenuItem) {
  for (TExpertStyle style : {esForm, esProject, esAddIn}) {
    SCOPED_TRACE(EnumName(style));
    // The style's name serves as the identifier, which keeps the three experts from being refused
    // as duplicates.
    ASSERT_TRUE(RegisterLibraryExpert(new TTestExpert(log, EnumName(style), style)));
    EXPECT_EQ(host.Experts().back().MenuItemName, "");
  }
}

TEST_F(TExpertTest, ADuplicateIdentifierIsRefusedAndReleased) {
  ASSERT_TRUE(RegisterLibraryExpert(new TTestExpert(log, "Same", esAddIn)));
  EXPECT_FALSE(RegisterLibraryExpert(new TTestExpert(log, "Same", esAddIn)));
  // The one destroyed is the newcomer; the first expert stays registered.
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_EQ(host.Experts().size(), 1u);
}

TEST_F(TExpertTest, AQueryThatRaisesReleasesTheExpertAndPassesTheException) {
  log.raiseOnName = true;
  EXPECT_THROW(RegisterLibraryExpert(new TTestExpert(log, "Bad", esStandard)), Exception);
  // The exception leaves the caller no pointer to clean up with, so the host must have released
  // the expert.
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_TRUE(host.Experts().empty());
}

TEST_F(TExpertTest, StoppingReleasesEveryExpertAndRemovesToolServices) {
  ASSERT_TRUE(RegisterLibraryExpert(new TTestExpert(log, "A", esStandard)));
  ASSERT_TRUE(RegisterLibraryExpert(new TTestExpert(log, "B", esAddIn)));
  EXPECT_NE(ToolServices, nullptr);
  // Stopping while ToolServices is still set releases A and B, which gives the count of 2.
  host.Stop();
  EXPECT_EQ(log.destroyed, 2);
  EXPECT_EQ(ToolServices, nullptr);
  // Registering without a host answers false and does not raise, unlike host.Experts() below.
  EXPECT_FALSE(RegisterLibraryExpert(new TTestExpert(log, "Late", esAddIn)));   // no host: released
  EXPECT_EQ(log.destroyed, 3);
  EXPECT_THROW(host.Experts(), EIdeError);

  host.Start(THostOptions{Folder()});   // a host starts again cleanly
  EXPECT_TRUE(host.Experts().empty());
  // A separate host object is refused while the first one runs.
  TIdeHost second;
  EXPECT_THROW(second.Start(), EIdeError);   // one host at a time
}

}  // namespace
