// The creators in a stored form: which properties are recorded, and a form
// read back gives the same settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CreatorsFixture.h"
#include "vcl/Classes.h"

namespace {

// Writes creators to text and reads them back, and asks the property information which values
// would be written. Both classes are registered for the length of a test, because the reader has
// to find a class by the name in the text.
class StoredCreatorsTest : public CreatorsTest {
 protected:
  void SetUp() override {
    CreatorsTest::SetUp();
    // RoundTrip passes the same name when it reads the text back, so the two have to match.
    owner->SetName("Expert");
    RegisterClass(TWexModuleCreator::StaticClass());
    RegisterClass(TWexProjectCreator::StaticClass());
  }
  void TearDown() override {
    UnregisterClass(TWexModuleCreator::StaticClass());
    UnregisterClass(TWexProjectCreator::StaticClass());
    CreatorsTest::TearDown();
  }

  static bool Stored(const TObject& object, const char* property) {
    const TPropInfo* info = object.ClassType()->FindProperty(property);
    EXPECT_NE(info, nullptr) << property;
    // EXPECT_NE does not stop the function, so a missing property has to be caught here again
    // before it is used.
    return info && info->IsStored(object);
  }

  /// Writes the owner with its creators and reads the text into a new owner.
  std::unique_ptr<TComponent> RoundTrip() {
    const std::string text = WriteComponentToText(*owner);
    // Has no owner, so the unique_ptr alone frees it, along with the creators read into it.
    auto copy = std::make_unique<TComponent>(nullptr);
    ReadComponentFromText(copy.get(), text, "Expert");
    return copy;
  }
};

TEST_F(StoredCreatorsTest, ModuleCreatorFlagsAreRecordedUnless143) {
  struct Row {
    const char* name;
    TCreateModuleFlags flags;
    bool stored;
    const char* text;
  };
  // Only a value that differs from 143 is recorded, and the empty set counts as different. The
  // text lists flags in their declared order, so the added cmNewForm comes before cmMarkModified.
  const Row rows[] = {
      {"the default 143", TCreateModuleFlags::FromBits(143), false, ""},
      {"the empty set", {}, true, "[]"},
      {"one flag more", TCreateModuleFlags::FromBits(143) + TCreateModuleFlags{cmNewForm}, true,
       "[cmAddToProject, cmShowSource, cmShowForm, cmUnNamed, cmNewForm, cmMarkModified]"},
  };
  auto* creator = New<TWexModuleCreator>(owner.get());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    creator->SetFlags(row.flags);
    EXPECT_EQ(Stored(*creator, "Flags"), row.stored);
    if (row.stored) {
      EXPECT_EQ(PropertyValueText(*creator, *creator->ClassType()->FindProperty("Flags")), row.text);
    }
  }
}

TEST_F(StoredCreatorsTest, ProjectCreatorFlagsAreAlwaysRecorded) {
  auto* creator = New<TWexProjectCreator>(owner.get());
  EXPECT_TRUE(Stored(*creator, "Flags"));
  EXPECT_EQ(PropertyValueText(*creator, *creator->ClassType()->FindProperty("Flags")), "[]");
  // The project creator's flags have no default that would be left out, so even the empty set is
  // written.
  EXPECT_NE(WriteComponentToText(*owner).find("Flags = []"), std::string::npos);
}

TEST_F(StoredCreatorsTest, AFormReadBackGivesTheSameCreators) {
  auto* unit = New<TWexModuleCreator>(owner.get());
  unit->SetName("UnitCreator");
  unit->SetAncestorName("DataModule");
  unit->SetFormName("About");
  // Has to survive as an explicit "[]"; if it were left out, the copy would keep the initial 143.
  unit->SetFlags({});
  unit->NewModuleSource()->SetText("unit %0:s;\r\n\r\nend.\r\n");
  auto* project = New<TWexProjectCreator>(owner.get());
  project->SetName("ProjectCreator");
  project->SetFlags({cpCustom, cpCanShowSource});
  project->SetFileName("C:\\P\\Demo.dpr");
  project->NewProjectSource()->Clear();   // an emptied template stays empty

  std::unique_ptr<TComponent> copy = RoundTrip();
  auto* unitCopy = dynamic_cast<TWexModuleCreator*>(copy->FindComponent("UnitCreator"));
  auto* projectCopy = dynamic_cast<TWexProjectCreator*>(copy->FindComponent("ProjectCreator"));
  ASSERT_NE(unitCopy, nullptr);
  ASSERT_NE(projectCopy, nullptr);
  EXPECT_EQ(unitCopy->AncestorName(), "DataModule");
  EXPECT_EQ(unitCopy->FormName(), "About");
  EXPECT_TRUE(unitCopy->Flags().Empty());
  EXPECT_EQ(unitCopy->NewModuleSource()->Text(), "unit %0:s;\r\n\r\nend.\r\n");
  EXPECT_EQ(projectCopy->Flags(), (TCreateProjectFlags{cpCustom, cpCanShowSource}));
  EXPECT_EQ(projectCopy->FileName(), "C:\\P\\Demo.dpr");
  // A new project creator starts with the program template, so a count of 0 shows that reading
  // replaced it with the recorded empty list.
  EXPECT_EQ(projectCopy->NewProjectSource()->Count(), 0);
}

}  // namespace
