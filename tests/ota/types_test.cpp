// Positions, flag sets and their stored names.
#include <gtest/gtest.h>

#include "ota/Types.h"

namespace {

// Checks both directions between names and ordinals. The position of a name in the list is the
// ordinal it must have, so the order of the arguments matters. The count is asserted first, so a
// missing or extra name ends the check before any value is cast.
template <class E>
void ExpectNamesRoundTrip(std::initializer_list<const char*> names) {
  ASSERT_EQ(TEnumInfo<E>::Count, static_cast<int>(names.size()));
  int value = 0;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(EnumName(static_cast<E>(value)), name);
    EXPECT_EQ(EnumValue<E>(name), static_cast<E>(value));
    ++value;
  }
}

TEST(OtaTypes, EveryEnumerationHasItsStoredNamesInOrdinalOrder) {
  ExpectNamesRoundTrip<TExpertStyle>({"esStandard", "esForm", "esProject", "esAddIn"});
  ExpectNamesRoundTrip<TExpertStateFlag>({"esEnabled", "esChecked"});
  ExpectNamesRoundTrip<TIMenuFlag>(
      {"mfInvalid", "mfEnabled", "mfVisible", "mfChecked", "mfBreak", "mfBarBreak", "mfRadioItem"});
  ExpectNamesRoundTrip<TCreateModuleFlag>({"cmAddToProject", "cmShowSource", "cmShowForm", "cmUnNamed", "cmNewUnit",
                                           "cmNewForm", "cmMainForm", "cmMarkModified", "cmNewFile", "cmExisting"});
  ExpectNamesRoundTrip<TCreateProjectFlag>(
      {"cpCustom", "cpApplication", "cpLibrary", "cpCanShowSource", "cpExisting", "cpConsole"});
}

TEST(OtaTypes, SetsHaveThePascalLayout) {
  // A set takes one bit per flag, rounded up to whole bytes: 2 flags fit in 1 byte, 10 flags need
  // 2, and 6 fit in 1.
  static_assert(sizeof(TExpertState) == 1);
  static_assert(sizeof(TCreateModuleFlags) == 2);
  static_assert(sizeof(TCreateProjectFlags) == 1);
  TCreateModuleFlags standard{cmAddToProject, cmShowSource, cmShowForm, cmUnNamed, cmMarkModified};
  // The flags have ordinals 0, 1, 2, 3 and 7, so the bits are 1 + 2 + 4 + 8 + 128 = 143.
  EXPECT_EQ(standard.Bits(), 143);
  // Ordinals 4 and 5 give 16 + 32 = 48, which is 0x30.
  EXPECT_EQ((TIMenuFlags{mfBreak, mfBarBreak}.Bits()), 0x30);
  static_assert(sizeof(TEditPos::Col) == 2 && sizeof(TEditPos::Line) == 4);
  static_assert(sizeof(TCharPos::CharIndex) == 2 && sizeof(TCharPos::Line) == 4);
}

}  // namespace
