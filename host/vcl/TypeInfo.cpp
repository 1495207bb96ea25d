#include "vcl/TypeInfo.h"

#include <algorithm>
#include <cctype>

namespace {

// Every class information object alive, and the ones registered by name.
// A TClassInfo leaves these lists when it is destroyed (a package unloaded),
// so no list ever holds a class whose code is gone.
struct TClassLists {
  std::vector<TClass> Live;
  std::vector<TClass> Registered;
};

// Each TClassInfo constructor calls this before it completes, so the static lists are finished
// earlier and outlive every static TClassInfo whose destructor still needs them at exit.
TClassLists& Lists() {
  static TClassLists lists;
  return lists;
}

// A class that is not in the list is no error; the destructor relies on this for classes that were
// never registered.
void Erase(std::vector<TClass>& list, TClass c) { list.erase(std::remove(list.begin(), list.end(), c), list.end()); }

TClass FindIn(const std::vector<TClass>& list, std::string_view name) {
  for (TClass c : list)
    if (SameIdent(c->Name, name)) return c;
  return nullptr;
}

}  // namespace

bool SameIdent(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

TClassInfo::TClassInfo(std::string name, TClass parent, Setup setup) : Name(std::move(name)), Parent(parent) {
  if (setup != nullptr) setup(*this);
  // Comes after setup: if setup throws, the destructor does not run, and an earlier entry would be
  // left dangling.
  Lists().Live.push_back(this);
}

TClassInfo::~TClassInfo() {
  Erase(Lists().Live, this);
  Erase(Lists().Registered, this);
}

bool TClassInfo::InheritsFrom(TClass c) const {
  for (TClass k = this; k != nullptr; k = k->Parent)
    if (k == c) return true;
  return false;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (TClass k = this; k != nullptr; k = k->Parent)
    for (const auto& p : k->Properties)
      if (SameIdent(p->Name, name)) return p.get();
  return nullptr;
}

// For C derived from B derived from A, the chain is C, B, A and is read backwards. A property
// redeclared in C is listed twice, while FindProperty returns C's alone.
std::vector<const TPropInfo*> TClassInfo::AllProperties() const {
  std::vector<TClass> chain;
  for (TClass k = this; k != nullptr; k = k->Parent) chain.push_back(k);
  std::vector<const TPropInfo*> all;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& p : (*it)->Properties) all.push_back(p.get());
  return all;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
  for (TClass k = this; k != nullptr; k = k->Parent)
    for (const auto& f : k->Fields)
      if (SameIdent(f->Name, name)) return f.get();
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (TClass k = this; k != nullptr; k = k->Parent)
    for (const auto& m : k->Methods)
      if (SameIdent(m->Name, name)) return m.get();
  return nullptr;
}

void RegisterClass(TClass c) {
  auto& registered = Lists().Registered;
  if (c != nullptr && std::find(registered.begin(), registered.end(), c) == registered.end()) registered.push_back(c);
}

void UnregisterClass(TClass c) { Erase(Lists().Registered, c); }

TClass FindClass(std::string_view name) {
  if (TClass c = FindIn(Lists().Registered, name)) return c;
  // Classes met in published fields, and their parents. Resolving a field's
  // class may build more class information, which joins the live list, so
  // walk a copy.
  const std::vector<TClass> live = Lists().Live;
  // Classes built during this walk are not visited as owners, but each field's class and its
  // parents are compared right here.
  for (TClass owner : live)
    for (TClass k = owner; k != nullptr; k = k->Parent) {
      if (SameIdent(k->Name, name)) return k;
      for (const auto& f : k->Fields)
        for (TClass fc = f->FieldClass(); fc != nullptr; fc = fc->Parent)
          if (SameIdent(fc->Name, name)) return fc;
    }
  return nullptr;
}
