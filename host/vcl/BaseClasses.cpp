// The class information of the classes that vcl/TypeInfo.h builds on
// (objects, persistent objects, line lists, events), and their members that
// read it. Kept apart from those classes' own files so that these stay below
// the tables that describe them.
#include "vcl/Events.h"
#include "vcl/Object.h"
#include "vcl/Strings.h"
#include "vcl/TypeInfo.h"

TClass TObject::StaticClass() {
  static const TClassInfo info("TObject", nullptr, nullptr);
  return &info;
}

TClass TObject::ClassType() const { return TObject::StaticClass(); }

std::string TObject::ClassName() const { return ClassType()->Name; }

bool TObject::InheritsFrom(TClass c) const { return ClassType()->InheritsFrom(c); }

WEX_DEFINE_CLASS(TPersistent, TObject) {}

WEX_DEFINE_CLASS(TStrings, TPersistent) {}

WEX_DEFINE_CLASS(TStringList, TStrings) {}

const std::string& TEventBase::MethodName() const {
  if (!nameLooked_ && object_ != nullptr && methodSize_ != 0) {
    nameLooked_ = true;
    for (TClass k = object_->ClassType(); k != nullptr && name_.empty(); k = k->Parent)
      for (const auto& m : k->Methods)
        if (SameMethod(m->PointerBytes.data(), m->PointerBytes.size())) {
          name_ = m->Name;
          break;
        }
  }
  return name_;
}
