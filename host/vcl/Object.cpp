/*
 * Answers name and ancestry questions through the virtual ClassType(), so a call through a base
 * reference reports the object's own class.
 */
#include "vcl/Object.h"

#include "vcl/Consts.h"
#include "vcl/Format.h"
#include "vcl/SysUtils.h"
#include "vcl/TypeInfo.h"

TObject::~TObject() = default;

TClass TObject::StaticClass() {
  // Built on the first call, so static initialisers elsewhere can already use it.
  static const TClassInfo info("TObject", nullptr, nullptr);
  return &info;
}

TClass TObject::ClassType() const { return TObject::StaticClass(); }

std::string TObject::ClassName() const { return ClassType()->Name; }

bool TObject::InheritsFrom(TClass c) const { return ClassType()->InheritsFrom(c); }

WEX_DEFINE_CLASS(TPersistent, TObject) {}

void TPersistent::Assign(const TPersistent& source) {
  throw EConvertError(Format(SAssignError, {source.ClassName(), ClassName()}));
}
