// Class information: the tables, walked both ways.
#include <gtest/gtest.h>

#include "TestComponents.h"

namespace {

// Lookup by name ignores case, and a name that is not in the table gives an empty optional instead
// of an exception.
TEST(EnumNames, EveryValueMapsToItsNameAndBack) {
  // Counting up from 0 relies on the enumerators being contiguous: tcRed is 0, tcGreen 1 and
  // tcBlue 2.
  for (int i = 0; i < TEnumInfo<TTestColor>::Count; ++i) {
    const auto v = static_cast<TTestColor>(i);
    SCOPED_TRACE(EnumName(v));
    EXPECT_EQ(EnumValue<TTestColor>(EnumName(v)), v);
  }
  EXPECT_EQ(EnumValue<TTestColor>("TCBLUE"), tcBlue);
  EXPECT_EQ(EnumValue<TTestColor>("tcPurple"), std::nullopt);
  EXPECT_EQ(EnumName(static_cast<TTestColor>(7)), "7");
}

TEST(ClassInfo, PropertiesComeParentsFirstInDeclarationOrder) {
  std::vector<std::string> names;
  for (const TPropInfo* p : TTestItem::StaticClass()->AllProperties()) names.push_back(p->Name);
  // The comparison is exact, so a property added to TTestItem or moved in its table must be added
  // or moved here too. Name and Tag come first because they are inherited.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Caption", "Count", "Enabled", "Color", "Colors", "Lines",
                                             "Icon", "ShortCut", "OnClick", "OnText"}));
  names.clear();
  for (const TPropInfo* p : TDerivedModule::StaticClass()->AllProperties()) names.push_back(p->Name);
  // First, Second and Third are missing because they are published as fields, which FindField
  // looks up, and not as properties.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "OnCreate", "OnDestroy", "Title"}));
}

TEST(ClassInfo, EachPropertyIsFoundByNameWithItsKind) {
  const TClass c = TTestItem::StaticClass();
  for (const TPropInfo* p : c->AllProperties()) {
    SCOPED_TRACE(p->Name);
    // Pointers are compared, so the lookup must return the very entry that the walk met, for
    // inherited properties as well.
    EXPECT_EQ(c->FindProperty(p->Name), p);
  }
  EXPECT_EQ(c->FindProperty("caption")->Kind, TPropKind::String);
  EXPECT_EQ(c->FindProperty("Count")->Kind, TPropKind::Integer);
  EXPECT_EQ(c->FindProperty("Enabled")->Kind, TPropKind::Boolean);
  EXPECT_EQ(c->FindProperty("Color")->Kind, TPropKind::Enumeration);
  EXPECT_EQ(c->FindProperty("Colors")->Kind, TPropKind::Set);
  EXPECT_EQ(c->FindProperty("Lines")->Kind, TPropKind::Strings);
  EXPECT_EQ(c->FindProperty("Icon")->Kind, TPropKind::Binary);
  EXPECT_EQ(c->FindProperty("OnClick")->Kind, TPropKind::Event);
  const TPropInfo* shortCut = c->FindProperty("ShortCut");
  EXPECT_EQ(shortCut->MinValue, 0);
  EXPECT_EQ(shortCut->MaxValue, 65535);
  EXPECT_EQ(c->FindProperty("Missing"), nullptr);
}

TEST(ClassInfo, AccessorsReadAndWriteThroughTheTable) {
  TTestItem item(nullptr);
  const TClass c = item.ClassType();
  c->FindProperty("Caption")->SetText(item, "hello");
  // A set's ordinal is a bit mask with one bit for each enumerator: 5 is 1 + 4, so bits 0 and 2,
  // tcRed and tcBlue. The write replaces the initial {tcGreen} and does not add to it.
  c->FindProperty("Colors")->SetOrdinal(item, 5);
  TStringList lines{"a", "b"};
  c->FindProperty("Lines")->SetLines(item, lines);
  EXPECT_EQ(item.Caption(), "hello");
  EXPECT_EQ(item.Colors(), (TTestColors{tcRed, tcBlue}));
  EXPECT_EQ(*item.GetLines(), lines);
  EXPECT_EQ(c->FindProperty("Caption")->GetText(item), "hello");
  EXPECT_EQ(c->FindProperty("Colors")->GetOrdinal(item), 5);
}

// Line lists and binary data declared every way a class can publish them: by
// pointer or by value, through accessors or straight into a member.
class TDeclarationForms : public TComponent {
  WEX_CLASS(TDeclarationForms, TComponent)
  using TComponent::TComponent;

  TStringList* Shared = nullptr;  // lines that another object owns
  TStringList Owned;
  TStringList* GetKept() { return &kept_; }
  // Copies the lines and does not keep the pointer, so the caller still owns its list.
  void SetKept(TStringList* value) { kept_.Assign(*value); }
  const TStringList& GetHeld() const { return held_; }
  void SetHeld(const TStrings& value) { held_.Assign(value); }
  // Returns a temporary, so changing the result does not reach copy_; a write has to go through
  // SetCopy.
  TStringList GetCopy() const { return copy_; }
  void SetCopy(const TStrings& value) { copy_.Assign(value); }
  TIcon* SharedIcon = nullptr;

 private:
  TStringList kept_, held_, copy_;
};

// Shared, Owned and SharedIcon name the same member for reading and writing, so they are accessed
// directly. Kept, Held and Copy go through a getter and a setter of differing types, yet all five
// line lists must end up as the same kind of property.
WEX_DEFINE_CLASS(TDeclarationForms, TComponent) {
  cls.Property("Shared", &TDeclarationForms::Shared, &TDeclarationForms::Shared);
  cls.Property("Owned", &TDeclarationForms::Owned, &TDeclarationForms::Owned);
  cls.Property("Kept", &TDeclarationForms::GetKept, &TDeclarationForms::SetKept);
  cls.Property("Held", &TDeclarationForms::GetHeld, &TDeclarationForms::SetHeld);
  cls.Property("Copy", &TDeclarationForms::GetCopy, &TDeclarationForms::SetCopy);
  cls.Property("SharedIcon", &TDeclarationForms::SharedIcon, &TDeclarationForms::SharedIcon);
}

TEST(ClassInfo, LineListsReadAndWriteHoweverTheyAreDeclared) {
  TDeclarationForms forms(nullptr);
  TStringList shared;
  // Has to be set before the loop: while Shared is null a write is ignored, and the checks after
  // SetLines would fail.
  forms.Shared = &shared;
  const TStringList lines{"a", "b"};
  for (const char* name : {"Shared", "Owned", "Kept", "Held", "Copy"}) {
    SCOPED_TRACE(name);
    const TPropInfo* p = forms.ClassType()->FindProperty(name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind, TPropKind::Strings);
    // An empty list does not count as stored; the same property does once it holds the two lines.
    EXPECT_FALSE(p->IsStored(forms));
    p->SetLines(forms, lines);
    EXPECT_EQ(p->GetLines(forms), lines);
    EXPECT_TRUE(p->IsStored(forms));
  }
  // The write went through the pointer into the local list.
  EXPECT_EQ(shared, lines);
  EXPECT_EQ(forms.Owned, lines);
}

TEST(ClassInfo, AMemberPointerToNothingReadsEmptyAndIgnoresWrites) {
  TDeclarationForms forms(nullptr);
  const TClass c = forms.ClassType();
  const TPropInfo* lines = c->FindProperty("Shared");
  // Shared is still null here, so the line has nowhere to go and the read below gives an empty
  // list.
  lines->SetLines(forms, TStringList{"a"});
  EXPECT_EQ(lines->GetLines(forms).Count(), 0);
  EXPECT_FALSE(lines->IsStored(forms));

  const TPropInfo* icon = c->FindProperty("SharedIcon");
  EXPECT_EQ(icon->Kind, TPropKind::Binary);
  // Neither byte is zero, so the literal keeps both bytes when it is taken as a string.
  icon->SetText(forms, "\x01\x02");
  EXPECT_EQ(icon->GetText(forms), "");
  EXPECT_FALSE(icon->IsStored(forms));
  TIcon target;
  // The same table entry now reaches the target, so the member pointer is read at each access and
  // not remembered from an earlier one.
  forms.SharedIcon = &target;
  icon->SetText(forms, "\x01\x02");
  EXPECT_EQ(target.Data(), "\x01\x02");
  EXPECT_EQ(icon->GetText(forms), "\x01\x02");
  EXPECT_TRUE(icon->IsStored(forms));
}

TEST(ClassInfo, ClassChainFactoryAndLookup) {
  const TClass derived = TDerivedModule::StaticClass();
  EXPECT_EQ(derived->Parent, TTestModule::StaticClass());
  EXPECT_TRUE(derived->InheritsFrom(TDataModule::StaticClass()));
  EXPECT_FALSE(TTestModule::StaticClass()->InheritsFrom(derived));
  // The field is declared in the parent class and asked for in another case; the entry found
  // carries the declared spelling.
  EXPECT_EQ(derived->FindField("first")->Name, "First");
  EXPECT_EQ(derived->FindMethod("ItemClick")->Name, "ItemClick");
  EXPECT_NE(TTestItem::StaticClass()->Factory, nullptr);
  EXPECT_EQ(TAbstractItem::StaticClass()->Factory, nullptr);
  EXPECT_EQ(TIcon::StaticClass()->Factory, nullptr);
  // Without a factory, creating an instance raises an exception and does not return null.
  EXPECT_THROW(TAbstractItem::StaticClass()->CreateInstance(nullptr), EComponentError);

  TStringList list;
  EXPECT_EQ(list.ClassName(), "TStringList");
  EXPECT_TRUE(list.InheritsFrom(TPersistent::StaticClass()));

  // TTestItem is met in TTestModule's published fields.
  EXPECT_EQ(FindClass("ttestitem"), TTestItem::StaticClass());
  EXPECT_EQ(FindClass("TNoSuchClass"), nullptr);
  // A class can be registered and found by name even though it has no factory.
  RegisterClass(TAbstractItem::StaticClass());
  EXPECT_EQ(FindClass("TAbstractItem"), TAbstractItem::StaticClass());
  // Undoes the registration so that it does not carry over into other tests in the same process.
  UnregisterClass(TAbstractItem::StaticClass());
}

TEST(Events, AHandlerBoundToAPublishedMethodKnowsItsName) {
  TTestModule module(nullptr);
  // Only the object and the member pointer are given; the name is found from the method's
  // published entry.
  TNotifyEvent e(&module, &TTestModule::ItemClick);
  ASSERT_TRUE(e.Assigned());
  EXPECT_EQ(e.Object(), &module);
  EXPECT_EQ(e.MethodName(), "ItemClick");
  e(&module);
  EXPECT_EQ(module.Clicks.size(), 1u);
  TEvent<TObject*, std::string&> text(&module, &TTestModule::TextChange);
  std::string s = "x";
  // The string is passed by reference, so the handler's change shows up in s itself.
  text(nullptr, s);
  EXPECT_EQ(s, "x!");
  // A plain function has no published entry, so its method name is empty.
  auto anonymous = TNotifyEvent::FromFunction(&module, [](TObject*) {});
  EXPECT_EQ(anonymous.MethodName(), "");
  e.Clear();
  EXPECT_FALSE(e);
}

TEST(Persistent, AssignBetweenUnrelatedClassesRaises) {
  TStringList lines{"a"};
  TIcon icon;
  try {
    // The message names the source class first and the target second.
    icon.Assign(lines);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TStringList to a TIcon");
  }
  TStringList copy;
  // The cast hides the static type, so Assign has to recognise the line list from the object
  // itself.
  copy.Assign(static_cast<const TPersistent&>(lines));
  EXPECT_EQ(copy, lines);
}

}  // namespace
