/*
 * Publishes the test experts' fields and methods by name, so stored forms can fill the fields and
 * bind events to the methods.
 */
#include "TestExperts.h"

WEX_DEFINE_CLASS(TTestExpert, TWexModule) {
  cls.Field("TopItem", &TTestExpert::TopItem);
  cls.Field("FirstItem", &TTestExpert::FirstItem);
  cls.Field("SecondItem", &TTestExpert::SecondItem);
  cls.Field("ThirdItem", &TTestExpert::ThirdItem);
  cls.Field("BadItem", &TTestExpert::BadItem);
  cls.Field("PlainItem", &TTestExpert::PlainItem);
  cls.Method("ItemClick", &TTestExpert::ItemClick);
  cls.Method("ModuleCreated", &TTestExpert::ModuleCreated);
  cls.Method("CreateFails", &TTestExpert::CreateFails);
  cls.Method("Executed", &TTestExpert::Executed);
  cls.Method("AddChecked", &TTestExpert::AddChecked);
  cls.Method("StarText", &TTestExpert::StarText);
}

// Nothing is published, since no stored form refers to this class.
WEX_DEFINE_CLASS(TFormlessExpert, TWexModule) {}
